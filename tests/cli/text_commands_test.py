"""clayforge-tool font, text and wrap on the demo's fonts. The pictures are
read back with PIL and compared with a drawing made here from the font
file's own bytes."""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq, pil_rgb  # noqa: E402

cli = Cli()
fonts = cli.fixture("fonts")


def read_font(name):
    with open(os.path.join(fonts, name), "rb") as f:
        data = f.read()
    count, = struct.unpack_from("<I", data, 0)
    pos, glyphs = 4, []
    for _ in range(count):
        w, h = struct.unpack_from("<II", data, pos)
        glyphs.append((w, h, data[pos + 8:pos + 8 + w * h]))
        pos += 8 + w * h
    height = max(h for _, h, _ in glyphs)
    advance = glyphs[32][0] if count > 32 and glyphs[32][0] > 0 and glyphs[32][1] > 0 else height // 3
    return glyphs, height, advance


def width_of(font, text):
    glyphs, _, advance = font
    return sum(glyphs[c][0] if c < len(glyphs) and glyphs[c][0] and glyphs[c][1] else advance for c in text)


def draw(canvas, size, font, x, y, text, colour):
    glyphs, _, advance = font
    cw, ch = size
    for c in text:
        w, h, cov = glyphs[c] if c < len(glyphs) else (0, 0, b"")
        if not (w and h):
            x += advance
            continue
        for gy in range(h):
            for gx in range(w):
                o, px, py = cov[gy * w + gx], x + gx, y + gy
                if o and 0 <= px < cw and 0 <= py < ch:
                    old = canvas[py * cw + px]
                    canvas[py * cw + px] = tuple((colour[i] * o + old[i] * (255 - o)) // 255 for i in range(3))
        x += w


def rgb(hexcolour):
    return tuple(int(hexcolour[i:i + 2], 16) for i in (0, 2, 4))


def test_font_prints_glyphs_height_and_advance():
    for name in ["LARGE.FNT", "MEDIUM.FNT", "SMALL.FNT", "TINY.FNT"]:
        glyphs, height, advance = read_font(name)
        r = cli.tool_run("font", os.path.join(fonts, name))
        eq((r.returncode, r.err), (0, ""), name)
        eq(json.loads(r.out), {"glyphs": 256, "height": height, "advance": advance}, name)
    cases = [("TRAILING.FNT", "FNT: Daten hinter dem letzten Zeichen"),
             ("NOGLYPHS.FNT", "FNT: unplausible Zeichenzahl"),
             ("WIDE.FNT", "FNT: unplausible Zeichengröße"),
             ("CUT.FNT", "FNT: Zeichen reicht über das Dateiende")]
    for name, message in cases:
        path = os.path.join(fonts, name)
        r = cli.tool_run("font", path)
        eq((r.returncode, r.err.strip(), r.out), (1, path + ": " + message, b""), name)
    eq(cli.tool_run("font").returncode, 2, "usage")


def test_text_draws_every_style_as_the_font_file_says():
    medium, small = read_font("MEDIUM.FNT"), read_font("SMALL.FNT")
    word = "Gr\xfcnt Zorbit!".encode("latin-1")
    black, yellow = (0, 0, 0), (255, 255, 0)

    def plain(c, size, f, x, y, t, colour):
        draw(c, size, f, x, y, t, colour)

    def shadow(n):
        def go(c, size, f, x, y, t, colour):
            if n:
                draw(c, size, f, x + n, y + n, t, black)
            draw(c, size, f, x, y, t, colour)
        return go

    def centred(n):
        return lambda c, size, f, x, y, t, colour: shadow(n)(c, size, f, x - width_of(f, t) // 2, y, t, colour)

    def title(c, size, f, x, y, t, colour):
        draw(c, size, f, x + 2, y + 3, t, black)
        draw(c, size, f, x, y, t, yellow)

    cases = [
        ("MEDIUM.FNT", medium, "plain", plain, 3, 4),
        ("MEDIUM.FNT", medium, "shadow:2", shadow(2), 3, 4),
        ("MEDIUM.FNT", medium, "shadow:0", shadow(0), -5, 10),
        ("SMALL.FNT", small, "centred:1", centred(1), 80, 6),
        ("SMALL.FNT", small, "centred:-3", centred(-3), 81, 9),
        ("MEDIUM.FNT", medium, "title", title, 150, 20),
    ]
    size = (200, 40)
    for n, (name, font, style, painter, x, y) in enumerate(cases):
        out = os.path.join(cli.work, "text%d.bmp" % n)
        r = cli.tool_run("text", os.path.join(fonts, name), out, "200x40", "336699", "F0E0D0",
                         str(x), str(y), style, "Gr\\xfcnt Zorbit!")
        eq((r.returncode, r.err), (0, ""), style)
        eq(json.loads(r.out), {"textWidth": width_of(font, word)}, style)
        canvas = [rgb("336699")] * (size[0] * size[1])
        painter(canvas, size, font, x, y, word, rgb("F0E0D0"))
        pixels, got_size = pil_rgb(out)
        eq(got_size, "200x40", style)
        eq(pixels, b"".join(bytes(p) for p in canvas), style + " pixels")


def test_text_block_wraps_and_centres_title_lines():
    font = read_font("SMALL.FNT")
    text = b"The quick brown fox jumps over the lazy grunt"
    r = cli.tool_run("wrap", os.path.join(fonts, "SMALL.FNT"), "120", text.decode())
    eq((r.returncode, r.err), (0, ""), "wrap")
    lines = r.out.split(b"\n")[:-1]
    eq(b" ".join(lines), text, "lines keep every word")
    for line in lines:
        eq(width_of(font, line) <= 120 or b" " not in line, True, "line fits: %r" % line)
    for a, b in zip(lines, lines[1:]):
        eq(width_of(font, a + b" " + b.split(b" ")[0]) > 120, True, "the next word did not fit: %r" % a)

    out = os.path.join(cli.work, "block.bmp")
    r = cli.tool_run("text", os.path.join(fonts, "SMALL.FNT"), out, "200x120", "000080", "FFFFFF",
                     "20", "10", "block:160:100", text.decode())
    eq((r.returncode, r.err), (0, ""), "block")
    size = (200, 120)
    canvas = [(0, 0, 128)] * (size[0] * size[1])
    top = 10 + (100 - font[1] * len(lines)) // 2
    for i, line in enumerate(lines):
        x = 20 + 80 - width_of(font, line) // 2
        draw(canvas, size, font, x + 2, top + i * font[1] + 3, line, (0, 0, 0))
        draw(canvas, size, font, x, top + i * font[1], line, (255, 255, 0))
    pixels, _ = pil_rgb(out)
    eq(pixels, b"".join(bytes(p) for p in canvas), "block pixels")


def test_wrap_prints_one_line_per_line():
    small = os.path.join(fonts, "SMALL.FNT")
    r = cli.tool_run("wrap", small, "1", "a  b\\x20c")
    eq((r.returncode, r.out), (0, b"a\nb\nc\n"), "one word a line")
    r = cli.tool_run("wrap", small, "1000", "")
    eq((r.returncode, r.out), (0, b"\n"), "an empty text is one empty line")
    r = cli.tool_run("wrap", small, "1000", "\\xfc\\xdf \\\\x41")
    eq((r.returncode, r.out), (0, b"\xfc\xdf \\x41\n"), "bytes")


def test_usage_errors_exit_2():
    small = os.path.join(fonts, "SMALL.FNT")
    out = os.path.join(cli.work, "never.bmp")
    for args in [["wrap", small, "ten", "a"], ["wrap", small],
                 ["text", small, out, "20x", "000000", "FFFFFF", "0", "0", "plain", "a"],
                 ["text", small, out, "20x20", "00000", "FFFFFF", "0", "0", "plain", "a"],
                 ["text", small, out, "20x20", "000000", "FFFFFF", "0", "0", "fancy", "a"],
                 ["text", small, out, "20x20", "000000", "FFFFFF", "0", "0", "shadow", "a"],
                 ["text", small, out, "20x20", "000000", "FFFFFF", "0", "0", "block:5", "a"]]:
        r = cli.tool_run(*args)
        eq(r.returncode, 2, " ".join(args[2:]))
        eq(os.path.exists(out), False, "no picture")
    r = cli.tool_run("text", os.path.join(fonts, "NONE.FNT"), out, "20x20", "000000", "FFFFFF", "0", "0", "plain", "a")
    eq((r.returncode, r.err.startswith(os.path.join(fonts, "NONE.FNT") + ": ")), (1, True), "missing font")


cli.run_all(globals())

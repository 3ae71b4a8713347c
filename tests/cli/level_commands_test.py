"""clayforge-tool inflate, wwd and tiles: inflate against python's zlib,
levels written by the test kit, and the tile tables."""
import json
import os
import random
import sys
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
game = cli.fixture("levels")


def level_like(n, seed=1):
    rnd = random.Random(seed)
    out = bytearray()
    while len(out) < n:
        out += bytes([rnd.randrange(40), 1, 0, 0]) * rnd.randrange(1, 9)
    return bytes(out[:n])


def noise(n, seed=2):
    rnd = random.Random(seed)
    return bytes(rnd.randrange(256) for _ in range(n))


def compress(data, level=6, strategy=zlib.Z_DEFAULT_STRATEGY, flushes=()):
    c = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
    out, at = b"", 0
    for cut, mode in flushes:
        out += c.compress(data[at:cut]) + c.flush(mode)
        at = cut
    return out + c.compress(data[at:]) + c.flush()


def test_inflate_equals_zlib():
    text = b"".join(b"line %d of a level script\n" % i for i in range(3000))
    cases = [
        ("stored empty", compress(b"", 0)),
        ("stored one byte", compress(b"x", 0)),
        ("stored multi-block", compress(level_like(150000), 0)),
        ("fixed small", compress(b"abcabcabcabc", 9, zlib.Z_FIXED)),
        ("fixed large", compress(level_like(300000, 3), 9, zlib.Z_FIXED)),
        ("dynamic text", compress(text, 9)),
        ("dynamic 1 MB level", compress(level_like(1 << 20, 4), 9)),
        ("incompressible", compress(noise(70000), 6)),
        ("sync and full flushes", compress(level_like(90000, 5), 6,
                                           flushes=[(1000, zlib.Z_SYNC_FLUSH), (40000, zlib.Z_FULL_FLUSH),
                                                    (40000, zlib.Z_SYNC_FLUSH)])),
        ("huffman only", compress(text, 9, zlib.Z_HUFFMAN_ONLY)),
        ("run-length", compress(level_like(50000, 6), 9, zlib.Z_RLE)),
    ]
    for what, stream in cases:
        r = cli.tool_run("inflate", stdin=stream)
        eq((r.returncode, r.err), (0, ""), what)
        if r.stdout != zlib.decompress(stream):
            raise AssertionError("%s: output differs from zlib" % what)


def test_inflate_refuses_broken_streams():
    good = zlib.compress(level_like(5000), 9)
    dict_stream = zlib.compressobj(9, zlib.DEFLATED, 15, 9, zlib.Z_DEFAULT_STRATEGY, zdict=b"abc")
    dict_stream = dict_stream.compress(b"abcabc") + dict_stream.flush()
    cases = [
        ("wrong checksum", good[:-1] + bytes([good[-1] ^ 1]), "zlib: Adler-32 stimmt nicht"),
        ("five bytes", zlib.compress(b"")[:5], "zlib: Eingabe zu kurz"),
        ("preset dictionary", dict_stream, "zlib: kein Deflate-Kopf"),
        ("cut short", good[:len(good) // 2], "inflate: Eingabe zu kurz"),
    ]
    for what, stream, message in cases:
        r = cli.tool_run("inflate", stdin=stream)
        eq((r.returncode, r.err.strip(), r.stdout), (1, message, b""), what)
    r = cli.tool_run("inflate", stdin=good[:-4])
    eq((r.returncode, r.stdout), (0, zlib.decompress(good)), "checksum cut off")


def wwd(level):
    r = cli.tool_run("wwd", game, level)
    eq((r.returncode, r.err), (0, ""), level)
    return json.loads(r.out.decode("utf-8"))


def test_wwd_prints_the_test_kit_level():
    lv = wwd("1")
    eq(lv["path"], "AREA1/WORLDZ/LEVEL1.WWD", "path")
    eq((lv["name"], lv["author"], lv["date"]), ("Sample 1", "Kit-M\u00fcller \"Q\"", "01.02.1999"), "texts")
    eq((lv["flags"], lv["startX"], lv["startY"], lv["area"], lv["mainPlane"]), (16, 48, 80, 1, 1), "numbers")
    eq(lv["imageSetDirs"], ["AREA1\\IMAGEZ", "GAME\\IMAGEZ", "", ""], "image set dirs")
    eq(lv["imageSetPrefixes"], ["AREA", "GAME", "", ""], "prefixes")
    back, main = lv["planes"]
    eq((back["name"], back["flags"], back["fillColour"], back["z"], back["tiles"]),
       ("Background", 14, 0x123456, -1, [1, 2, 3, 4]), "background plane")
    eq((main["width"], main["height"], main["pixelWidth"], main["tileWidth"], main["moveX"]),
       (5, 4, 160, 32, 100), "main plane")
    eq(main["tiles"], list(range(20)), "tiles row-major")
    eq(main["imageSets"], ["ACTION", "AREA1_TILES"], "image sets")
    o = main["objects"][1]
    eq((o["id"], o["name"], o["logic"], o["imageSet"], o["animation"]),
       (2, "Object 1", "ObjectGuard", "GAME_GRUNTZ_NORMALGRUNT", "GAME_ANIZ_IDLE"), "object texts")
    eq((o["x"], o["y"], o["z"], o["w"]), (48, 16, 5001, 1), "object position")
    eq(o["flags"], [200, 201, 202, 203], "flags")
    eq(o["values"], [-204, -205, -206, -207, -208, -209], "values")
    eq(o["rects"], [[210 + 4 * k, 211 + 4 * k, 212 + 4 * k, 213 + 4 * k] for k in range(6)], "rects")
    eq(o["user"], list(range(234, 242)), "user")
    eq(o["extra"], list(range(242, 262)), "extra")
    eq(o["resolvedImageSet"], "GAME/IMAGEZ/GRUNTZ/NORMALGRUNT", "resolved")
    eq(main["objects"][2]["name"], "", "empty name")
    eq(lv["tileDescriptions"], [
        {"type": 1, "width": 32, "height": 32, "inside": 7, "outside": 0, "rect": [0, 0, 0, 0]},
        {"type": 2, "width": 32, "height": 32, "inside": 3, "outside": 9, "rect": [1, 2, 30, 31]},
        {"type": 1, "width": 32, "height": 32, "inside": 0, "outside": 0, "rect": [0, 0, 0, 0]}], "descriptions")


def test_wwd_compressed_level_reads_the_same():
    plain, packed = wwd("area1\\worldz\\level1"), wwd("AREA1/WORLDZ/LEVEL2.WWD")
    eq(packed["path"], "AREA1/WORLDZ/LEVEL2.WWD", "path")
    eq(packed["flags"], plain["flags"] | 2, "compression flag")
    for key in plain:
        if key not in ("path", "flags"):
            eq(packed[key], plain[key], key)
    stored = wwd("5")
    eq((stored["path"], stored["area"], stored["planes"][1]["tiles"]),
       ("AREA2/WORLDZ/LEVEL5.WWD", 2, list(range(9))), "stored blocks")


def test_wwd_level_without_area_or_main_plane():
    lv = wwd("custom/no_area")
    eq((lv["path"], lv["area"], lv["mainPlane"]), ("CUSTOM/NO AREA.WWD", None, 1), "no area, last plane")


def test_wwd_refuses_broken_levels():
    cases = [
        ("BROKEN/HEADER", "WWD: Kopfgröße nicht 1524"),
        ("BROKEN/PLANES", "WWD: unplausible Ebenenzahl"),
        ("BROKEN/TILES", "WWD: unplausible Kachelanzahl"),
        ("BROKEN/OBJECTS", "ByteView::read außerhalb des Bereichs"),
        ("BROKEN/LENGTH", "WWD: entpackter Hauptblock hat falsche Länge"),
        ("BROKEN/INFLATE", "inflate: Eingabe zu kurz"),
        ("BROKEN/SHORT", "ByteView::read außerhalb des Bereichs"),
        ("12", "Level nicht gefunden: LEVEL12.WWD"),
        ("MISSING/LEVEL", "Datei fehlt in den Spieldaten: MISSING/LEVEL.WWD"),
    ]
    for level, message in cases:
        r = cli.tool_run("wwd", game, level)
        eq((r.returncode, r.err.strip(), r.out), (1, message, b""), level)


def test_tiles_lists_every_tile_of_an_area():
    r3 = cli.tool_run("tiles", "3")
    eq(r3.returncode, 0, "exit code")
    lines = r3.out.decode().split("\n")
    eq((len(lines), lines[-1]), (330, ""), "329 lines")
    eq([l.split("\t")[0] for l in lines[:-1]], [str(t) for t in range(1, 330)], "tile numbers")
    expected = {
        1: "1\tDEF\t0x0\t0x0\t1",
        77: "77\tROCK\t0xA\t0x0\t1",
        104: "104\tDEATH_TL\t0x64\t0x0\t104",
        215: "215\tSWITCH_CHECK\t0x84400000\t0x0\t216",
        261: "261\tCRUMBLE\t0x8000\t0x0\t157",
        262: "262\tDCRUMBLE\t0x8000\t0x0\t117",
        290: "290\tGROCK\t0x1A\t0x0\t1",
        326: "326\tBRICKZ_NK\t0xA\t0x30\t324",
        329: "329\tBRICKZ_NNK\t0xA\t0x10\t304",
    }
    for t, line in expected.items():
        eq(lines[t - 1], line, "area 3 tile %d" % t)
    lines5 = cli.tool_run("tiles", "5").out.decode().split("\n")
    eq(lines5[103], "104\tDEATH_TR\t0x64\t0x0\t104", "area 5 tile 104")
    eq(lines5[261], "262\tDCRUMBLE\t0x8000\t0x0\t114", "area 5 DCRUMBLE")
    for bad in ("0", "9", "-1"):
        r = cli.tool_run("tiles", bad)
        eq((r.returncode, r.err.strip()), (1, "Kachelregeln: Gebiet %s gibt es nicht (1..8)" % bad), bad)


cli.run_all(globals())

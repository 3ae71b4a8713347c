"""clayforge-tool pcx on test-kit PCX files. The written BMP equals what
ImageMagick and PIL decode from the same PCX files, pixel for pixel."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq, pil_rgb  # noqa: E402

cli = Cli()
game = cli.fixture("pcx")


def test_pcx_pictures_equal_the_decoding_of_imagemagick_and_pil():
    # PIL refuses runs that continue into the next line; ImageMagick reads them.
    cases = [("STATEZ/BOOTY/SCREENZ/BG.PCX", "64x48", True),
             ("statez\\creditz\\screenz\\credits.pcx", "33x17", True),
             ("GAME/PCX/LITERALS.PCX", "21x9", True),
             ("GAME/PCX/ACROSS.PCX", "40x30", False)]
    for n, (path, size, pil_reads_it) in enumerate(cases):
        loose = os.path.join(game, "loose", path.replace("\\", "/").split("/")[-1].upper())
        out = os.path.join(cli.work, "pcx%d.bmp" % n)
        r = cli.tool_run("pcx", game, path, out)
        eq((r.returncode, r.err), (0, ""), path)
        ours, our_size = pil_rgb(out)
        eq(our_size, size, path + " size")
        if pil_reads_it:
            theirs, their_size = pil_rgb(loose)
            eq(their_size, size, path + " size by PIL")
            eq(ours, theirs, path + " pixels as PIL decodes the PCX")
        if shutil.which("convert") or not pil_reads_it:
            im = subprocess.run(["convert", loose, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
            eq(ours, im, path + " pixels as ImageMagick decodes the PCX")


def test_pcx_reports_errors_with_exit_code_1():
    cases = [("GAME/PCX/SHORT.PCX", "PCX: Bildstrom endet zu früh"),
             ("GAME/PCX/NOPALETTE.PCX", "PCX: 8-Bit-Bild ohne Palette am Dateiende"),
             ("GAME/PCX/HUGE.PCX", "PCX: Bildstrom endet zu früh"),
             ("GAME/PCX/NONE.PCX", "Datei fehlt in den Spieldaten: GAME/PCX/NONE.PCX")]
    for path, message in cases:
        out = os.path.join(cli.work, "err.bmp")
        r = cli.tool_run("pcx", game, path, out)
        eq((r.returncode, r.err.strip()), (1, message), path)
        eq(os.path.exists(out), False, path + " wrote no file")
    eq(cli.tool_run("pcx", game, "GAME/PCX/SHORT.PCX").returncode, 2, "usage")


cli.run_all(globals())

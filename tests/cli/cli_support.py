"""Shared helpers of the command-line tests.

Each test script is run by ctest with the built programs' paths, a runner
prefix ("" natively, "wine" for the Windows build) and a scratch folder, so
the same script tests both builds.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time
import traceback


GOLDEN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden")


class Cli:
    def __init__(self):
        p = argparse.ArgumentParser()
        p.add_argument("--engine", required=True)
        p.add_argument("--tool", required=True)
        p.add_argument("--fixtures", required=True)
        p.add_argument("--runner", default="")
        p.add_argument("--work", required=True)
        a = p.parse_args()
        self.engine, self.tool, self.fixtures_exe = a.engine, a.tool, a.fixtures
        self.runner = a.runner.split() if a.runner else []
        self.work = os.path.abspath(a.work)
        self.is_wine = bool(self.runner)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.failures = 0
        self.passed = 0

    def run(self, exe, *args, stdin=None, env=None, cwd=None, timeout=120):
        e = dict(os.environ)
        if env:
            e.update(env)
        r = subprocess.run(self.runner + [exe] + list(args), input=stdin, capture_output=True,
                           env=e, cwd=cwd, timeout=timeout)
        r.out = r.stdout.replace(b"\r\n", b"\n") if self.is_wine else r.stdout
        r.err = r.stderr.replace(b"\r\n", b"\n").decode("utf-8", "replace")
        return r

    def tool_run(self, *args, **kw):
        return self.run(self.tool, *args, **kw)

    def fixture(self, name):
        dest = os.path.join(self.work, "fixture-" + name)
        r = self.run(self.fixtures_exe, name, dest)
        if r.returncode != 0:
            raise AssertionError("fixture %s: %s" % (name, r.err))
        return dest

    def write_record(self, name, level, time, commands):
        """A save record of the level at the given time with its commands
        ("TIME LETTER A B C D E" lines), as `sim` and `-replay` read it."""
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write("clayforge save 1\nlevel %s\ntime %d\ncamera 0 0\n" % (level, time))
            for c in commands:
                f.write(c + "\n")
        return path

    def sim(self, gamedir, record):
        """The game state as `sim` prints it after playing the record."""
        r = self.tool_run("sim", gamedir, record)
        eq(r.returncode, 0, "sim: " + r.err)
        return json.loads(r.out.decode("utf-8"))

    def copy_engine(self, dest_dir):
        """A private copy of the engine, so its log and settings files beside
        the executable belong to this test alone."""
        os.makedirs(dest_dir, exist_ok=True)
        target = os.path.join(dest_dir, os.path.basename(self.engine))
        shutil.copy2(self.engine, target)
        return target

    @staticmethod
    def engine_log(engine_dir):
        """The log an engine copied by copy_engine wrote beside itself, with
        the Windows build's line ends made plain."""
        with open(os.path.join(engine_dir, "zorbit.log"), "rb") as f:
            return f.read().decode("utf-8").replace("\r\n", "\n")

    def run_engine(self, name, data, *args, timeout=60):
        """Runs a private copy of the engine on the game folder data; the
        result also carries the engine's folder (dir) and its log lines (log)."""
        engine_dir = os.path.join(self.work, name)
        engine = self.copy_engine(engine_dir)
        r = self.run(engine, "-data", data, *args, timeout=timeout)
        r.dir = engine_dir
        r.log = self.engine_log(engine_dir).splitlines()
        return r

    def demo_folder(self, name="demo"):
        """The demo game folder, written by the tool into the work folder."""
        dest = os.path.join(self.work, name)
        r = self.tool_run("demo", dest)
        if r.returncode != 0:
            raise SystemExit("demo folder: " + r.err)
        return dest

    def compare_golden(self, name, picture):
        """Compares a picture with tests/golden/NAME; CLAYFORGE_REWRITE_GOLDEN=1
        rewrites it instead (look at it before committing)."""
        path = os.path.join(GOLDEN_DIR, name)
        if os.environ.get("CLAYFORGE_REWRITE_GOLDEN") == "1":
            with open(path, "wb") as f:
                f.write(picture)
            return
        with open(path, "rb") as f:
            expected = f.read()
        if picture != expected:
            kept = os.path.join(self.work, "actual-" + name)
            with open(kept, "wb") as f:
                f.write(picture)
            raise AssertionError("%s differs from its golden picture; this run's picture: %s" % (name, kept))

    def check(self, name, fn):
        try:
            fn()
            self.passed += 1
            print("ok   " + name)
        except Exception:
            self.failures += 1
            print("FAIL " + name)
            traceback.print_exc(file=sys.stdout)

    def run_all(self, namespace):
        """Runs every plain function of the test script whose name starts
        with "test_", in the order written."""
        for name, fn in list(namespace.items()):
            if name.startswith("test_") and callable(fn):
                self.check(name[5:], fn)
        print("%d passed, %d failed" % (self.passed, self.failures))
        sys.exit(1 if self.failures else 0)


    def run_all_at_once(self, namespace):
        """As run_all, but every test runs at the same time in a thread of
        its own: for tests that mostly wait on engines' wall clocks."""
        import threading
        lock = threading.Lock()
        results = {}

        def run(name, fn):
            try:
                fn()
                results[name] = None
            except Exception:
                results[name] = traceback.format_exc()
            with lock:
                print(("ok   " if results[name] is None else "FAIL ") + name, flush=True)

        tests = [(name[5:], fn) for name, fn in list(namespace.items()) if name.startswith("test_") and callable(fn)]
        threads = [threading.Thread(target=run, args=test) for test in tests]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        for name, _ in tests:
            if results.get(name, "did not end") is None:
                self.passed += 1
            else:
                self.failures += 1
                print("--- %s\n%s" % (name, results.get(name, "did not end")))
        print("%d passed, %d failed" % (self.passed, self.failures))
        sys.exit(1 if self.failures else 0)


# Debian's Python, which sees python3-pil and python3-pefile.
SYSTEM_PYTHON = "/usr/bin/python3"


def pil_rgb(path):
    """The picture's pixels as raw RGB bytes and its size as "WxH", as PIL
    decodes it."""
    r = subprocess.run([SYSTEM_PYTHON, "-c", "import sys; from PIL import Image; "
                        "im = Image.open(sys.argv[1]); sys.stdout.buffer.write(im.convert('RGB').tobytes()); "
                        "sys.stderr.write('%dx%d' % im.size)", path], capture_output=True, check=True)
    return r.stdout, r.stderr.decode()


def eq(actual, expected, what=""):
    if actual != expected:
        raise AssertionError("%s: expected %r, got %r" % (what, expected, actual))


class Xvfb:
    """A private X display; Xvfb picks a free number itself and tells it."""

    def __init__(self, screen="1280x1024x24"):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen,
                                      "-nolisten", "tcp"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        end = time.time() + 20
        while not number.endswith(b"\n") and time.time() < end:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)

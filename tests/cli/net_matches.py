"""Matches of several engine processes on loopback for the command-line
tests: a hosting engine whose lobby is set up by a script, engines that
join it (each through a relay, so the test sees and may change every
message), and the test's own peers."""
import os
import time

from cli_support import eq
import net_peer as n

MAP = "GAME/MULTI/DEMOBATTLE.WWD"
# Game milliseconds (paced by the wall clock) before the host's script
# starts the match: time for every engine to start and take its seat.
START_AT = 12000
# The same for the native build alone, whose engines start within a second
# or two even on a loaded machine.
FAST_START_AT = 6000
MENU_SHOT = "menus.bmp"


def menu_shot_args(quit_seconds):
    """More arguments for an engine whose run ends after quit_seconds of game
    time: it takes a picture a second before, and its log line says whether
    a level or the menus were shown then (see back_in_menus)."""
    return ("-script", "t=%d: shot %s" % (quit_seconds * 1000 - 1000, MENU_SHOT))


def back_in_menus(engine):
    """The engine of menu_shot_args showed the menus at the end of its run."""
    lines = [line for line in engine.log() if line.startswith("Bild gespeichert: %s " % MENU_SHOT)]
    eq(len(lines), 1, "the picture's log line in %s" % engine.dir)
    if not lines[0].endswith(", Menü)"):
        raise AssertionError("not back in the menus: " + lines[0])


def no_silent_ends(engines):
    """Every end of a match in these engines' logs names its reason."""
    for engine in engines:
        silent = [line for line in engine.log() if line.startswith("Netz: beendet (,")]
        eq(silent, [], "ends without a reason in " + engine.dir)


def lobby_script(start_at, computers):
    """Turns the given seats (1 to 3) into computer players of the given
    kinds, then starts the match, all at start_at."""
    steps = []
    for seat, kind in computers:
        steps += ["button SEAT%d" % (seat + 1)] * (kind - n.OPEN)
    steps.append("button START")
    return "t=%d: " % start_at + "; ".join(steps)


class Match:
    """A hosting engine and the engines that join it through one relay."""

    def __init__(self, cli, data, name, seconds, joiners=1, computers=((3, n.COMPUTER_EASY),), tamper=None,
                 builds=None, start_at=START_AT, joiner_args=()):
        """`builds` gives each joining engine's build (None for this one);
        `joiner_args` are more arguments of every joining engine."""
        self.cli, self.data, self.seconds = cli, data, seconds
        self.port = n.free_port()
        self.engines = []
        self.relay = None
        script = lobby_script(start_at, computers)
        try:
            self.host = self._engine(name + "-host", None, "-headless", "-quit", str(seconds), "-host",
                                     "-level", MAP, "-port", str(self.port), "-name", "Host", "-script", script)
            self.host.wait_for_line("Netz: lausche auf Port %d" % self.port)
            self.relay = n.Relay(self.port, tamper)
            self.joiners = []
            for i in range(joiners):
                build = builds[i] if builds else None
                self.joiners.append(self._engine("%s-join%d" % (name, i), build, "-headless", "-quit",
                                                 str(seconds + 10), "-join",
                                                 "%s:%d" % (n.LOOPBACK, self.relay.port), "-name", "Joiner%d" % i,
                                                 *joiner_args))
                # Seats go in joining order: wait for this one's Welcome.
                self.wait(lambda: len(self.relay.messages(index=i, kind=n.Welcome)) == 1, 60,
                          "joiner %d seated" % i)
        except Exception:
            self.stop()
            raise

    def _engine(self, name, build, *args):
        engine = n.Engine(self.cli, name, self.data, *args, build=build)
        self.engines.append(engine)
        return engine

    @staticmethod
    def wait(condition, seconds, what):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError("waited %.0f s for %s" % (seconds, what))
            time.sleep(0.05)

    def join_peer(self, name):
        """A peer of the test's own that takes the next seat directly at
        the host: the peer, its seat."""
        peer = n.Peer.connect(self.port)
        peer.send(n.Hello(name))
        return peer, peer.expect(n.Welcome).seat

    def turns_to(self, index):
        return self.relay.messages(index=index, direction=n.TO_CLIENT, kind=n.Turn)

    def hashes_from(self, index):
        return self.relay.messages(index=index, direction=n.TO_HOST, kind=n.TurnHash)

    def all_engines(self):
        return [self.host] + self.joiners

    def finish(self):
        """Every engine ends its run by itself and normally."""
        try:
            for engine in self.all_engines():
                eq(engine.finish(timeout=self.seconds + 90), 0,
                   "exit code of %s; log:\n%s" % (engine.dir, "\n".join(engine.log()[-20:])))
        finally:
            self.stop()

    def stop(self):
        for engine in self.engines:
            engine.stop()
        if self.relay:
            self.relay.close()

    @staticmethod
    def dumps(engine):
        """The desync dumps an engine wrote beside its log."""
        return sorted(os.path.join(engine.dir, f) for f in os.listdir(engine.dir)
                      if f.startswith("zorbit-desync-") and f.endswith(".txt"))


def play_long_match(cli, data, name, joiners, computers, seconds=140, at_least=1000):
    """A match of the host and `joiners` engines (the last of the other build
    when there is one, see net_peer.other_build) that runs until the host's
    run ends after `seconds`: every turn reaches each joining engine in
    order, each reports a hash for every turn, at least `at_least` turns are
    played, and nothing goes out of sync or reads bad data."""
    builds = [None] * joiners
    builds[-1] = n.other_build(cli)
    match = Match(cli, data, name, seconds, joiners=joiners, computers=computers, builds=builds)
    try:
        for engine in match.all_engines():
            engine.wait_for_line("Netz: Partie auf %s, Platz" % MAP, timeout=START_AT / 1000 + 30)
        match.finish()
        for i in range(joiners):
            turns = match.turns_to(i)
            eq([t.number for t in turns], list(range(len(turns))), "turn numbers to joiner %d" % i)
            hashes = match.hashes_from(i)
            eq([h.turn for h in hashes], list(range(len(hashes))), "hash reports of joiner %d" % i)
            if len(hashes) < at_least:
                raise AssertionError("joiner %d reported %d of %d turns" % (i, len(hashes), len(turns)))
        if len(set(h.state_hash for h in match.hashes_from(0))) < 100:
            raise AssertionError("the battle stood still")
        for engine in match.all_engines():
            trouble = [line for line in engine.log() if n.REASON_TEXTS[n.OUT_OF_SYNC] in line
                       or n.REASON_TEXTS[n.BAD_DATA] in line]
            eq(trouble, [], "lines of trouble in " + engine.dir)
        no_silent_ends(match.all_engines())
        return match
    finally:
        match.stop()

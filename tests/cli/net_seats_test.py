"""Peers of the test's own seated in a running match beside a real joining
engine: they copy the real engine's Ready and turn hashes, so the host takes
them for honest players, and then break the rules one by one — commands for
another seat, a flood of commands, silence. The host must handle each as
the rules say while the engines play on in sync."""
import time

from cli_support import Cli, eq
import net_matches as nm
import net_peer as n

cli = Cli()
DEMO = cli.demo_folder()


class Mirror:
    """A seated peer that reports the same hashes as the real engine at
    relay index 0, as long as it is told to."""

    def __init__(self, match, name):
        self.match = match
        self.peer, self.seat = match.join_peer(name)
        self.reported = 0
        self.silent = False
        self.closed = False
        self.last = None
        self.turns = []

    def pump(self):
        """Takes what the host sent and reports the hashes that are due."""
        while not self.closed:
            try:
                message = self.peer.receive(timeout=0.01)
            except n.Closed:
                self.closed = True
                break
            if message is None:
                break
            if isinstance(message, n.Turn):
                self.turns.append(message)
            elif isinstance(message, n.Start):
                relay = self.match.relay
                nm.Match.wait(lambda: relay.messages(index=0, direction=n.TO_HOST, kind=n.Ready), 30,
                              "the real engine's Ready")
                self.peer.send(relay.messages(index=0, direction=n.TO_HOST, kind=n.Ready)[0])
            else:
                self.last = message
        if not self.silent and not self.closed:
            real = self.match.hashes_from(0)
            for report in real[self.reported:len(self.turns)]:
                self.peer.send(report)
            self.reported = max(self.reported, min(len(real), len(self.turns)))


def play(mirrors, condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        for m in mirrors:
            m.pump()
        if time.monotonic() > deadline:
            raise AssertionError("waited %.0f s for %s" % (seconds, what))
        time.sleep(0.02)


def commands_in(turns, command):
    return [t.number for t in turns if command in t.commands]


def test_peers_that_break_the_rules_in_a_running_match():
    match = nm.Match(cli, DEMO, "seats", 110, computers=())
    try:
        flooder, speaker = Mirror(match, "Flood"), Mirror(match, "Speaker")
        eq((flooder.seat, speaker.seat), (2, 3), "seats of the test's peers")
        mirrors = [flooder, speaker]
        play(mirrors, lambda: len(speaker.turns) >= 5, nm.START_AT / 1000 + 30, "the first turns")

        # A command for another seat is taken as the sender's own.
        speaker.peer.send(n.Commands([n.WireCommand(0, "Z")]))
        play(mirrors, lambda: commands_in(speaker.turns, n.WireCommand(3, "Z")), 10, "the speaker's stop")
        eq(commands_in(speaker.turns, n.WireCommand(0, "Z")), [], "turns with a stop for the host's seat")

        # More than 256 queued commands: sent away for bad data; the others
        # get the seat's surrender in a turn.
        flooder.peer.send_raw(b"".join(n.frame(n.encode(n.Commands([n.WireCommand(2, "Z")] * 100)))
                                       for _ in range(3)))
        bye = flooder.peer.wait_closed(timeout=10)
        eq(bye[-1:], [n.Bye(n.BAD_DATA)], "the flooder's last message")
        mirrors = [speaker]
        play(mirrors, lambda: commands_in(speaker.turns, n.WireCommand(2, "Q")), 10, "the flooder's surrender")
        match.host.wait_for_line("Netz: Platz 3 ist gegangen")
        match.joiners[0].wait_for_line("Netz: Platz 3 ist gegangen")

        # Silence: once the speaker lags more than 20 turns the host waits for
        # it, and after 20 s more it is sent away as timed out.
        speaker.silent = True
        play(mirrors, lambda: speaker.closed, 60, "the speaker sent away")
        eq(speaker.last, n.Bye(n.TIMED_OUT), "the speaker's last message")
        eq(speaker.turns[-1].number - speaker.reported, 20, "turns the host went ahead of the silent peer")
        match.host.wait_for_line("Netz: Platz 4 ist gegangen")
        nm.Match.wait(lambda: commands_in(match.turns_to(0), n.WireCommand(3, "Q")), 10, "the speaker's surrender")

        # The engines play on in sync until the host's run ends.
        turns_before = len(match.turns_to(0))
        nm.Match.wait(lambda: len(match.turns_to(0)) > turns_before + 50, 30, "more turns")
        for engine in match.all_engines():
            if any("Out of sync" in line for line in engine.log()):
                raise AssertionError("out of sync: " + engine.dir)
        match.finish()
    finally:
        match.stop()


cli.run_all(globals())

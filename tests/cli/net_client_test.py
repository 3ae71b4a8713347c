"""An engine that joins a match run by the test: the test plays the host,
honest or not. The engine must say Hello as the format says, play the turns
it is given, answer every broken rule with the right Bye reason and log
line, never open a map path it is sent, and end its run normally."""
import time

from cli_support import Cli, eq
import net_peer as n

cli = Cli()
DEMO = cli.demo_folder()
MAP = "GAME/MULTI/DEMOBATTLE.WWD"
MAP_BYTES = cli.tool_run("cat", DEMO, MAP).out
LOBBY = n.LobbyState(MAP, 8, [n.Seat(n.HUMAN, "Tester"), n.Seat(n.HUMAN, "Joiner"),
                              n.Seat(n.COMPUTER_EASY), n.Seat(n.CLOSED)])


class Joined:
    """An engine that joined the test's listener, and its connection."""

    def __init__(self, listener, name, seconds=30, player="Joiner"):
        self.engine = n.Engine(cli, name, DEMO, "-headless", "-quit", str(seconds),
                               "-join", "%s:%d" % (n.LOOPBACK, listener.port), "-name", player)
        self.seconds = seconds
        try:
            self.peer = listener.accept(timeout=30)
            self.hello = self.peer.expect(n.Hello)
        except Exception:
            self.engine.stop()
            raise

    def seat(self, seat=1, lobby=LOBBY):
        self.peer.send(n.Welcome(seat))
        self.peer.send(n.Lobby(lobby))

    def start(self, seat=1, map_bytes=MAP_BYTES, lobby=LOBBY):
        """Seats the engine and starts the match; the hash of its Ready."""
        self.seat(seat, lobby)
        self.peer.send(n.Start(lobby, len(map_bytes), n.fnv1a32(map_bytes)))
        return self.peer.expect(n.Ready, timeout=30).state_hash

    def turns(self, first, count, commands=()):
        for number in range(first, first + count):
            self.peer.send(n.Turn(number, list(commands)))

    def hashes(self, first, count):
        """The TurnHash reports of `count` turns from `first`, checked to come
        in order."""
        got = []
        for number in range(first, first + count):
            report = self.peer.expect(n.TurnHash, timeout=30)
            eq(report.turn, number, "turn of the hash report")
            got.append(report.state_hash)
        return got

    def sent_away_with(self, reason, what):
        messages = self.peer.wait_closed(timeout=30)
        if not messages or messages[-1] != n.Bye(reason):
            raise AssertionError("%s: expected Bye %d before the end, got %r" % (what, reason, messages))

    def ended_with(self, reason, turn):
        self.engine.wait_for_line("Netz: beendet (%s, Zug %d)" % (n.REASON_TEXTS[reason] or "", turn))

    def finish(self):
        """The run ends by itself and normally."""
        self.peer.close()
        try:
            eq(self.engine.finish(timeout=self.seconds + 60), 0,
               "exit code; log:\n" + "\n".join(self.engine.log()[-20:]))
        finally:
            self.engine.stop()


def each_joined(cases, run, seconds=20, at_once=4):
    """Runs run(joined, case) for each (name, case), a few engines at a time."""
    with n.Listener() as listener:
        for i in range(0, len(cases), at_once):
            batch = []
            try:
                for name, case in cases[i:i + at_once]:
                    batch.append((Joined(listener, "c-" + name.replace(" ", "-"), seconds), name, case))
                for joined, name, case in batch:
                    run(joined, name, case)
                for joined, _, _ in batch:
                    joined.finish()
            finally:
                for joined, _, _ in batch:
                    joined.engine.stop()


def test_says_hello_as_the_format_says():
    with n.Listener() as listener:
        joined = Joined(listener, "hello", player="  Joiner\x7f  ")
        eq(joined.hello, n.Hello("Joiner"), "hello")
        joined.engine.wait_for_line("Netz: verbinde mit %s, Port %d" % (n.LOOPBACK, listener.port))
        joined.peer.send(n.Bye(n.FULL))
        joined.ended_with(n.FULL, 0)
        joined.finish()


def test_every_malformed_or_misplaced_message_ends_with_bad_data():
    misplaced = [("hello from the host", n.encode(n.Hello("Host"))),
                 ("ready from the host", n.encode(n.Ready(1))),
                 ("commands from the host", n.encode(n.Commands([]))),
                 ("turn hash from the host", n.encode(n.TurnHash(0, 0))),
                 ("welcome to seat 0", n.encode(n.Welcome(0))),
                 ("turn before the start", n.encode(n.Turn(0, [])))]

    def run(joined, name, body):
        joined.peer.send(body)
        joined.sent_away_with(n.BAD_DATA, name)

    each_joined(n.hostile_messages() + misplaced, run)


def test_every_bye_reason_ends_the_join_with_its_text():
    def run(joined, name, reason):
        joined.seat()
        joined.peer.send(n.Bye(reason))
        # A reason of 0 counts as the host closing the game.
        joined.ended_with(reason or n.HOST_CLOSED, 0)
        eq(joined.peer.wait_closed(), [], "messages after the host's goodbye")

    each_joined([("bye %d" % r, r) for r in range(n.COULD_NOT_CONNECT, n.REASON_COUNT)] + [("bye 0", 0)], run)


def test_a_silent_host_times_the_join_out():
    with n.Listener() as listener:
        joined = Joined(listener, "silent", seconds=30)
        started = time.monotonic()
        joined.sent_away_with(n.TIMED_OUT, "silent host")
        waited = time.monotonic() - started
        if waited < 9.0:
            raise AssertionError("the join timed out after %.1f s" % waited)
        joined.ended_with(n.TIMED_OUT, 0)
        joined.finish()


def test_a_map_it_does_not_have_ends_the_join_without_opening_it():
    other = bytearray(MAP_BYTES)
    other[-1] ^= 0xFF
    outside = ["../zorbit.ini", "zorbit.log", "GAME/LEVELZ/NOSUCH.WWD", "GAME/MULTI/NOSUCH.WWD",
               "GAME/MULTI/../MULTI/DEMOBATTLE.WWD", "game/multi/demobattle.wwd"]
    cases = [("changed byte", (MAP, bytes(other))), ("shorter", (MAP, MAP_BYTES[:-1]))]
    cases += [("path %d" % i, (path, MAP_BYTES)) for i, path in enumerate(outside)]

    def run(joined, name, case):
        path, map_bytes = case
        lobby = n.LobbyState(path, 8, LOBBY.seats)
        joined.seat(lobby=lobby)
        joined.peer.send(n.Start(lobby, len(map_bytes), n.fnv1a32(map_bytes)))
        joined.sent_away_with(n.MAP_DIFFERS, name)
        joined.engine.wait_for_line("Netz: eigene Karte weicht ab oder fehlt: %s" % path)

    each_joined(cases, run)


def test_plays_the_turns_it_is_given_the_same_way_twice():
    """Two engines seated side by side get the same turns, commands for other
    seats among them; their hashes agree turn by turn."""
    moves = [n.WireCommand(0, "M", 0, 40, 40), n.WireCommand(2, "Z"), n.WireCommand(1, "C")]
    with n.Listener() as listener:
        pair = [Joined(listener, "twin%d" % i, seconds=60) for i in range(2)]
        try:
            readies = [j.start(seat=1 + i, lobby=n.LobbyState(MAP, 8, [n.Seat(n.HUMAN, "Tester"),
                                                                      n.Seat(n.HUMAN, "A"), n.Seat(n.HUMAN, "B"),
                                                                      n.Seat(n.COMPUTER_NORMAL)]))
                       for i, j in enumerate(pair)]
            eq(readies[0], readies[1], "hash of the fresh state")
            hashes = [[], []]
            for block in range(10):
                for i, j in enumerate(pair):
                    j.turns(block * 20, 20, moves if block % 3 == 0 else ())
                for i, j in enumerate(pair):
                    hashes[i] += j.hashes(block * 20, 20)
            eq(hashes[0], hashes[1], "hashes of 200 turns")
            if len(set(hashes[0])) < 2:
                raise AssertionError("the state never changed: %r" % hashes[0][:5])
            for j in pair:
                j.engine.wait_for_line("Netz: Partie auf %s, Platz" % MAP)
                j.peer.send(n.Bye(n.HOST_CLOSED))
                j.ended_with(n.HOST_CLOSED, 0)
                j.finish()
        finally:
            for j in pair:
                j.engine.stop()


def test_turns_out_of_order_or_too_many_end_with_bad_data():
    cases = [("a skipped turn", [n.Turn(0, []), n.Turn(2, [])]),
             ("a repeated turn", [n.Turn(0, []), n.Turn(0, [])]),
             ("twenty-six queued", [n.Turn(i, []) for i in range(30)]),
             ("a move off the map", [n.Turn(0, [n.WireCommand(1, "M", 0, -1, 0)])]),
             ("giving up a battle", [n.Turn(0, [n.WireCommand(2, "K")])])]

    def run(joined, name, turns):
        joined.start()
        for turn in turns:
            joined.peer.send(turn)
        joined.sent_away_with(n.BAD_DATA, name)

    each_joined(cases, run)


def test_a_desync_and_seats_that_leave():
    with n.Listener() as listener:
        joined = Joined(listener, "desync", seconds=40)
        try:
            joined.start(lobby=n.LobbyState(MAP, 8, [n.Seat(n.HUMAN, "Tester"), n.Seat(n.HUMAN, "Joiner"),
                                                     n.Seat(n.HUMAN, "Third"), n.Seat(n.CLOSED)]))
            joined.turns(0, 5)
            joined.hashes(0, 5)
            # Seat 3 leaves: the engine shows it once, however often it is told.
            joined.peer.send(n.SeatLeft(2))
            joined.peer.send(n.SeatLeft(2))
            joined.turns(5, 5, [n.WireCommand(2, "Q")])
            joined.hashes(5, 5)
            joined.peer.send(n.Desync(7))
            joined.ended_with(n.OUT_OF_SYNC, 7)
            eq(joined.peer.wait_closed(), [], "messages after the desync")
            eq(sum(1 for line in joined.engine.log() if line == "Netz: Platz 3 ist gegangen"), 1,
               "lines for the seat that left")
            joined.finish()
        finally:
            joined.engine.stop()


cli.run_all(globals())

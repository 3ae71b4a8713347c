"""Peers of the test's own that stall or flood real engines: half a frame
and then silence, a connection that never speaks, floods of bytes, of
connections and of valid messages. Each is sent away when the time-out of
its state has passed (and not before), the engine goes on, and its
resident memory stays within a stated bound however much is sent. The
cases run at the same time; each takes as long as its time-out."""
import socket
import threading
import time

from cli_support import Cli, eq
import net_peer as n

cli = Cli()
DEMO = cli.demo_folder()
MAP = "GAME/MULTI/DEMOBATTLE.WWD"
MAP_BYTES = cli.tool_run("cat", DEMO, MAP).out
LOBBY = n.LobbyState(MAP, 8, [n.Seat(n.HUMAN, "Tester"), n.Seat(n.HUMAN, "Joiner"),
                              n.Seat(n.CLOSED), n.Seat(n.CLOSED)])
# The sanitizer holds freed memory back for a while (256 MiB by default);
# with a small hold the resident size shows what the engine itself keeps.
MEASURED = {"ASAN_OPTIONS": "quarantine_size_mb=1"}
# What an engine may grow by while it is flooded: a link buffers at most
# 256 KiB each way, and the allocator keeps some slack.
GROWTH_BOUND_KIB = 4 * 1024
# Time-outs in game milliseconds: a host waits this long for a connection
# to say Hello, a joining engine this long for the host's Welcome and, once
# turns have been played, for the next turn.
HELLO_MS = 5000
WELCOME_MS = 10000
TURN_MS = 30000
# A loaded machine's frames take longer than their 20 ms of game time:
# a time-out may come this many times its limit later, plus some seconds.
SLOWER = 1.6
SLACK = 4.0


def within(started, limit_ms, what, known=None):
    """A time-out came no sooner than its limit (game time never runs ahead
    of the wall clock) and not much later. `started` is no later than the
    moment the engine's clock began to count, `known` (when the test learns
    of that moment only afterwards) no sooner."""
    now = time.monotonic()
    waited, since_known = now - started, now - (known if known is not None else started)
    if not (waited >= limit_ms / 1000 - 0.3 and since_known <= limit_ms / 1000 * SLOWER + SLACK):
        raise AssertionError("%s after %.1f s (%.1f s since it was seen to begin), the limit being %.1f s"
                             % (what, waited, since_known, limit_ms / 1000))


def sent_away(peer, reason, what, timeout):
    messages = peer.wait_closed(timeout=timeout)
    if not messages or messages[-1] != n.Bye(reason):
        raise AssertionError("%s: expected Bye %d before the end, got %r" % (what, reason, messages))


def bounded_growth(engine, before, what):
    grown = engine.resident_kib() - before
    print("%s: resident memory grew by %d KiB (bound %d KiB)" % (what, grown, GROWTH_BOUND_KIB))
    if grown > GROWTH_BOUND_KIB:
        raise AssertionError("%s: resident memory grew by %d KiB" % (what, grown))


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("waited %.0f s for %s" % (seconds, what))
        time.sleep(0.05)


def flood(sock, chunk, seconds, enough=None):
    """Sends chunk after chunk for `seconds` (or until the other side ends
    the connection, or `enough` bytes went out); the bytes the other side
    took."""
    sent = 0
    deadline = time.monotonic() + seconds
    sock.settimeout(0.5)
    try:
        while time.monotonic() < deadline and (enough is None or sent < enough):
            try:
                sent += sock.send(chunk)
            except socket.timeout:
                pass
    except OSError:
        pass
    return sent


def test_a_host_outlasts_half_frames_silence_and_floods():
    port = n.free_port()
    engine = n.Engine(cli, "h-bad", DEMO, "-headless", "-quit", "40", "-host", "-level", MAP,
                      "-port", str(port), "-name", "Hoster", env=MEASURED)
    try:
        engine.wait_for_line("Netz: lausche auf Port %d" % port)
        time.sleep(0.5)
        before = engine.resident_kib()
        # A seated player who sends half a frame is waited for: the lobby
        # has no time-out for a seat.
        seated = n.Peer.connect(port)
        seated.send(n.Hello("Seated"))
        eq(seated.expect(n.Welcome).seat, 1, "seat")
        seated.send_raw(n.frame(n.encode(n.Bye(n.LEAVE)))[:2])

        started = time.monotonic()
        quiet = [("silent", b""), ("half a length", b"\x05"),
                 ("half a frame", n.frame(n.encode(n.Hello("Half")))[:6])]
        peers = []
        for name, raw in quiet:
            peer = n.Peer.connect(port)
            if raw:
                peer.send_raw(raw)
            peers.append((name, peer))
        for name, peer in peers:
            sent_away(peer, n.TIMED_OUT, name, HELLO_MS / 1000 * SLOWER + SLACK)
            within(started, HELLO_MS, name + " sent away")
            peer.close()

        # Floods of frames that the host refuses at the first message.
        junk = n.frame(bytes([0]) * n.MAX_MESSAGE) * 64
        taken = 0
        for _ in range(8):
            with n.Peer.connect(port) as flooder:
                taken += flood(flooder.sock, junk, 3.0)
                # The goodbye may be lost: the host closes with the flood unread.
                flooder.wait_closed(timeout=10)
        print("the flooders sent %d KiB before the host closed them" % (taken // 1024))
        bad_data = "Netz: Verbindung ohne Platz getrennt (Grund %d)" % n.BAD_DATA
        wait_for(lambda: engine.log().count(bad_data) >= 8, 5, "eight flooders sent away for bad data")

        # A flood of connections: eight wait for a seat, the rest are
        # closed at once, and the eight are timed out.
        started = time.monotonic()
        crowd = [n.Peer.connect(port) for _ in range(40)]
        # Connections the kernel held back while the host's queue was full
        # are taken (and closed) within a frame or two of coming through.
        wait_for(lambda: sum(p.is_open(wait=0.01) for p in crowd) <= 8, HELLO_MS / 1000 - 1,
                 "the crowd closed down to eight")
        waiting = [p for p in crowd if p.is_open(wait=0.01)]
        eq(len(waiting), 8, "connections waiting for a seat")
        for p in waiting:
            sent_away(p, n.TIMED_OUT, "a waiting connection", HELLO_MS / 1000 * SLOWER + SLACK)
        within(started, HELLO_MS, "the crowd sent away")
        for p in crowd:
            p.close()

        eq(seated.is_open(), True, "the seated player who sent half a frame")
        honest = n.Peer.connect(port)
        honest.send(n.Hello("Honest"))
        eq(honest.expect(n.Welcome).seat, 2, "the next seat")
        bounded_growth(engine, before, "the host")
        seated.close()
        engine.wait_for_line("Netz: Platz 2 ist gegangen", timeout=5)
        honest.close()
        eq(engine.finish(timeout=100), 0, "exit code; log:\n" + "\n".join(engine.log()[-20:]))
    finally:
        engine.stop()


class Joined:
    """An engine that joined the test's own host."""

    def __init__(self, listener, name, seconds, env=None):
        self.engine = n.Engine(cli, name, DEMO, "-headless", "-quit", str(seconds),
                               "-join", "%s:%d" % (n.LOOPBACK, listener.port), "-name", "Joiner", env=env)
        self.seconds = seconds
        try:
            # The engine's wait for the Welcome begins when it connects:
            # between these two moments.
            self.connecting = time.monotonic()
            self.peer = listener.accept(timeout=30)
            self.peer.expect(n.Hello)
            self.hello = time.monotonic()
        except Exception:
            self.engine.stop()
            raise

    def ended_with(self, reason, turn=0):
        self.engine.wait_for_line("Netz: beendet (%s, Zug %d)" % (n.REASON_TEXTS[reason], turn), timeout=10)

    def finish(self):
        self.peer.close()
        eq(self.engine.finish(timeout=self.seconds + 60), 0,
           "exit code; log:\n" + "\n".join(self.engine.log()[-20:]))


def test_a_joining_engine_times_out_a_host_that_sends_half_a_welcome():
    with n.Listener() as listener:
        joined = Joined(listener, "c-half-welcome", 30)
        try:
            joined.peer.send_raw(n.frame(n.encode(n.Welcome(1)))[:3])
            sent_away(joined.peer, n.TIMED_OUT, "half a welcome", WELCOME_MS / 1000 * SLOWER + SLACK)
            within(joined.connecting, WELCOME_MS, "the join timed out", known=joined.hello)
            joined.ended_with(n.TIMED_OUT)
            joined.finish()
        finally:
            joined.engine.stop()


def test_a_playing_engine_times_out_a_host_that_sends_half_a_turn():
    with n.Listener() as listener:
        joined = Joined(listener, "c-half-turn", 60)
        try:
            joined.peer.send(n.Welcome(1))
            joined.peer.send(n.Lobby(LOBBY))
            joined.peer.send(n.Start(LOBBY, len(MAP_BYTES), n.fnv1a32(MAP_BYTES)))
            joined.peer.expect(n.Ready, timeout=30)
            # The engine waits for the next turn from the moment the last
            # whole one came: after it was sent, before its hash came back.
            for number in range(5):
                started = time.monotonic()
                joined.peer.send(n.Turn(number, []))
            for number in range(5):
                eq(joined.peer.expect(n.TurnHash, timeout=10).turn, number, "hash report")
            known = time.monotonic()
            joined.peer.send_raw(n.frame(n.encode(n.Turn(5, [n.WireCommand(1, "Z")])))[:9])
            sent_away(joined.peer, n.TIMED_OUT, "half a turn", TURN_MS / 1000 * SLOWER + SLACK)
            within(started, TURN_MS, "the match timed out", known=known)
            joined.ended_with(n.TIMED_OUT)
            joined.finish()
        finally:
            joined.engine.stop()


def test_a_joining_engine_flooded_with_lobby_messages_stays_bounded_and_answers():
    with n.Listener() as listener:
        joined = Joined(listener, "c-flood", 40, env=MEASURED)
        try:
            joined.peer.send(n.Welcome(1))
            joined.peer.send(n.Lobby(LOBBY))
            time.sleep(1.0)
            before = joined.engine.resident_kib()
            lobby = n.frame(n.encode(n.Lobby(LOBBY)))
            # The engine takes 256 messages a frame: a flood of three times
            # the bound takes a while.
            sent = flood(joined.peer.sock, lobby * (65536 // len(lobby)), 30.0, enough=3 * GROWTH_BOUND_KIB * 1024)
            print("the host sent %d KiB of lobby messages" % (sent // 1024))
            bounded_growth(joined.engine, before, "the joining engine")
            if sent < 3 * GROWTH_BOUND_KIB * 1024:
                raise AssertionError("only %d KiB went out: no flood" % (sent // 1024))
            # Still answering: once through the flood it starts the match.
            joined.peer.sock.settimeout(None)
            joined.peer.send(n.Start(LOBBY, len(MAP_BYTES), n.fnv1a32(MAP_BYTES)))
            joined.peer.expect(n.Ready, timeout=30)
            joined.peer.send(n.Bye(n.HOST_CLOSED))
            joined.ended_with(n.HOST_CLOSED)
            joined.finish()
        finally:
            joined.engine.stop()


cli.run_all_at_once(globals())

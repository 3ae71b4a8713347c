"""An engine hosting a match against peers that break the rules: every
malformed message, wrong versions and magic, floods of connections, peers
that say too much or nothing. Each peer must be sent away with the right
Bye reason, and the engine must go on hosting and end its run normally."""
import time

from cli_support import Cli, eq
import net_peer as n

cli = Cli()
DEMO = cli.demo_folder()
MAP = "GAME/MULTI/DEMOBATTLE.WWD"


def start_host(name, seconds, *more):
    port = n.free_port()
    engine = n.Engine(cli, name, DEMO, "-headless", "-quit", str(seconds), "-host", "-level", MAP,
                      "-port", str(port), "-name", "Hoster", *more)
    engine.port = port
    engine.wait_for_line("Netz: lausche auf Port %d (nur 127.0.0.1)" % port)
    return engine


def sent_away(peer, reason, what):
    """The peer's connection ends, the last message before the end being
    Bye with the reason."""
    messages = peer.wait_closed(timeout=15)
    if not messages or messages[-1] != n.Bye(reason):
        raise AssertionError("%s: expected Bye %d before the end, got %r" % (what, reason, messages))
    return messages


def join(port, name):
    """A well-behaved client that takes a seat: its seat and the lobby."""
    peer = n.Peer.connect(port)
    peer.send(n.Hello(name))
    welcome = peer.expect(n.Welcome)
    lobby = peer.expect(n.Lobby).lobby
    return peer, welcome.seat, lobby


def finished_normally(engine, seconds):
    eq(engine.finish(timeout=seconds + 60), 0, "exit code; log:\n" + "\n".join(engine.log()[-20:]))


def test_refuses_malformed_and_misplaced_messages_and_goes_on():
    engine = start_host("malformed", 40)
    try:
        misplaced = [("welcome from a client", n.encode(n.Welcome(1))),
                     ("lobby from a client", n.encode(n.Lobby(n.LobbyState()))),
                     ("turn from a client", n.encode(n.Turn(0, []))),
                     ("desync from a client", n.encode(n.Desync(0))),
                     ("seat left from a client", n.encode(n.SeatLeft(1))),
                     ("ready before a hello", n.encode(n.Ready(1))),
                     ("commands before a hello", n.encode(n.Commands([n.WireCommand(1, "Q")]))),
                     ("turn hash before a hello", n.encode(n.TurnHash(0, 1)))]
        for name, body in n.hostile_messages() + misplaced:
            with n.Peer.connect(engine.port) as peer:
                peer.send(body)
                sent_away(peer, n.BAD_DATA, name)
        for name, raw in n.bad_frames():
            with n.Peer.connect(engine.port) as peer:
                peer.send_raw(raw)
                messages = peer.wait_closed(timeout=15)
                eq([m for m in messages if not isinstance(m, n.Bye)], [], name)
        # Still hosting: the next honest player takes the first seat.
        peer, seat, lobby = join(engine.port, "Honest")
        eq(seat, 1, "seat of the honest player")
        eq(lobby.seats[0], n.Seat(n.HUMAN, "Hoster"), "the host's seat")
        eq(lobby.seats[1], n.Seat(n.HUMAN, "Honest"), "the new seat")
        eq(lobby.map, MAP, "map")
        peer.close()
        finished_normally(engine, 40)
    finally:
        engine.stop()


def test_versions_magic_and_a_full_lobby():
    engine = start_host("versions", 40)
    try:
        for version in (1, 3, 0xFFFF):
            with n.Peer.connect(engine.port) as peer:
                peer.send(n.Hello("Old", version=version))
                sent_away(peer, n.OTHER_VERSION, "version %d" % version)
        with n.Peer.connect(engine.port) as peer:
            peer.send(n.Hello("Other", magic=b"clf1"))
            sent_away(peer, n.BAD_DATA, "lower-case magic")
        # A name is cleaned of blanks and kept as data, printf signs and all.
        seated = [join(engine.port, name) for name in ("  %s%n%x  ", "", "Third")]
        eq([s for _, s, _ in seated], [1, 2, 3], "seats in joining order")
        lobby = seated[2][2]
        eq([seat.name for seat in lobby.seats], ["Hoster", "%s%n%x", "Player 3", "Third"], "names")
        with n.Peer.connect(engine.port) as peer:
            peer.send(n.Hello("Fourth"))
            sent_away(peer, n.FULL, "fourth player")
        # A seated player who says Hello again breaks the rules; the seat opens.
        first = seated[0][0]
        first.send(n.Hello("Again"))
        sent_away(first, n.BAD_DATA, "second hello")
        reopened = seated[1][0].expect(n.Lobby).lobby
        while reopened.seats[1].kind != n.OPEN:
            reopened = seated[1][0].expect(n.Lobby).lobby
        eq(reopened.seats[1], n.Seat(n.OPEN, ""), "the seat after its player left")
        late, seat, _ = join(engine.port, "Late")
        eq(seat, 1, "the reopened seat is taken again")
        # A player who says goodbye is let go with a plain leave.
        late.send(n.Bye(n.LEAVE))
        sent_away(late, n.LEAVE, "goodbye")
        for peer, _, _ in seated[1:]:
            peer.close()
        engine.wait_for_line("Netz: Platz 2 ist gegangen")
        finished_normally(engine, 40)
    finally:
        engine.stop()


def test_a_flood_of_silent_connections_is_bounded_and_timed_out():
    engine = start_host("flood", 40)
    try:
        started = time.monotonic()
        peers = [n.Peer.connect(engine.port) for _ in range(16)]
        time.sleep(1.0)
        # At most eight wait without a seat; the rest are closed at once.
        waiting = [p for p in peers if p.is_open(wait=0.01)]
        eq(len(waiting), 8, "silent connections waiting for a seat")
        for i, p in enumerate(waiting):
            sent_away(p, n.TIMED_OUT, "silent connection")
            if i == 0 and time.monotonic() - started < 4.0:
                raise AssertionError("a silent connection was dropped after %.1f s" % (time.monotonic() - started))
        for p in peers:
            p.close()
        peer, seat, _ = join(engine.port, "After")
        eq(seat, 1, "a seat after the flood")
        peer.close()
        finished_normally(engine, 40)
    finally:
        engine.stop()


cli.run_all(globals())

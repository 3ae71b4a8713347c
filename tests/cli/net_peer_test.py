"""The test peer of network play checked on its own: its message bytes
against the wire layouts written out by hand, its strict reading, and its
connections and relay over loopback. The engine tests trust it only as far
as these checks go."""
import struct
import threading

from cli_support import Cli, eq
import net_peer as n

cli = Cli()


def le32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def test_messages_have_their_byte_layouts():
    lobby = n.LobbyState("GAME/MULTI/AB.WWD", 15,
                         [n.Seat(n.HUMAN, "Hi"), n.Seat(n.COMPUTER_EASY), n.Seat(n.OPEN), n.Seat(n.CLOSED)])
    lobby_bytes = (b"\x11GAME/MULTI/AB.WWD" + b"\x0f" +
                   b"\x02\x02Hi" + b"\x03\x00" + b"\x01\x00" + b"\x00\x00")
    command = n.WireCommand(2, "M", 1, -1, 2, 0x12345678, -2147483648)
    command_bytes = b"\x02M\x01" + b"\xff\xff\xff\xff" + b"\x02\x00\x00\x00" + b"\x78\x56\x34\x12" + b"\x00\x00\x00\x80"
    cases = [
        (n.Hello("Zed"), b"\x01" + b"CLF1" + b"\x02\x00" + b"\x03Zed"),
        (n.Welcome(3), b"\x02\x03"),
        (n.Lobby(lobby), b"\x03" + lobby_bytes),
        (n.Start(lobby, 1234, 0xDEADBEEF), b"\x04" + lobby_bytes + le32(1234) + b"\xef\xbe\xad\xde"),
        (n.Ready(0x01020304), b"\x05\x04\x03\x02\x01"),
        (n.Commands([command]), b"\x06\x01" + command_bytes),
        (n.Turn(258, [command, command]), b"\x07" + le32(258) + b"\x02" + command_bytes * 2),
        (n.Turn(7, []), b"\x07" + le32(7) + b"\x00"),
        (n.TurnHash(1, 0xFFFFFFFF), b"\x08" + le32(1) + b"\xff\xff\xff\xff"),
        (n.Desync(65536), b"\x09\x00\x00\x01\x00"),
        (n.SeatLeft(2), b"\x0a\x02"),
        (n.Bye(12), b"\x0b\x0c"),
    ]
    eq(len(command_bytes), n.WIRE_COMMAND_BYTES, "command size")
    for message, expected in cases:
        eq(n.encode(message), expected, type(message).__name__)
        eq(n.decode(expected), message, type(message).__name__ + " read back")


def test_values_at_their_limits_are_accepted():
    seats = [n.Seat(n.COMPUTER_DIFFICULT, "~" * 16)] + [n.Seat(n.HUMAN, " " * 16)] * 3
    lobby = n.LobbyState("M" * 80, 15, seats)
    longest_turn = n.Turn(0xFFFFFFFF, [n.WireCommand(3, chr(255), 1, 2**31 - 1)] * 128)
    for message in [n.Hello("", version=0xFFFF), n.Hello("~" * 16), n.Lobby(lobby), n.Lobby(n.LobbyState("", 0)),
                    n.Start(lobby, 0xFFFFFFFF, 0), longest_turn, n.Commands([]), n.Bye(0), n.Welcome(0)]:
        body = n.encode(message)
        eq(n.decode(body), message, type(message).__name__)
        if len(body) > n.MAX_MESSAGE:
            raise AssertionError("%s needs %d bytes" % (type(message).__name__, len(body)))


def test_every_hostile_message_is_refused():
    names = set()
    for name, body in n.hostile_messages():
        names.add(name)
        try:
            message = n.decode(body)
        except n.BadMessage:
            continue
        raise AssertionError("%s was read as %r" % (name, message))
    eq(len(names), len(n.hostile_messages()), "each case named once")


def test_every_truncation_and_extension_is_refused():
    command = n.WireCommand(1, "Q")
    lobby = n.LobbyState("GAME/MULTI/AB.WWD", 8)
    for message in [n.Hello("abc"), n.Welcome(1), n.Lobby(lobby), n.Start(lobby, 1, 2), n.Ready(5),
                    n.Commands([command]), n.Turn(3, [command]), n.TurnHash(1, 2), n.Desync(4),
                    n.SeatLeft(1), n.Bye(4)]:
        body = n.encode(message)
        for cut in range(len(body)):
            try:
                n.decode(body[:cut])
            except n.BadMessage:
                continue
            raise AssertionError("%s cut to %d bytes was read" % (type(message).__name__, cut))
        try:
            n.decode(body + b"\x00")
        except n.BadMessage:
            continue
        raise AssertionError("%s with a byte more was read" % type(message).__name__)


def test_map_hash_is_fnv1a():
    eq(n.fnv1a32(b""), 0x811C9DC5, "empty")
    eq(n.fnv1a32(b"a"), 0xE40C292C, "a")
    eq(n.fnv1a32(b"foobar"), 0xBF9CF968, "foobar")


def test_names_are_cleaned_like_the_host_does():
    for raw, cleaned in [("  Zed  ", "Zed"), ("a\x7fb\x01c", "abc"), ("x" * 20, "x" * 16), ("   ", ""),
                         ("\xe4bc", "bc")]:
        eq(n.clean_name(raw), cleaned, repr(raw))


def test_deframer_splits_and_joins_the_stream():
    d = n.Deframer()
    stream = n.frame(b"\x0b\x01") + n.frame(b"x" * 4096) + n.frame(b"\x05\x00\x00\x00\x00")
    got = []
    for i in range(0, len(stream), 7):
        d.feed(stream[i:i + 7])
        while True:
            body = d.next()
            if body is None:
                break
            got.append(body)
    eq(got, [b"\x0b\x01", b"x" * 4096, b"\x05\x00\x00\x00\x00"], "bodies")
    for name, raw in n.bad_frames():
        d = n.Deframer()
        d.feed(raw)
        try:
            d.next()
        except n.BadFrame:
            continue
        raise AssertionError(name + " was accepted")


def test_peers_talk_over_loopback_and_see_the_end():
    with n.Listener() as listener:
        client = n.Peer.connect(listener.port)
        server = listener.accept()
        client.send(n.Hello("Tester"))
        client.send_raw(n.frame(n.encode(n.Ready(9))) + n.frame(n.encode(n.Bye(1))))
        eq(server.receive(), n.Hello("Tester"), "hello")
        eq(server.expect(n.Bye), n.Bye(1), "bye")
        eq(server.skipped, [n.Ready(9)], "passed over")
        server.send(n.Welcome(1))
        server.send(n.Bye(n.HOST_CLOSED))
        server.close()
        eq(client.wait_closed(), [n.Welcome(1), n.Bye(n.HOST_CLOSED)], "last messages before the end")
        eq(client.is_open(), False, "open after the end")
        client.close()


def test_relay_changes_one_turn_for_one_client():
    def q_for_seat_3(commands):
        return commands + [n.WireCommand(3, "Q")]

    with n.Listener() as host, n.Relay(host.port, n.change_turn_for(1, 5, q_for_seat_3)) as relay:
        clients, links = [], []
        for i in range(2):
            clients.append(n.Peer.connect(relay.port))
            links.append(host.accept())
            clients[i].send(n.Hello("c%d" % i))
            eq(links[i].receive(), n.Hello("c%d" % i), "hello through the relay")
        for number in range(4, 7):
            for link in links:
                link.send(n.Turn(number, [n.WireCommand(0, "M", 0, 1, 2, 3, 4)]))
        for i, client in enumerate(clients):
            turns = [client.expect(n.Turn) for _ in range(3)]
            changed = [t.number for t, plain in zip(turns, range(4, 7)) if len(t.commands) != 1]
            eq(changed, [5] if i == 1 else [], "changed turns of client %d" % i)
        eq(len(relay.messages(direction=n.TO_CLIENT, kind=n.Turn)), 6, "turns seen by the relay")
        for c in clients + links:
            c.close()


def test_relay_passes_the_end_of_a_connection_on():
    with n.Listener() as host, n.Relay(host.port) as relay:
        client = n.Peer.connect(relay.port)
        link = host.accept()
        link.send(n.Bye(n.FULL))
        link.close()
        eq(client.wait_closed(), [n.Bye(n.FULL)], "messages before the end")
        client.close()


cli.run_all(globals())

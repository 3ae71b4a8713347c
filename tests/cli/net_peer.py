"""The other end of the engine's network play, for tests.

Written from the wire format alone (not from the engine's code), so that a
test that speaks to an engine through it checks the engine against the
format rather than against itself:

- framing: each message is a 16-bit little-endian length (1 to 4096) and
  that many bytes;
- the eleven match messages, their fields and their limits; `encode` writes
  whatever it is given (tests need malformed messages), `decode` is strict;
- `Peer`, a blocking client or accepted connection with time-outs;
  `Listener`, to play the host against an engine that joins;
- `Relay`, which forwards between a host and its clients and may change
  messages on their way;
- `hostile_messages()`, the catalogue of invalid messages.
"""
import os
import shutil
import socket
import subprocess
import struct
import threading
import time
from dataclasses import dataclass, field

LOOPBACK = "127.0.0.1"
DEFAULT_PORT = 28800
MAX_MESSAGE = 4096
MAX_BUFFERED = 262144

MAGIC = b"CLF1"
VERSION = 2

HELLO, WELCOME, LOBBY, START, READY, COMMANDS, TURN, TURN_HASH, DESYNC, SEAT_LEFT, BYE = range(1, 12)
MESSAGE_NAMES = {HELLO: "Hello", WELCOME: "Welcome", LOBBY: "Lobby", START: "Start", READY: "Ready",
                 COMMANDS: "Commands", TURN: "Turn", TURN_HASH: "TurnHash", DESYNC: "Desync",
                 SEAT_LEFT: "SeatLeft", BYE: "Bye"}

SEATS = 4
MAX_MAP_TEXT = 80
MAX_NAME_TEXT = 16
MAX_GRUNTS = 15
MAX_COMMANDS = 128
WIRE_COMMAND_BYTES = 19

CLOSED, OPEN, HUMAN, COMPUTER_EASY, COMPUTER_NORMAL, COMPUTER_DIFFICULT = range(6)
SEAT_TEXTS = ["NONE", "OPEN", None, "COMPUTER EASY", "COMPUTER NORMAL", "COMPUTER DIFFICULT"]

LEAVE, COULD_NOT_CONNECT, CONNECTION_LOST, HOST_CLOSED, FULL, ALREADY_STARTED, OTHER_VERSION, \
    REMOVED, MAP_DIFFERS, OUT_OF_SYNC, BAD_DATA, TIMED_OUT = range(1, 13)
REASON_TEXTS = {
    LEAVE: None,
    COULD_NOT_CONNECT: "Could not connect.",
    CONNECTION_LOST: "Connection lost.",
    HOST_CLOSED: "The host closed the game.",
    FULL: "The game is full.",
    ALREADY_STARTED: "That game has already started.",
    OTHER_VERSION: "The host runs a different version.",
    REMOVED: "The host removed you.",
    MAP_DIFFERS: "Your copy of the map differs.",
    OUT_OF_SYNC: "Out of sync. The game was ended.",
    BAD_DATA: "Network error: bad data.",
    TIMED_OUT: "Connection timed out.",
}
REASON_COUNT = 13  # reasons are below this


class BadMessage(ValueError):
    """A message that breaks the format; the text says where."""


class BadFrame(ValueError):
    """A length prefix outside 1 to 4096."""


class Closed(ConnectionError):
    """The other side ended the connection."""


# --- framing -------------------------------------------------------------

def frame(body):
    """The body with its length in front. Any length that fits 16 bits is
    written, so tests can send lengths the format forbids."""
    if len(body) > 0xFFFF:
        raise ValueError("a length prefix holds at most 65535")
    return struct.pack("<H", len(body)) + bytes(body)


class Deframer:
    """Cuts a byte stream into message bodies."""

    def __init__(self):
        self.pending = bytearray()

    def feed(self, data):
        self.pending += data

    def next(self):
        """The next whole body, or None until one is complete; BadFrame
        for a length of 0 or above 4096."""
        if len(self.pending) < 2:
            return None
        length = self.pending[0] | self.pending[1] << 8
        if length == 0 or length > MAX_MESSAGE:
            raise BadFrame("length %d" % length)
        if len(self.pending) < 2 + length:
            return None
        body = bytes(self.pending[2:2 + length])
        del self.pending[:2 + length]
        return body


# --- messages ------------------------------------------------------------

@dataclass
class WireCommand:
    player: int
    letter: str
    flag: int = 0
    a: int = 0
    b: int = 0
    c: int = 0
    d: int = 0


@dataclass
class Seat:
    kind: int = OPEN
    name: str = ""


@dataclass
class LobbyState:
    map: str = ""
    max_grunts: int = 8
    seats: list = field(default_factory=lambda: [Seat() for _ in range(SEATS)])


@dataclass
class Hello:
    name: str
    magic: bytes = MAGIC
    version: int = VERSION


@dataclass
class Welcome:
    seat: int


@dataclass
class Lobby:
    lobby: LobbyState


@dataclass
class Start:
    lobby: LobbyState
    map_size: int
    map_hash: int


@dataclass
class Ready:
    state_hash: int


@dataclass
class Commands:
    commands: list


@dataclass
class Turn:
    number: int
    commands: list


@dataclass
class TurnHash:
    turn: int
    state_hash: int


@dataclass
class Desync:
    turn: int


@dataclass
class SeatLeft:
    seat: int


@dataclass
class Bye:
    reason: int


MESSAGE_TYPES = {Hello: HELLO, Welcome: WELCOME, Lobby: LOBBY, Start: START, Ready: READY,
                 Commands: COMMANDS, Turn: TURN, TurnHash: TURN_HASH, Desync: DESYNC,
                 SeatLeft: SEAT_LEFT, Bye: BYE}


def _text(value):
    raw = value.encode("latin-1") if isinstance(value, str) else bytes(value)
    return bytes([len(raw)]) + raw


def _letter(value):
    return ord(value) if isinstance(value, str) else value


def _command(c):
    return struct.pack("<BBBiiii", c.player, _letter(c.letter), c.flag, c.a, c.b, c.c, c.d)


def _commands(commands, count=None):
    n = len(commands) if count is None else count
    return bytes([n]) + b"".join(_command(c) for c in commands)


def _lobby(lobby):
    out = _text(lobby.map) + bytes([lobby.max_grunts])
    for seat in lobby.seats:
        out += bytes([seat.kind]) + _text(seat.name)
    return out


def encode(message):
    """The message's bytes, type byte first. Values are written as given,
    in range or not."""
    kind = MESSAGE_TYPES[type(message)]
    m = message
    if kind == HELLO:
        body = bytes(m.magic) + struct.pack("<H", m.version) + _text(m.name)
    elif kind in (WELCOME, SEAT_LEFT):
        body = bytes([m.seat])
    elif kind == LOBBY:
        body = _lobby(m.lobby)
    elif kind == START:
        body = _lobby(m.lobby) + struct.pack("<II", m.map_size, m.map_hash)
    elif kind == READY:
        body = struct.pack("<I", m.state_hash)
    elif kind == COMMANDS:
        body = _commands(m.commands)
    elif kind == TURN:
        body = struct.pack("<I", m.number) + _commands(m.commands)
    elif kind == TURN_HASH:
        body = struct.pack("<II", m.turn, m.state_hash)
    elif kind == DESYNC:
        body = struct.pack("<I", m.turn)
    else:
        body = bytes([m.reason])
    return bytes([kind]) + body


class _Reader:
    def __init__(self, data):
        self.data = bytes(data)
        self.pos = 0

    def take(self, n, what):
        if self.pos + n > len(self.data):
            raise BadMessage("%s: message too short" % what)
        part = self.data[self.pos:self.pos + n]
        self.pos += n
        return part

    def byte(self, what, limit=256):
        value = self.take(1, what)[0]
        if value >= limit:
            raise BadMessage("%s: %d out of range" % (what, value))
        return value

    def u16(self, what):
        return struct.unpack("<H", self.take(2, what))[0]

    def u32(self, what):
        return struct.unpack("<I", self.take(4, what))[0]

    def i32(self, what):
        return struct.unpack("<i", self.take(4, what))[0]

    def text(self, what, limit):
        length = self.byte(what + " length")
        if length > limit:
            raise BadMessage("%s: %d characters, at most %d" % (what, length, limit))
        raw = self.take(length, what)
        for ch in raw:
            if ch < 32 or ch > 126:
                raise BadMessage("%s: character %d" % (what, ch))
        return raw.decode("ascii")

    def command(self):
        player = self.byte("command player", SEATS)
        letter = chr(self.byte("command letter"))
        flag = self.byte("command flag", 2)
        a, b, c, d = (self.i32("command argument") for _ in range(4))
        return WireCommand(player, letter, flag, a, b, c, d)

    def commands(self):
        count = self.byte("command count", MAX_COMMANDS + 1)
        return [self.command() for _ in range(count)]

    def lobby(self):
        lobby = LobbyState(self.text("map", MAX_MAP_TEXT), self.byte("maxGrunts", MAX_GRUNTS + 1), [])
        for _ in range(SEATS):
            kind = self.byte("seat kind", COMPUTER_DIFFICULT + 1)
            lobby.seats.append(Seat(kind, self.text("seat name", MAX_NAME_TEXT)))
        return lobby


def decode(body):
    """The message of one framed body; BadMessage when the format forbids it
    (unknown type, value out of range, bad character, too few bytes or
    bytes left over)."""
    r = _Reader(body)
    kind = r.byte("type")
    if kind == HELLO:
        magic = r.take(4, "magic")
        if magic != MAGIC:
            raise BadMessage("magic %r" % magic)
        version = r.u16("version")
        message = Hello(r.text("name", MAX_NAME_TEXT), magic, version)
    elif kind == WELCOME:
        message = Welcome(r.byte("seat", SEATS))
    elif kind == LOBBY:
        message = Lobby(r.lobby())
    elif kind == START:
        lobby = r.lobby()
        message = Start(lobby, r.u32("map size"), r.u32("map hash"))
    elif kind == READY:
        message = Ready(r.u32("state hash"))
    elif kind == COMMANDS:
        message = Commands(r.commands())
    elif kind == TURN:
        number = r.u32("turn")
        message = Turn(number, r.commands())
    elif kind == TURN_HASH:
        turn = r.u32("turn")
        message = TurnHash(turn, r.u32("state hash"))
    elif kind == DESYNC:
        message = Desync(r.u32("turn"))
    elif kind == SEAT_LEFT:
        message = SeatLeft(r.byte("seat", SEATS))
    elif kind == BYE:
        message = Bye(r.byte("reason", REASON_COUNT))
    else:
        raise BadMessage("type %d" % kind)
    if r.pos != len(r.data):
        raise BadMessage("%d bytes left over" % (len(r.data) - r.pos))
    return message


def fnv1a32(data):
    """The map hash of Start: FNV-1a over every byte of the map file."""
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def clean_name(name):
    """A player name as the host stores it: only characters 32 to 126, at
    most 16, blanks trimmed at both ends."""
    kept = "".join(ch for ch in name if 32 <= ord(ch) <= 126)[:MAX_NAME_TEXT]
    return kept.strip()


# --- connections ---------------------------------------------------------

class Peer:
    """One connection that speaks framed messages, blocking with time-outs."""

    def __init__(self, sock):
        self.sock = sock
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.deframer = Deframer()
        self.ended = False

    @classmethod
    def connect(cls, port, timeout=10.0):
        """Connects to an engine on loopback, retrying while it is not yet
        listening."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                return cls(socket.create_connection((LOOPBACK, port), timeout=1.0))
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)

    def send(self, message):
        """Sends a message object, or raw message bytes, framed."""
        body = message if isinstance(message, (bytes, bytearray)) else encode(message)
        self.send_raw(frame(body))

    def send_raw(self, data):
        """Bytes exactly as given, framing and all."""
        self.sock.sendall(bytes(data))

    def receive_body(self, timeout=10.0):
        """The next message body; None when none came in time; Closed at the
        end of the connection."""
        deadline = time.monotonic() + timeout
        while True:
            body = self.deframer.next()
            if body is not None:
                return body
            if self.ended:
                raise Closed("connection ended")
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            if not self._read(left):
                return None

    def _read(self, wait):
        """Takes in what arrives within `wait` seconds (noting the end of
        the connection); False when nothing did."""
        self.sock.settimeout(wait)
        try:
            data = self.sock.recv(65536)
        except socket.timeout:
            return False
        except OSError:
            data = b""
        if not data:
            self.ended = True
        self.deframer.feed(data)
        return True

    def receive(self, timeout=10.0):
        """The next message, decoded; None when none came in time."""
        body = self.receive_body(timeout)
        return None if body is None else decode(body)

    def expect(self, kind, timeout=10.0):
        """Reads messages until one of the class `kind` comes and returns it;
        the messages passed over are kept in `self.skipped`."""
        self.skipped = []
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            message = self.receive(max(left, 0))
            if message is None:
                raise AssertionError("no %s within %.1f s; got %r" % (kind.__name__, timeout, self.skipped))
            if isinstance(message, kind):
                return message
            self.skipped.append(message)

    def wait_closed(self, timeout=10.0):
        """Every message up to the end of the connection; AssertionError if
        the connection stays open."""
        messages = []
        deadline = time.monotonic() + timeout
        while True:
            try:
                message = self.receive(max(deadline - time.monotonic(), 0))
            except Closed:
                return messages
            if message is None:
                raise AssertionError("connection still open after %.1f s; got %r" % (timeout, messages))
            messages.append(message)

    def is_open(self, wait=0.05):
        """False once the other side has ended the connection; what arrived
        before stays to be received."""
        if not self.ended:
            self._read(wait)
        return not self.ended

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Listener:
    """A listening socket on loopback for an engine that joins."""

    def __init__(self, port=0):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((LOOPBACK, port))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]

    def accept(self, timeout=20.0):
        self.sock.settimeout(timeout)
        sock, _ = self.sock.accept()
        sock.settimeout(None)
        return Peer(sock)

    def close(self):
        self.sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def free_port():
    """A loopback port that nothing listens on right now."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind((LOOPBACK, 0))
        return s.getsockname()[1]


# --- relay ---------------------------------------------------------------

TO_HOST, TO_CLIENT = "to host", "to client"


class Relay:
    """Listens on a loopback port and joins every client that connects to the
    host at `host_port`, passing each message through
    `tamper(client_index, direction, message_bytes)`, which returns the bytes
    to pass on (the same bytes to leave the message alone). Clients are
    numbered from 0 in the order they connect. Messages the relay cannot
    frame end that client's connection."""

    def __init__(self, host_port, tamper=None):
        self.host_port = host_port
        self.tamper = tamper or (lambda index, direction, body: body)
        self.listener = Listener()
        self.port = self.listener.port
        self.lock = threading.Lock()
        self.log = []  # (client index, direction, decoded message or bytes)
        self.stopping = False
        self.sockets = []
        self.threads = [threading.Thread(target=self._accept_loop, daemon=True)]
        self.threads[0].start()

    def _accept_loop(self):
        index = 0
        self.listener.sock.settimeout(0.2)
        while not self.stopping:
            try:
                client, _ = self.listener.sock.accept()
            except (socket.timeout, OSError):
                continue
            try:
                upstream = socket.create_connection((LOOPBACK, self.host_port), timeout=5.0)
            except OSError:
                client.close()
                continue
            for s in (client, upstream):
                s.settimeout(None)
                s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with self.lock:
                self.sockets += [client, upstream]
            for source, target, direction in ((client, upstream, TO_HOST), (upstream, client, TO_CLIENT)):
                t = threading.Thread(target=self._pump, args=(index, direction, source, target), daemon=True)
                t.start()
                self.threads.append(t)
            index += 1

    def _pump(self, index, direction, source, target):
        deframer = Deframer()
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                deframer.feed(data)
                while True:
                    body = deframer.next()
                    if body is None:
                        break
                    with self.lock:
                        try:
                            self.log.append((index, direction, decode(body)))
                        except BadMessage:
                            self.log.append((index, direction, body))
                    out = self.tamper(index, direction, body)
                    if out:
                        target.sendall(frame(out))
        except (OSError, BadFrame):
            pass
        # Pass the end on in this direction only, as TCP would.
        try:
            target.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    def messages(self, index=None, direction=None, kind=None):
        with self.lock:
            return [m for i, d, m in self.log
                    if (index is None or i == index) and (direction is None or d == direction)
                    and (kind is None or isinstance(m, kind))]

    def close(self):
        self.stopping = True
        with self.lock:
            for s in self.sockets:
                try:
                    s.close()
                except OSError:
                    pass
        self.listener.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def change_turn_for(client_index, turn_number, change):
    """A relay tamper that hands one client a different Turn `turn_number`:
    `change(commands)` returns the commands that client gets instead."""

    def tamper(index, direction, body):
        if index != client_index or direction != TO_CLIENT or body[0] != TURN:
            return body
        turn = decode(body)
        if turn.number != turn_number:
            return body
        return encode(Turn(turn.number, change(list(turn.commands))))

    return tamper


# --- hostile input -------------------------------------------------------

def hostile_messages(seat=1):
    """Every kind of message an engine must refuse as bad data: (name, bytes)
    pairs, each of which breaks exactly one rule. Texts, counts and values
    one past their limits, truncations and bytes left over for each type."""
    good_lobby = LobbyState("GAME/MULTI/X.WWD", 8, [Seat(HUMAN, "A"), Seat(HUMAN, "B"), Seat(OPEN), Seat(CLOSED)])
    command = WireCommand(seat, "Q")
    cases = [
        ("empty type 0", bytes([0])),
        ("type 12", bytes([12])),
        ("type 255", bytes([255, 0, 0])),
        ("hello with another magic", encode(Hello("x", magic=b"CLF2"))),
        ("hello with a name of 17", encode(Hello("N" * 17))),
        ("hello with character 127", encode(Hello("a\x7fb"))),
        ("hello with character 31", encode(Hello("a\x1fb"))),
        ("hello cut in its name", encode(Hello("abcdef"))[:-2]),
        ("hello cut in its version", encode(Hello("abc"))[:6]),
        ("welcome seat 4", encode(Welcome(4))),
        ("lobby seat kind 6", encode(Lobby(LobbyState(seats=[Seat(6)] + good_lobby.seats[1:])))),
        ("lobby maxGrunts 16", encode(Lobby(LobbyState("GAME/MULTI/X.WWD", 16, good_lobby.seats)))),
        ("lobby map of 81", encode(Lobby(LobbyState("G" * 81, 8, good_lobby.seats)))),
        ("start without its hash", encode(Start(good_lobby, 10, 20))[:-4]),
        ("ready with a byte left over", encode(Ready(1)) + b"\x00"),
        ("ready cut short", encode(Ready(1))[:3]),
        ("commands count 129", encode(Commands([command] * 129))),
        ("commands with one missing", _commands_with_count(3, [command] * 2)),
        ("commands with player 4", encode(Commands([WireCommand(4, "Q")]))),
        ("commands with flag 2", encode(Commands([WireCommand(seat, "Q", flag=2)]))),
        ("commands with a byte left over", encode(Commands([command])) + b"\x01"),
        ("turn count 129", encode(Turn(0, [command] * 129))),
        ("turn hash cut short", encode(TurnHash(0, 1))[:7]),
        ("desync with bytes left over", encode(Desync(0)) + b"\x00\x00"),
        ("seat left seat 4", encode(SeatLeft(4))),
        ("bye reason 13", encode(Bye(13))),
        ("bye reason 255", encode(Bye(255))),
    ]
    return cases


def _commands_with_count(count, commands):
    return bytes([COMMANDS]) + _commands(commands, count)


def bad_frames():
    """Length prefixes the framing refuses, each with a few bytes after it."""
    return [("length 0", b"\x00\x00" + b"\x0b\x01"), ("length 4097", b"\x01\x10" + b"\x0b" * 16)]


# --- engines -------------------------------------------------------------

class Engine:
    """A private copy of the engine running in the background on a game
    folder (see cli_support.Cli.copy_engine), so several engines and the
    test's peers can play at once. `build` picks another build's engine
    (see other_build)."""

    def __init__(self, cli, name, data, *args, build=None, env=None):
        engine, runner = build or (cli.engine, cli.runner)
        self.dir = os.path.join(cli.work, name)
        os.makedirs(self.dir, exist_ok=True)
        # A hard link where the file system allows it: tests start dozens of
        # engines, and each needs a folder of its own for its log.
        self.exe = os.path.join(self.dir, os.path.basename(engine))
        if not os.path.exists(self.exe):
            try:
                os.link(engine, self.exe)
            except OSError:
                shutil.copy2(engine, self.exe)
        exe = self.exe
        self.out = open(os.path.join(self.dir, "stdout.txt"), "wb")
        self.args = list(args)
        environment = None
        if env:
            environment = dict(os.environ)
            environment.update(env)
        self.proc = subprocess.Popen(runner + [exe, "-data", data] + self.args,
                                     stdout=self.out, stderr=subprocess.STDOUT, cwd=self.dir, env=environment)

    def log(self):
        """The log lines written so far."""
        try:
            with open(os.path.join(self.dir, "zorbit.log"), "rb") as f:
                return f.read().decode("utf-8", "replace").replace("\r\n", "\n").splitlines()
        except OSError:
            return []

    def wait_for_line(self, wanted, timeout=30.0):
        """The first log line that starts with `wanted`; AssertionError when
        none comes in time or the engine ends without it."""
        deadline = time.monotonic() + timeout
        while True:
            for line in self.log():
                if line.startswith(wanted):
                    return line
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("no log line %r; the log: %s" % (wanted, "\n".join(self.log()[-30:])))
            time.sleep(0.05)

    def finish(self, timeout=120.0):
        """Waits for the engine to end by itself; its exit code."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the engine did not end within %.0f s" % timeout)
        finally:
            self.release()

    def release(self):
        """Closes the output and removes the engine's copy; the log stays."""
        self.out.close()
        try:
            os.remove(self.exe)
        except OSError:
            pass

    def running(self):
        return self.proc.poll() is None

    def resident_kib(self):
        """The process's resident memory in KiB, as the kernel counts it
        (native runs only: under Wine the process is Wine's)."""
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise AssertionError("no VmRSS for process %d" % self.proc.pid)

    def stop(self):
        """Ends an engine that a failed test left running."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.release()


def other_build(cli):
    """The engine of the other build of this tree and its runner, so that
    native and Windows engines can meet in one match: the native engine
    beside a Windows build (build/win32 and build/native-asan or build/native),
    or None. A native test run has no Wine set up and uses only its own."""
    if not cli.is_wine:
        return None
    builds = os.path.dirname(os.path.dirname(os.path.abspath(cli.engine)))
    for name in ("native-asan", "native"):
        engine = os.path.join(builds, name, "clayforge")
        if os.path.isfile(engine):
            return engine, []
    return None

"""Matches that go out of sync on purpose: a relay hands one engine a
changed turn, or changes what it reports. The engines must end the match
with the turn in their logs; a changed turn leaves dumps whose difference
`clayforge-tool desync-diff` names."""
from cli_support import Cli, eq
import net_matches as nm
import net_peer as n

cli = Cli()
DEMO = cli.demo_folder()
OUT_OF_SYNC = "Netz: beendet (%s, Zug %%d)" % n.REASON_TEXTS[n.OUT_OF_SYNC]
CHANGED_TURN = 30


def surrender_of_seat_3(commands):
    """The computer player on seat 4 gives up, for one engine only."""
    return commands + [n.WireCommand(3, "Q")]


def test_a_changed_turn_is_found_and_explained_by_the_dumps():
    match = nm.Match(cli, DEMO, "changed", 60, computers=[(3, n.COMPUTER_NORMAL)],
                     tamper=n.change_turn_for(0, CHANGED_TURN, surrender_of_seat_3))
    try:
        for engine in match.all_engines():
            engine.wait_for_line(OUT_OF_SYNC % CHANGED_TURN, timeout=nm.START_AT / 1000 + 30)
        desyncs = match.relay.messages(index=0, direction=n.TO_CLIENT, kind=n.Desync)
        eq(desyncs, [n.Desync(CHANGED_TURN)], "the host's verdict")
        host_dumps, join_dumps = match.dumps(match.host), match.dumps(match.joiners[0])
        eq(len(host_dumps), 1, "dumps of the host")
        eq(len(join_dumps), 1, "dumps of the joining engine")
        # Like diff: exit code 1 when the dumps differ, 0 when they agree.
        r = cli.tool_run("desync-diff", host_dumps[0], join_dumps[0])
        eq(r.returncode, 1, "desync-diff: " + r.err)
        lines = r.out.decode("utf-8").splitlines()
        eq(lines[0], "Zug %d, Befehle:  | 3 Q 0 0 0 0 0" % CHANGED_TURN, "the turn whose commands differ")
        if not lines[1].startswith("Zustand nach Zug %d: " % CHANGED_TURN):
            raise AssertionError("desync-diff names no state field: %r" % lines)
        same = cli.tool_run("desync-diff", host_dumps[0], host_dumps[0])
        eq((same.returncode, same.out.strip()), (0, b"keine Abweichung"), "a dump against itself")
        match.finish()
    finally:
        match.stop()


def test_a_lying_turn_hash_ends_the_match_for_everyone():
    def lie(index, direction, body):
        if direction == n.TO_HOST and body[0] == n.TURN_HASH:
            report = n.decode(body)
            if report.turn == CHANGED_TURN:
                return n.encode(n.TurnHash(report.turn, report.state_hash ^ 1))
        return body

    match = nm.Match(cli, DEMO, "lying", 60, tamper=lie)
    try:
        for engine in match.all_engines():
            engine.wait_for_line(OUT_OF_SYNC % CHANGED_TURN, timeout=nm.START_AT / 1000 + 30)
        match.finish()
    finally:
        match.stop()


def test_a_lying_ready_hash_is_taken_for_another_version():
    def lie(index, direction, body):
        if direction == n.TO_HOST and body[0] == n.READY:
            return n.encode(n.Ready(n.decode(body).state_hash ^ 0x80000000))
        return body

    match = nm.Match(cli, DEMO, "ready", 40, tamper=lie)
    try:
        joiner = match.joiners[0]
        joiner.wait_for_line("Netz: beendet (%s, Zug 0)" % n.REASON_TEXTS[n.OTHER_VERSION],
                             timeout=nm.START_AT / 1000 + 30)
        eq(match.relay.messages(index=0, direction=n.TO_CLIENT, kind=n.Bye), [n.Bye(n.OTHER_VERSION)], "bye")
        match.host.wait_for_line("Netz: Platz 2 ist gegangen")
        match.finish()
    finally:
        match.stop()


cli.run_all(globals())

"""Engines of a running match killed outright (SIGKILL). A killed process's
connections end at once, so nothing waits for a time-out: the killed
client's seat leaves the match, its surrender comes in a turn and the
others play on in sync; a killed host sends every client back to the
menus with "Connection lost."; the host whose last opponent was killed
wins, and its log says so. The two matches run at the same time."""
import signal
import time

from cli_support import Cli, eq
import net_matches as nm
import net_peer as n

cli = Cli()
DEMO = cli.demo_folder()
# Seconds from a kill to the others' log lines: a closed connection is seen
# at the next frame, so this is only slack for a loaded machine.
NOTICE = 3.0


def kill(engine):
    engine.proc.send_signal(signal.SIGKILL)
    engine.proc.wait()
    return time.monotonic()


def seen_within(engine, line, since, what):
    engine.wait_for_line(line, timeout=NOTICE + 10)
    took = time.monotonic() - since
    print("%s: %.2f s" % (what, took))
    if took > NOTICE:
        raise AssertionError("%s took %.1f s" % (what, took))


def test_a_killed_client_leaves_its_seat_and_a_killed_host_ends_the_match_for_all():
    seconds = nm.FAST_START_AT // 1000 + 60
    match = nm.Match(cli, DEMO, "kill4", seconds, joiners=3, computers=(), start_at=nm.FAST_START_AT,
                     joiner_args=nm.menu_shot_args(seconds + 10))
    try:
        nm.Match.wait(lambda: all(len(match.turns_to(i)) >= 30 for i in range(3)), nm.FAST_START_AT / 1000 + 30,
                      "thirty turns to every joiner")
        killed_at = kill(match.joiners[1])  # the third seat
        for engine in (match.host, match.joiners[0], match.joiners[2]):
            seen_within(engine, "Netz: Platz 3 ist gegangen", killed_at, "the leave in " + engine.dir)
        # The host sent the dead connection away as lost...
        match.host.wait_for_line("Netz: Platz 3 getrennt (Grund %d)" % n.CONNECTION_LOST, timeout=1)
        # ...and put its seat's surrender into a turn for the others, who
        # play on in step with each other.
        surrender = n.WireCommand(2, "Q")
        for i in (0, 2):
            nm.Match.wait(lambda: any(surrender in t.commands for t in match.turns_to(i)), 5,
                          "the surrender reaching joiner %d" % i)
        played = len(match.hashes_from(0))
        nm.Match.wait(lambda: min(len(match.hashes_from(0)), len(match.hashes_from(2))) >= played + 50, 15,
                      "fifty more turns after the kill")
        first, third = ([h.state_hash for h in match.hashes_from(i)] for i in (0, 2))
        common = min(len(first), len(third))
        eq(first[:common], third[:common], "hashes of the two remaining joiners")

        killed_at = kill(match.host)
        for i in (0, 2):
            seen_within(match.joiners[i], "Netz: beendet (%s, Zug 0)" % n.REASON_TEXTS[n.CONNECTION_LOST],
                        killed_at, "the host's end in joiner %d" % i)
        for i in (0, 2):
            eq(match.joiners[i].finish(timeout=60), 0, "exit code of joiner %d" % i)
            nm.back_in_menus(match.joiners[i])
        nm.no_silent_ends(match.engines)
    finally:
        match.stop()


def test_the_host_whose_only_opponent_is_killed_wins_and_logs_why():
    seconds = nm.FAST_START_AT // 1000 + 40
    match = nm.Match(cli, DEMO, "kill2", seconds, joiners=1, computers=(), start_at=nm.FAST_START_AT)
    try:
        nm.Match.wait(lambda: len(match.turns_to(0)) >= 20, nm.FAST_START_AT / 1000 + 30, "twenty turns")
        killed_at = kill(match.joiners[0])
        seen_within(match.host, "Netz: Platz 2 ist gegangen", killed_at, "the leave")
        match.host.wait_for_line("Level %s beendet (geschafft)" % nm.MAP, timeout=15)
        match.host.wait_for_line("Netz: beendet (gewonnen, Zug 0)", timeout=5)
        eq(match.host.finish(timeout=seconds + 30), 0, "exit code of the host")
        nm.no_silent_ends(match.engines)
    finally:
        match.stop()


cli.run_all_at_once(globals())

"""A client of a running three-engine match stopped (SIGSTOP), as a machine
that went to sleep, and continued (SIGCONT) after the host gave up on it.
The host goes on producing turns until the sleeper owes more than twenty,
waits, and 20 s after the sleeper's last message drops it as timed out;
the other client gets the sleeper's surrender and plays on. The sleeper,
woken, reads the host's goodbye and goes back to the menus with
"Connection timed out."."""
import os
import signal
import time

from cli_support import Cli, eq
import net_matches as nm
import net_peer as n

cli = Cli()
DEMO = cli.demo_folder()
# The host's lag limit: turns it goes ahead of a client that sends nothing,
# and game milliseconds without a message before it drops a lagging client.
LAG_TURNS = 20
LAG_IDLE_MS = 20000
# A loaded machine's frames take longer than their 20 ms of game time: the
# drop may come this many times the limit later, plus some seconds.
SLOWER = 1.6


def test_a_stopped_client_is_dropped_after_the_lag_limit_and_told_when_it_wakes():
    seconds = nm.FAST_START_AT // 1000 + 38
    match = nm.Match(cli, DEMO, "stop3", seconds, joiners=2, computers=(), start_at=nm.FAST_START_AT,
                     joiner_args=nm.menu_shot_args(seconds + 10))
    sleeper = match.joiners[1]  # the third seat
    try:
        nm.Match.wait(lambda: all(len(match.turns_to(i)) >= 30 for i in range(2)), nm.FAST_START_AT / 1000 + 30,
                      "thirty turns to both joiners")
        os.kill(sleeper.proc.pid, signal.SIGSTOP)
        stopped_at = time.monotonic()
        try:
            # The host's game clock never runs ahead of the wall clock, so
            # the drop comes no sooner than the limit; only later by slack.
            match.host.wait_for_line("Netz: Platz 3 ist gegangen", timeout=LAG_IDLE_MS / 1000 * SLOWER + 10)
            waited = time.monotonic() - stopped_at
            print("the host dropped the stopped client after %.1f s" % waited)
            if not LAG_IDLE_MS / 1000 - 0.5 <= waited <= LAG_IDLE_MS / 1000 * SLOWER + 4:
                raise AssertionError("the host dropped the stopped client after %.1f s" % waited)
            match.host.wait_for_line("Netz: Platz 3 getrennt (Grund %d)" % n.TIMED_OUT, timeout=1)
            nm.Match.wait(lambda: match.relay.messages(index=1, direction=n.TO_CLIENT, kind=n.Bye), 5,
                          "the host's Bye")
            eq(match.relay.messages(index=1, direction=n.TO_CLIENT, kind=n.Bye), [n.Bye(n.TIMED_OUT)],
               "the host's goodbye to the stopped client")
            owed = len(match.hashes_from(1))
            eq(match.turns_to(1)[-1].number - owed, LAG_TURNS, "turns the host went ahead of the stopped client")

            # The other client was held up with everyone, and plays on.
            match.joiners[0].wait_for_line("Netz: Platz 3 ist gegangen", timeout=5)
            surrender = n.WireCommand(2, "Q")
            nm.Match.wait(lambda: any(surrender in t.commands for t in match.turns_to(0)), 5, "the surrender")
            played = len(match.hashes_from(0))
            nm.Match.wait(lambda: len(match.hashes_from(0)) >= played + 50, 15, "fifty more turns after the drop")
            turns = [t.number for t in match.turns_to(0)]
            eq(turns, list(range(len(turns))), "turn numbers to the other client")
        finally:
            os.kill(sleeper.proc.pid, signal.SIGCONT)
        woken_at = time.monotonic()
        sleeper.wait_for_line("Netz: beendet (%s, Zug 0)" % n.REASON_TEXTS[n.TIMED_OUT], timeout=15)
        print("the woken client ended after %.1f s" % (time.monotonic() - woken_at))
        if time.monotonic() - woken_at > 5:
            raise AssertionError("the woken client ended %.1f s later" % (time.monotonic() - woken_at))
        eq(sleeper.finish(timeout=60), 0, "exit code of the woken client")
        nm.back_in_menus(sleeper)

        eq([line for line in match.joiners[0].log() if line.startswith("Netz: beendet")
            and n.REASON_TEXTS[n.HOST_CLOSED] not in line], [], "ends of the other client's match")
        for engine in (match.host, match.joiners[0]):
            eq(engine.finish(timeout=seconds + 60), 0, "exit code of " + engine.dir)
            eq([line for line in engine.log() if n.REASON_TEXTS[n.OUT_OF_SYNC] in line], [], "desyncs")
        # The host's run ended in the level: it left the match, and says so.
        eq([line for line in match.host.log() if line.startswith("Netz: beendet")], ["Netz: beendet (verlassen, Zug 0)"],
           "the host's end of the match")
        nm.no_silent_ends(match.engines)
    finally:
        if sleeper.running():
            os.kill(sleeper.proc.pid, signal.SIGCONT)
        match.stop()


cli.run_all(globals())

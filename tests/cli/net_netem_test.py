"""A four-engine match over a slow and lossy network: every engine runs in
one network namespace of the test's own whose loopback delays each packet
by 150 ms and loses 2 % of them (tc netem), so every message crosses it
once each way. The engines must stay in sync turn by turn, nobody may be
dropped or timed out, and the host must keep its pace of one turn per
100 ms but for short waits. Where the namespace or netem cannot be had
(not root, a kernel without netem, the Windows build) the test says why
and passes."""
import os
import subprocess

from cli_support import Cli, eq
import net_matches as nm
import net_peer as n

cli = Cli()
NAMESPACE = "clayforge-netem-%d" % os.getpid()
DELAY_MS, LOSS_PERCENT = 150, 2
PLAY_SECONDS = 35
# The share of the host's playing time in which turns must come: it waits
# only while a client lags more than twenty turns (two seconds), which
# retransmissions of lost packets may cause now and then.
MIN_PACE = 0.8


def command(*args):
    r = subprocess.run(list(args), capture_output=True, text=True)
    return None if r.returncode == 0 else "%s: %s" % (" ".join(args), (r.stderr or r.stdout).strip())


def set_up_namespace():
    """None when the namespace with netem is ready, else why not."""
    if cli.is_wine:
        return "network namespaces are tried with the native build only"
    if os.geteuid() != 0:
        return "network namespaces need root"
    failed = command("ip", "netns", "add", NAMESPACE)
    if failed:
        return failed
    failed = command("ip", "netns", "exec", NAMESPACE, "ip", "link", "set", "lo", "up") or command(
        "ip", "netns", "exec", NAMESPACE, "tc", "qdisc", "add", "dev", "lo", "root", "netem",
        "delay", "%dms" % DELAY_MS, "loss", "%d%%" % LOSS_PERCENT)
    return failed and "no netem here (" + failed + ")"


def checksums(engine):
    """Turn -> state hash, from the lines the engines log every 100 turns."""
    found = {}
    for line in engine.log():
        if line.startswith("Netz: Zug ") and ", Prüfsumme " in line:
            turn, value = line[len("Netz: Zug "):].split(", Prüfsumme ")
            found[int(turn)] = value
    return found


def level_time(engine):
    """The level's time at the end of the run, in milliseconds."""
    ends = [line for line in engine.log() if line.startswith("zorbit: Ende nach ")]
    eq(len(ends), 1, "end-of-run lines in " + engine.dir)
    eq(" bei " in ends[0], True, "the run ended in a level: " + ends[0])
    return int(ends[0].split(" bei ")[1].split(" ms")[0])


def test_four_engines_stay_in_sync_and_keep_pace_over_a_slow_lossy_network():
    reason = set_up_namespace()
    try:
        if reason:
            print("skipped: " + reason)
            return
        inside = (cli.engine, ["ip", "netns", "exec", NAMESPACE])
        demo = cli.demo_folder()
        start_at = nm.START_AT
        seconds = start_at // 1000 + PLAY_SECONDS
        port = n.free_port()
        engines = []
        try:
            host = n.Engine(cli, "slow-host", demo, "-headless", "-quit", str(seconds), "-host", "-level", nm.MAP,
                            "-port", str(port), "-name", "Host", "-script", nm.lobby_script(start_at, ()),
                            build=inside)
            engines.append(host)
            host.wait_for_line("Netz: lausche auf Port %d" % port)
            for i in range(3):
                engines.append(n.Engine(cli, "slow-join%d" % i, demo, "-headless", "-quit", str(seconds + 10),
                                        "-join", "%s:%d" % (n.LOOPBACK, port), "-name", "Joiner%d" % i,
                                        build=inside))
            seats = sorted(e.wait_for_line("Netz: Partie auf %s, Platz " % nm.MAP, timeout=start_at / 1000 + 30)
                           for e in engines)
            eq([s[-1] for s in seats], ["1", "2", "3", "4"], "seats of the four engines")
            for e in engines:
                eq(e.finish(timeout=seconds + 90), 0, "exit code of " + e.dir)
            for e in engines:
                trouble = [line for line in e.log() if " ist gegangen" in line or " getrennt " in line
                           or (line.startswith("Netz: beendet") and n.REASON_TEXTS[n.HOST_CLOSED] not in line
                               and e is not host)]
                eq(trouble, [], "leaves and ends in " + e.dir)
            sums = [checksums(e) for e in engines]
            if not sums[0]:
                raise AssertionError("the host logged no checksum")
            for i, other in enumerate(sums[1:], 1):
                common = sorted(set(sums[0]) & set(other))
                if len(common) < len(sums[0]) - 1:
                    raise AssertionError("joiner %d logged turns %r, the host %r" % (i, sorted(other), sorted(sums[0])))
                eq([other[t] for t in common], [sums[0][t] for t in common], "checksums of joiner %d" % i)
            played = level_time(host)
            available = seconds * 1000 - start_at
            print("the host played %d ms of %d ms" % (played, available))
            if played < MIN_PACE * available:
                raise AssertionError("the host played %d ms in %d ms" % (played, available))
        finally:
            for e in engines:
                e.stop()
    finally:
        command("ip", "netns", "del", NAMESPACE)


cli.run_all(globals())

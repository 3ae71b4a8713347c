"""A headless host and a headless client play the demo battle map over TCP
on this machine, with two computer seats, for a few hundred turns: both
engines note the same state hash at the same turns, and the client returns
to the menus with the host's leave."""
import os
import re
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from cli_support import Cli, eq  # noqa: E402

cli = Cli()
demo = cli.demo_folder()
MAP = "GAME/BATTLEZ/DEMOBATTLE.WWD"


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def start_engine(name, *args):
    engine_dir = os.path.join(cli.work, name)
    engine = cli.copy_engine(engine_dir)
    p = subprocess.Popen(cli.runner + [engine, "-data", demo] + list(args),
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    p.dir = engine_dir
    return p


def log_of(p):
    path = os.path.join(p.dir, "zorbit.log")
    return cli.engine_log(p.dir).splitlines() if os.path.exists(path) else []


def wait_for_line(p, prefix, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if any(line.startswith(prefix) for line in log_of(p)):
            return True
        if p.poll() is not None:
            return False
        time.sleep(0.2)
    return False


def hashes(lines):
    return dict(m.groups() for m in (re.match(r"Netz: Zug (\d+), Prüfsumme ([0-9A-F]{8})$", l) for l in lines) if m)


def test_a_host_and_a_client_play_in_step():
    port = free_port()
    host = start_engine("host", "-headless", "-host", "-level", MAP, "-port", str(port), "-name", "Hosty",
                        "-script", "t=3000: button SEAT3; t=3200: button SEAT4; t=3400: button SEAT4;"
                        " t=4000: button START; t=28000: quit")
    try:
        eq(wait_for_line(host, "Netz: lausche auf Port %d (nur 127.0.0.1)" % port, 60), True,
           "the host listens: " + "\n".join(log_of(host)))
        client = start_engine("client", "-headless", "-join", "127.0.0.1:%d" % port, "-name", "Clienty",
                              # Until the host has left: frames are paced while the match
                              # runs and fast again afterwards.
                              "-script", "t=150000: quit")
        client_rc = client.wait(timeout=240)
        host_rc = host.wait(timeout=60)
    finally:
        for p in (host,):
            if p.poll() is None:
                p.kill()
    eq((host_rc, client_rc), (0, 0), "exit codes")
    h, c = log_of(host), log_of(client)
    eq("Netz: Clienty sitzt auf Platz 2" in h, True, "seated\n" + "\n".join(h))
    eq("Netz: Partie auf %s, Platz 1" % MAP in h, True, "host plays\n" + "\n".join(h))
    eq("Netz: Partie auf %s, Platz 2" % MAP in c, True, "client plays\n" + "\n".join(c))
    hh, ch = hashes(h), hashes(c)
    # The host leaves after about 220 turns, before the two computer seats
    # can win against the idle people (near turn 300), so that the client
    # hears the host's leave rather than ending its lost level itself.
    eq(sorted(hh, key=int)[:2], ["100", "200"], "turns noted by the host")
    for turn in ("100", "200"):
        eq(ch.get(turn), hh[turn], "state hash of turn " + turn)
    eq("Netz: beendet (The host closed the game., Zug 0)" in c, True, "the client hears the leave\n" + "\n".join(c))
    eq([l for l in h + c if l.startswith("Abbruch") or "Grund 11" in l or "Grund 12" in l], [], "faults")


cli.run_all(globals())

"""Two engines, the host and one that joins (of the other build when this
is the Windows test run and the native build is there), play one battle for
thousands of turns in sync. Every seat is a person who gives no orders: a
computer player would win the demo battle against them within a few
hundred turns."""
from cli_support import Cli
import net_matches as nm

cli = Cli()
DEMO = cli.demo_folder()


def test_two_engines_play_thousands_of_turns_in_sync():
    nm.play_long_match(cli, DEMO, "two", joiners=1, computers=())


cli.run_all(globals())

"""Four seats, the host and three engines that join (the last of the other
build when this is the Windows test run and the native build is there),
play one battle for thousands of turns in sync. Computer players take part
in the shorter matches of net_desync_test."""
from cli_support import Cli
import net_matches as nm

cli = Cli()
DEMO = cli.demo_folder()


def test_four_seats_play_thousands_of_turns_in_sync():
    nm.play_long_match(cli, DEMO, "four", joiners=3, computers=())


cli.run_all(globals())

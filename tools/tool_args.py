"""The command line of the asset generators: nothing, or the one path to write to."""
import os
import sys


def output_path(default, what):
    """The path given on the command line, else DEFAULT. An option or a second
    argument is no path: it prints the usage and exits (0 for --help, else 2),
    so that a mistyped flag never becomes a file of that name."""
    args = sys.argv[1:]
    if not args:
        return default
    if len(args) == 1 and not args[0].startswith("-"):
        return args[0]
    tool = os.path.basename(sys.argv[0])
    usage = f"usage: python3 tools/{tool} [PATH]\nwrites {what} to PATH (default {os.path.normpath(default)})\n"
    if args in (["--help"], ["-h"]):
        sys.stdout.write(usage)
        sys.exit(0)
    wrong = next((a for a in args if a.startswith("-")), args[-1])
    sys.stderr.write(f"{tool}: unknown argument '{wrong}'\n{usage}")
    sys.exit(2)

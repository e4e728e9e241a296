"""What the readers of the rule data share: lines with their numbers, and errors that name file and line."""
import sys
from pathlib import Path


class DataError(Exception):
    def __init__(self, path, line, reason):
        super().__init__(f"{path}:{line}: error: {reason}")


def read_lines(path):
    """Yields (line number, line) for all but comments and blank lines. Each byte is one character."""
    for number, line in enumerate(Path(path).read_bytes().decode("latin-1").split("\n"), 1):
        line = line.rstrip("\r")
        if line.strip() and not line.startswith("#"):
            yield number, line


def run(main):
    """Calls main with the command line's arguments, and ends with a plain message if the data is bad."""
    try:
        main(*sys.argv[1:])
    except (DataError, OSError) as error:
        sys.exit(str(error))

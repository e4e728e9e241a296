"""Turns the script checksum file into the module's constant.

Usage: compile_checksum.py CHECKSUM OUTPUT
"""
import re
from pathlib import Path

from data_file import DataError, read_lines, run

HIT_ID = 10204
LINE = re.compile(rf"{HIT_ID}\t(?:-|(0x[0-9A-Fa-f]{{8}}))(?:\t.*)?")


def read_checksum(path):
    """The checksum as it is written, or None while it is open."""
    lines = list(read_lines(path))
    if not lines:
        raise DataError(path, 1, f"missing number {HIT_ID}")
    number, line = lines[0]
    match = LINE.fullmatch(line)
    if not match:
        raise DataError(path, number, f"expected {HIT_ID}, a tab, and 0x with eight hex digits or -")
    if len(lines) > 1:
        raise DataError(path, lines[1][0], "surplus line")
    return match[1]


def main(path, output):
    Path(output).write_text("\n".join([
        "// Generated from the script checksum file.",
        '#include "script_rules/script_checksum.h"',
        "namespace talmiron {",
        f"constinit const std::optional<std::uint32_t> script_checksum = {read_checksum(path) or 'std::nullopt'};",
        "}\n",
    ]))


if __name__ == "__main__":
    run(main)

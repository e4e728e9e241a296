"""Writes the rule data that the rule tests run on: make_synthetic_data.py SHIPPED_DATA OUTPUT_FOLDER

Every keyword gets a token of its own that no other token, run of tokens or ordinary text contains: `{t12}` for tree
keyword 12 and `{f12}` for flat keyword 12, padded or abbreviated where the length is fixed. Only the preselection, and
with it the tree keywords that it shares, and the detection names keep their shipped texts.

The automatic rules are the shipped ones, with the open rows filled in.
"""
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts" / "rule_data"))
import automatic_rules  # noqa: E402
from complete_rules import complete_rules  # noqa: E402
from data_file import run  # noqa: E402
from vocabulary import FLAT, NAME_LENGTHS, PRESELECTION, TREE, quote, read_vocabulary  # noqa: E402

# Flat keywords that rules compare at a dot or with the end of a server name.
DOTTED = {340, 378, 379, 380, 381, 382, 383, 384, 388, 396, 429, 510, 1125, 1250, 1251, 1252, 1375, 1376, 1377}
# Flat keywords that rules can only use at one length, though the build accepts any.
USEFUL_LENGTHS = {279: 6, 353: 6, 365: 3, 366: 3, 1076: 10, 1101: 7, 1102: 9, 1104: 9, 1316: 11, 1317: 13, 1318: 9,
                  2467: 11, 484: 23}
LENGTHS = {**FLAT.lengths, **USEFUL_LENGTHS}
SHORT = sorted(number for number, length in LENGTHS.items() if length < 7)


def flat_token(number):
    dot = b"." if number in DOTTED else b""
    length = LENGTHS.get(number)
    if number in SHORT:
        # One high byte tells the short ones apart.
        return (dot + bytes([0x80 + SHORT.index(number)])).ljust(length, b"~")
    return (dot + b"{f%d" % number).ljust(length - 1 if length else 5, b"~")[:(length or 64) - 1] + b"}"


def tree_tokens(shared):
    seen = set()
    for number in TREE.numbers:
        second_text = number in seen and number in range(670, 680)
        seen.add(number)
        yield number, shared.get(number) or (b"{u%d}" if second_text else b"{t%d}") % number


def write(path, entries):
    path.write_text("".join(f"{number}\t{quote(text)}\n" for number, text in entries))


def main(shipped, output):
    shipped, output = Path(shipped), Path(output)
    output.mkdir(parents=True, exist_ok=True)
    preselection = {e.number: e.text for e in read_vocabulary(shipped / PRESELECTION.file_name, PRESELECTION)}
    names = {e.number: e.text for e in read_vocabulary(shipped / FLAT.file_name, FLAT) if e.number in NAME_LENGTHS}
    flat = [(number, names.get(number) or flat_token(number)) for number in FLAT.numbers]
    assert len({text for _, text in flat}) == len(flat)

    write(output / PRESELECTION.file_name, preselection.items())
    write(output / TREE.file_name, tree_tokens(preselection))
    write(output / FLAT.file_name, flat)
    # What the stand-in host computes for a script of nothing but filler.
    (output / "script_checksum.tsv").write_text(f"10204\t0x{zlib.crc32(b'-' * 420):08X}\n")
    complete_rules(shipped / automatic_rules.FILE_NAME, output / automatic_rules.FILE_NAME)


if __name__ == "__main__":
    run(main)

"""Turns the vocabulary files into the module's scrambled tables.

Usage: compile_vocabulary.py FLAT TREE PRESELECTION OUTPUT
"""
from pathlib import Path

from data_file import run
from vocabulary import FLAT, PRESELECTION, TREE, check_shared_ids, read_vocabulary

SCRAMBLING_KEY = 0xA5


def stored(text):
    if text is None:
        return "{}"
    return '{"%s", %d}' % ("".join(f"\\x{c ^ SCRAMBLING_KEY:02x}" for c in text), len(text))


def table(name, entries):
    rows = "".join(f"    {{{stored(entry.text)}, {entry.number}}},\n" for entry in entries)
    return (f"constexpr keyword_list_entry {name}_entries[] = {{\n{rows}}};\n"
            f"constinit const std::span<const keyword_list_entry> {name}_vocabulary = {name}_entries;\n")


def main(flat_path, tree_path, preselection_path, output):
    flat = read_vocabulary(flat_path, FLAT)
    tree = read_vocabulary(tree_path, TREE)
    preselection = read_vocabulary(preselection_path, PRESELECTION)
    check_shared_ids(preselection_path, preselection, tree)
    Path(output).write_text("\n".join([
        "// Generated from the vocabulary files.",
        '#include "engine/keywords/vocabulary.h"',
        "namespace talmiron {",
        f"static_assert(scrambling_key == {SCRAMBLING_KEY:#x} && flat_keyword_count == {len(flat)});",
        table("flat", flat), table("tree", tree), table("preselection", preselection),
        "}\n",
    ]))


if __name__ == "__main__":
    run(main)

"""Reads and checks the three vocabulary files. data/README.md describes their form."""
import re
from collections import Counter
from dataclasses import dataclass
from typing import Optional

from data_file import DataError, read_lines


@dataclass
class Entry:
    number: int
    text: Optional[bytes]  # None while the entry is open
    line: int


@dataclass
class Layout:
    file_name: str
    numbers: list  # in load order
    shortest: int
    longest: int
    lengths: dict  # of the keywords whose length the code relies on


def by_number(numbers_by_length):
    return {number: length for length, numbers in numbers_by_length.items() for number in numbers}


NAME_LENGTHS = by_number({
    12: [1361, 1364], 14: [1352, 1353, 1358, 1363, 1365, 1886], 15: [1359, 1362, 1885], 16: [1355, 2402],
    17: [1367, 1368], 18: [1360], 19: [1354], 22: [1356, 1493], 23: [2424], 24: [1494], 25: [1366], 26: [1357, 2468],
})

FLAT = Layout("flat_vocabulary.tsv", list(range(2546)), 2, 63, {**NAME_LENGTHS, **by_number({
    3: [338, 341, 367, 368, 369, 498, 510, 1251, 1252, 1375, 1376],
    4: [*range(96, 114), 339, 388, 421], 5: [27, 28, 389, 396, 1377], 6: [114, 340, 429],
    7: [19, 378, 380, 384, 424, 1125, 1250], 8: [17, 20, 379, 439], 9: [25], 10: [381], 11: [383], 12: [26],
    13: [23, 382], 14: [21], 15: [24, 419], 18: [9, 10], 19: [22], 20: [29], 22: [16], 23: [11, 12], 27: [390],
    28: [18], 32: [425],
})})

UNUSED_TREE_IDS = {144, 166, 311, 359, 448, 581, 666, 680, 690, 695, 723, 943, 944, 951, 1126, 1296, 1314, 1315, 1316}
DOUBLE_TREE_IDS = [127, 318, *range(670, 680)]
TREE = Layout("tree_vocabulary.tsv", sorted([*set(range(1, 1519)) - UNUSED_TREE_IDS, *DOUBLE_TREE_IDS]), 3, 84,
              {643: 4, 1262: 4, 1266: 9})

PRESELECTION_LENGTHS = {
    1268: 5, 1269: 5, 84: 5, 1270: 7, 424: 7, 43: 7, 1271: 9, 1272: 6, 1273: 3, 1274: 8, 1275: 16, 1276: 16, 1262: 4,
    1263: 6, 1264: 5, 643: 4, 68: 9, 1265: 5, 78: 4, 2: 8, 189: 13, 1266: 9, 24: 9, 1267: 10, 141: 7, 113: 6, 946: 36,
    1315: 4, 1316: 7, 1314: 4,
}
PRESELECTION = Layout("preselection_vocabulary.tsv", list(PRESELECTION_LENGTHS), 3, 84, PRESELECTION_LENGTHS)

LINE = re.compile(r'([0-9]+)\t(?:-|"((?:[^"\\]|\\.)*)")(?:\t.*)?', re.DOTALL)
ESCAPE = re.compile(r'\\(x[0-9A-Fa-f]{2}|.)', re.DOTALL)


def unescape(quoted):
    def plain(escape):
        if len(escape[1]) == 3:
            return chr(int(escape[1][1:], 16))
        if escape[1] not in '"\\':
            raise ValueError(f"unknown escape {escape[0]}")
        return escape[1]

    return ESCAPE.sub(plain, quoted).encode("latin-1")


def quote(text):
    """The form of a text, or of an open entry, in a vocabulary file."""
    if text is None:
        return "-"
    escaped = ("\\" + chr(c) if c in b'"\\' else chr(c) if 0x20 <= c < 0x7F else f"\\x{c:02X}" for c in text)
    return '"' + "".join(escaped) + '"'


def check_text(layout, number, text):
    if text is None:
        if layout is FLAT and number in NAME_LENGTHS:
            raise ValueError(f"{number} is a detection name and cannot be open")
    elif 0 in text:
        raise ValueError(f"the text of {number} holds a NUL byte")
    elif len(text) != layout.lengths.get(number, len(text)):
        raise ValueError(f"the text of {number} has length {len(text)}, but must have {layout.lengths[number]}")
    elif len(text) < layout.shortest:
        raise ValueError(f"the text of {number} is too short: {len(text)} bytes, at least {layout.shortest} needed")
    elif len(text) > layout.longest:
        raise ValueError(f"the text of {number} is too long: {len(text)} bytes, at most {layout.longest} allowed")


def read_vocabulary(path, layout):
    entries = []
    wanted = Counter(layout.numbers)
    for line_number, line in read_lines(path):
        try:
            match = LINE.fullmatch(line)
            if not match:
                raise ValueError('expected a number, a tab, and "text" or -')
            number, text = int(match[1]), None if match[2] is None else unescape(match[2])
            if not wanted[number]:
                raise ValueError(f"surplus number {number}")
            check_text(layout, number, text)
        except ValueError as reason:
            raise DataError(path, line_number, reason) from None
        wanted[number] -= 1
        entries.append(Entry(number, text, line_number))

    for index, number in enumerate(layout.numbers):
        if wanted[number]:
            line_number = entries[min(index, len(entries) - 1)].line if entries else 1
            raise DataError(path, line_number, f"missing number {number}")
    return entries


def check_shared_ids(preselection_path, preselection, tree):
    tree_texts = {entry.number: entry.text for entry in tree}
    for entry in preselection:
        if entry.text and tree_texts.get(entry.number) not in (None, entry.text):
            raise DataError(preselection_path, entry.line, f"{entry.number} has another text in {TREE.file_name}")

"""Reads and checks the automatic rules. The head of data/automatic_rules.txt describes their form."""
import re
from dataclasses import dataclass, field
from pathlib import Path
from typing import NamedTuple, Optional

from data_file import DataError, read_lines
from vocabulary import FLAT, TREE

FILE_NAME = "automatic_rules.txt"
UNKNOWN = "?"


def enumerators(header, enum):
    """The names of a C++ enum, in the order of their declaration."""
    source = re.sub(r"//.*", "", (Path(__file__).resolve().parents[2] / header).read_text())
    body = re.search(rf"enum class {enum}\b[^{{]*{{([^}}]*)}}", source)[1]
    return re.findall(r"\b[a-z]\w*", body)


TAGS = enumerators("html/document/ids.h", "html_tag_id")
ATTRIBUTES = enumerators("html/document/ids.h", "html_attribute_id")
PREDICATES = enumerators("autorules/rule.h", "predicate")
SETS = enumerators("autorules/rule.h", "rule_set")

COUNT_VECTORS = {
    "first_generation": [
        748, 127, 191, 142, 227, 132, 1263, 253, 139, 1051, 1053, 1055, 1194, 323, 347, 343, 1362, 423, 220, 1013, 1173,
        1172, 1274, 123, 387, 128, 2, 221, 78, 1068, 1041, 1045, 1184, 53, 643, 353, 1411, 294],
    "second_generation": [
        748, 127, 191, 190, 1073, 227, 132, 130, 1263, 253, 139, 119, 250, 254, 1051, 1053, 1055, 1194, 323, 347, 343,
        1362, 423, 78, 814, 1013, 1173, 1172, 773, 1270, 1274, 263, 109, 387, 128, 2, 102, 221, 220, 142, 1068, 1041,
        1045, 948, 1184, 53, 643, 123, 353, 1411, 294, 1414],
}

RULE_IDS = (24, 1047)
OBJECT_SIZES = (92, 2119131)
COUNTS = (0, 0xFFFFFFFF)
KEYWORD_COUNTS = (0, 0xFFFF)


class Window(NamedTuple):
    min: Optional[int]  # None while it is unknown
    max: Optional[int]


@dataclass
class Row:
    rule_id: Optional[int]  # None for a flag row
    name: str
    rule_set: str
    line: int
    words: dict = field(default_factory=dict)  # by column: [(line, word)]
    values: dict = field(default_factory=dict)  # by column: what is known of it; None for an untested window

    def is_known(self, column):
        return not any(UNKNOWN in word for _, word in self.words[column])

    @property
    def is_open(self):
        return not all(map(self.is_known, self.words))

    @property
    def has_tables(self):
        return self.values.get("tables") in COUNT_VECTORS


# ---- Words. Each reader turns one word into its value, or raises ValueError. ----

def number(what, low, high):
    def read(word):
        if not re.fullmatch("[0-9]+", word) or not low <= int(word) <= high:
            raise ValueError(f"expected {what} from {low} to {high}, not '{word}'")
        return int(word)
    return read


def name(what, names):
    def read(word):
        if word not in names:
            raise ValueError(f"'{word}' is no {what}")
        return word
    return read


def choice(*names):
    return name("choice here: expected " + " or ".join(names), names)


def window(limits):
    def read(word):
        bounds = word.split("..")
        if len(bounds) != 2:
            raise ValueError(f"expected a window such as 2..5, not '{word}'")
        low, high = (None if bound == UNKNOWN else number("a bound", *limits)(bound) for bound in bounds)
        if None not in (low, high) and low > high:
            raise ValueError(f"the window {word} has its min above its max")
        return Window(low, high)
    return read


tag = name("tag", TAGS)
attribute = name("attribute", ATTRIBUTES)
predicate = name("predicate", PREDICATES)
tree_keyword = number("a tree keyword", TREE.numbers[0], TREE.numbers[-1])
flat_keyword = number("a flat keyword", FLAT.numbers[0], FLAT.numbers[-1])


def keyword_count(word):
    keyword, _, bounds = word.partition("=")
    return tree_keyword(keyword), window(KEYWORD_COUNTS)(bounds)


# The arguments of each kind, by the member of extra_clause that they fill.
CLAUSES = {
    "flat_absent": {"keyword": flat_keyword},
    "attribute_contains_flat": {"tag_id": tag, "attribute_id": attribute, "keyword": flat_keyword},
}


def clause(word):
    call = re.fullmatch(r"(\w+)\((.*)\)", word)
    if not call or call[1] not in CLAUSES:
        raise ValueError(f"'{word}' is no clause")
    members, arguments = CLAUSES[call[1]], call[2].split(",")
    if len(arguments) != len(members):
        raise ValueError(f"{call[1]} takes {len(members)} arguments, not {len(arguments)}")
    return call[1], {member: read(argument) for (member, read), argument in zip(members.items(), arguments)}


# ---- Rows ----

WINDOWS = {"object_size": window(OBJECT_SIZES), "object_count": window(COUNTS), "keyword_tally_a": window(COUNTS),
           "keyword_tally_b": window(COUNTS), "anomaly_count": window(COUNTS)}
SINGLES = {"hit": choice("detection", "evidence"), "min_level": choice("none", "2", "3"),
           "tables": choice(*COUNT_VECTORS, "none"), **WINDOWS, "control_chars": choice("zero", "non_zero", "untested")}
LISTS = {"predicates_true": predicate, "predicates_false": predicate, "tags_present": tag, "tags_absent": tag,
         "attributes_present": attribute, "attributes_absent": attribute, "keywords_present": tree_keyword,
         "keywords_absent": tree_keyword, "tags_absent_too": tag, "keywords_absent_too": tree_keyword,
         "keyword_counts": keyword_count, "extra_clauses": clause}
NOT_IN_FLAG_ROWS = ("hit", "min_level", "tables", "keyword_tally_a", "keyword_tally_b")
# A row without one of these has an empty list there.
OPTIONAL = {"tags_absent_too": "tags_absent", "keywords_absent_too": "keywords_absent"}


def columns_of(row):
    return [column for column in (*SINGLES, *LISTS) if row.rule_id or column not in NOT_IN_FLAG_ROWS]


def start_row(kind, label, rule_set, line):
    if rule_set is None:
        raise ValueError("a row must stand in a set")
    rule_id = number("a rule number", *RULE_IDS)(label) if kind == "rule" else None
    return Row(rule_id, f"{kind} {rule_id or label}", rule_set, line)


def split_into_rows(path):
    rows, sets, column = {}, [], None
    row, line_number = None, 1
    for line_number, line in read_lines(path):
        words = line.partition("#")[0].split()
        try:
            if not words:
                continue
            if not line[0].isspace():
                row = column = None
                if len(words) != 2 or words[0] not in ("set", "rule", "flag"):
                    raise ValueError("expected 'set NAME', 'rule NUMBER', 'flag NAME' or an indented column")
                if words[0] == "set":
                    sets.append(words[1])
                    if sets != SETS[:len(sets)]:
                        raise ValueError("the sets must be, in this order: " + ", ".join(SETS))
                    continue
                row = start_row(*words, sets[-1] if sets else None, line_number)
                if rows.setdefault(row.name, row) is not row:
                    raise ValueError(f"{row.name} stands at line {rows[row.name].line} already")
                continue
            if words[0].endswith(":"):
                column = words.pop(0)[:-1]
                if row is None or column not in columns_of(row):
                    raise ValueError(f"no column '{column}' belongs here")
                if column in row.words:
                    raise ValueError(f"{row.name} has {column} already")
                if not words:
                    raise ValueError(f"{column} has no value")
                row.words[column] = []
            if column is None:
                raise ValueError("expected a column's name and a colon")
            row.words[column] += [(line_number, word) for word in words]
        except ValueError as reason:
            raise DataError(path, line_number, reason) from None
    if sets != SETS:
        raise DataError(path, line_number, f"missing set {SETS[len(sets)]}")
    return list(rows.values())


def read_column(path, row, column):
    if column not in row.words:
        if column in OPTIONAL:
            return []
        raise DataError(path, row.line, f"{row.name}: missing column {column}")
    words = row.words[column]
    line, first = words[0]
    try:
        if column in LISTS:
            items = []
            for line, word in words:
                if word != UNKNOWN and (word != "none" or len(words) > 1):
                    item = LISTS[column](word)
                    if item in items:
                        raise ValueError(f"{word} stands twice")
                    items.append(item)
            return items
        if len(words) > 1:
            line = words[1][0]
            raise ValueError("expected one value")
        if first == UNKNOWN and column != "tables":
            return Window(None, None) if column in WINDOWS else None
        if first == "untested" and column in WINDOWS and not row.rule_id:
            return None
        return SINGLES[column](first)
    except ValueError as reason:
        raise DataError(path, line, f"{row.name}: {column}: {reason}") from None


def broken_invariants(row):
    """Yields (column, reason) for whatever is wrong however the unknown values are filled in."""
    values = row.values
    hit, level = values.get("hit"), values.get("min_level")
    if hit and level and (hit == "detection") != (level == "none"):
        yield "min_level", "a detection has no min_level, and evidence has 2 or 3"

    for one, other in (("tags_present", "tags_absent"), ("attributes_present", "attributes_absent"),
                       ("keywords_present", "keywords_absent"), ("predicates_true", "predicates_false")):
        for item in values[other]:
            if item in values[one]:
                yield other, f"{item} is in {one} as well"

    for further, stored in OPTIONAL.items():
        for item in values[further]:
            if item in values[stored]:
                yield further, f"{item} is in {stored} as well"

    if row.is_known("tags_present") and not values["tags_present"]:
        yield "tags_present", "some tag must be present"
    if row.is_known("tags_absent") and "never_assigned" not in values["tags_absent"]:
        yield "tags_absent", "never_assigned must be listed"
    objects = values["object_count"]
    if objects and objects.max is not None and objects.max < len(values["tags_present"]):
        yield "object_count", f"too few objects for the {len(values['tags_present'])} tags that must be present"

    for keyword, count in values["keyword_counts"]:
        if count.max == 0 and keyword in values["keywords_present"]:
            yield "keyword_counts", f"{keyword} must not occur, but is in keywords_present"
    if row.has_tables:
        vector = COUNT_VECTORS[values["tables"]]
        counted = [keyword for keyword, _ in values["keyword_counts"]]
        is_whole = UNKNOWN not in (word for _, word in row.words["keyword_counts"])
        if counted != [keyword for keyword in vector if is_whole or keyword in counted]:
            yield "keyword_counts", "expected these keywords in this order: " + " ".join(map(str, vector))


def read_rules(path):
    rows = split_into_rows(path)
    for row in rows:
        row.values = {column: read_column(path, row, column) for column in columns_of(row)}
        for column, reason in broken_invariants(row):
            raise DataError(path, row.words[column][0][0], f"{row.name}: {column}: {reason}")
    return rows

"""Reads from the rules' source code, roughly, what each script rule wants of a document.

The hostile benchmark and the fuzzer's seeds use this to get past the rules' gates, and so keep up when rules change.
A sketch is only a good guess: a term that is not listed here is passed over, and all alternatives are wanted at once.
"""
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "scripts" / "rule_data"))
from vocabulary import FLAT, TREE, read_vocabulary  # noqa: E402

RULE_FOLDERS = ["script/rules", "script_rules"]

# The terms that name keywords, with the vocabulary and the arguments that hold the numbers.
LAST, AFTER_SCAN, AFTER_TEXT = slice(-1, None), slice(1, None), slice(2, 3)
SETS = {
    "has has_any has_command count": ("tree", LAST),
    "count_within each_more_than": ("tree", slice(1, 2)),
    "has_flat has_any_flat has_any_flat_without_spaces snippet_holds": ("flat", LAST),
    "contains contains_all contains_any begins_with": ("flat", AFTER_TEXT),
}
WALKS = {
    "in_order sequence sequences first_of nth_of then then_each then_times then_command then_within "
    "then_times_within all_follow": ("tree", LAST),
    "followed_by_both": ("tree", slice(2, None)),
    "has_dotted_chain has_flat_pair": ("flat", AFTER_SCAN),
    "has_flat_pair_within": ("flat", slice(1, 3)),
    "find_flat next_flat next_word contains_in_order contains_times companion middle end": ("flat", AFTER_TEXT),
    "repeats": ("flat", slice(1, 2)),
}
EXCLUSIONS = {"lacks": ("tree", LAST), "lacks_flat contains_none": ("flat", LAST)}
TERMS = {name: (group, *how) for group in (SETS, WALKS, EXCLUSIONS) for names, how in group.items()
         for name in names.split()}
# Of the terms that ask for something several times, the argument that says how often.
TIMES = {"sequences": 1, "nth_of": 1, "then_times": 0, "then_times_within": 0, "contains_times": 3, "repeats": 2,
         "count_within": 2}
MEASURES = {"size_within": "size", "object_size": "size", "length_within": "length", "script_length": "length",
            "nodes_within": "nodes", "node_count": "nodes", "snippet_holds": "length", "some_snippet": "length"}

FUNCTION = re.compile(r"^\w[\w:<>&* ]* (\w+)\([^{;]*\) \{\n(.*?)^\}", re.M | re.S)
ACTION = re.compile(r"\b(?:add_detection|add_evidence|add_marker|set_flag|whitelist)\(s, (\w+)(?:, (0x\w+))?[^;]*;")
GUARD = re.compile(r"if \(([^;]*)\)\s+return(?: false)?;")
NAME = re.compile(r"(!?)\b([a-z_]\w*)(\()?")
COMPARISON = re.compile(r" ([<>=]=?) (\d+)")


@dataclass
class Sketch:
    name: str
    wanted: list = field(default_factory=list)  # of keywords, which are (vocabulary, number); in order, with repeats
    barred: set = field(default_factory=set)
    starts: list = field(default_factory=list)  # the keywords with which a sequence or a walk begins
    opening_tags: list = field(default_factory=list)
    tags: list = field(default_factory=list)
    least: dict = field(default_factory=dict)  # by measure
    most: dict = field(default_factory=dict)
    gates: set = field(default_factory=set)  # of from_pdf, from_swf and is_script_file
    hits: list = field(default_factory=list)  # the names of the rules that it builds on


def read_texts(data_folder):
    """The keywords' texts by (vocabulary, number), each byte as one character. Open entries are left out."""
    return {(name, entry.number): entry.text.decode("latin-1")
            for name, layout in (("tree", TREE), ("flat", FLAT))
            for entry in read_vocabulary(Path(data_folder) / layout.file_name, layout) if entry.text}


def split_call(code, start):
    """The arguments of the call whose parenthesis opens just before `start`, and the code that follows it."""
    arguments, depth = [""], 0
    for at in range(start, len(code)):
        depth += (code[at] in "({") - (code[at] in ")}")
        if depth < 0:
            return arguments, code[at + 1:]
        if depth == 0 and code[at] == ",":
            arguments.append("")
        else:
            arguments[-1] += code[at]
    return arguments, ""


def numbers_in(arguments):
    return [int(number) for argument in arguments if re.fullmatch(r"[\s\d{},]+", argument)
            for number in re.findall(r"\d+", argument)]


def compared_with(following, holds):
    """The window that a comparison such as " > 5" leaves; None stands for no bound."""
    match = COMPARISON.match(following)
    if not match:
        return None, None
    operator = match[1] if holds else {"<": ">=", "<=": ">", ">": "<=", ">=": "<"}.get(match[1])
    n = int(match[2])
    return {"<": (None, n - 1), "<=": (None, n), ">": (n + 1, None), ">=": (n, None), "==": (n, n),
            None: (None, None)}[operator]


def note_keywords(sketch, name, arguments, following, holds):
    group, vocabulary, where = TERMS[name]
    keywords = [(vocabulary, number) for number in numbers_in(arguments[where])]
    if holds == (group is EXCLUSIONS) and name != "count":
        if group is not WALKS:
            sketch.barred.update(keywords)
        return
    if name == "count":
        times = compared_with(following, holds)[0] or 0
    else:
        times = max(numbers_in(arguments[TIMES[name]:][:1]), default=1) if name in TIMES else 1
    if group is WALKS:
        sketch.starts += keywords[:1]
        sketch.wanted += keywords * times
    else:
        for keyword in keywords:
            sketch.wanted += [keyword] * (times - sketch.wanted.count(keyword))


def note_window(sketch, measure, low, high):
    if low is not None:
        sketch.least[measure] = max(low, sketch.least.get(measure, low))
    if high is not None:
        sketch.most[measure] = min(high, sketch.most.get(measure, high))


def note_gate(sketch, name, arguments, following, holds):
    tags = re.findall(r"tag::(\w+)", "".join(arguments))
    bounds = numbers_in(arguments[1:3])
    if name in ("object_size", "script_length", "node_count"):
        note_window(sketch, MEASURES[name], *compared_with(following, holds))
    elif not holds:
        return
    elif name in MEASURES and len(bounds) == 2:
        note_window(sketch, MEASURES[name], *bounds)
    elif name == "starts_with_tags":
        sketch.opening_tags = tags
    elif name == "has_tags":
        sketch.tags += tags
    elif name == "has_hit":
        sketch.hits += [f"hit {number}" for number in bounds]
    elif name in ("from_pdf", "from_swf", "is_script_file"):
        sketch.gates.add(name)


def note_terms(sketch, code, helpers, holds=True):
    """Adds what makes `code` true, or false. An early return is read as a condition that must not hold."""
    for index, piece in enumerate(GUARD.split(code)):
        for match in NAME.finditer(piece):
            name, wish = match[2], holds ^ (index % 2 == 1) ^ bool(match[1])
            arguments, following = split_call(piece, match.end()) if match[3] else ([], "")
            if name in TERMS and arguments:
                note_keywords(sketch, name, arguments, following, wish)
            elif name in helpers and wish:
                note_terms(sketch, helpers[name], {other: body for other, body in helpers.items() if other != name})
            note_gate(sketch, name, arguments, following, wish)


def read_sketches():
    paths = sorted(path for folder in RULE_FOLDERS for path in (ROOT / folder).rglob("*.cpp"))
    functions = {path: FUNCTION.findall(re.sub(r"//.*|(?<=\d)'(?=\d)", "", path.read_text())) for path in paths}
    shared = {name: body for path in paths for name, body in functions[path] if not ACTION.search(body)}

    sketches = []
    for path in paths:
        helpers = {**shared, **{name: body for name, body in functions[path] if not ACTION.search(body)}}
        for _, body in functions[path]:
            guards, start = "", 0
            for action in ACTION.finditer(body):
                condition, start = body[start:action.start()], action.end()
                sketch = Sketch(f"flag {action[1]} {action[2]}" if action[2] else f"hit {action[1]}")
                note_terms(sketch, guards + condition, helpers)
                guards += "".join(guard[0] for guard in GUARD.finditer(condition))
                # These sets are closed as a whole to other objects.
                sketch.gates |= {gate for gate, word in (("from_pdf", "pdf"), ("from_swf", "flash"))
                                 if word in path.name}
                sketches.append(sketch)

    by_name = {sketch.name: sketch for sketch in sketches}
    for sketch in sketches:
        for earlier in (by_name[name] for name in sketch.hits if name in by_name):
            sketch.wanted = earlier.wanted + sketch.wanted
    return [sketch for sketch in sketches if sketch.wanted]

"""Runs the compilers of the rule data, as the build does, on good data with one change at a time."""
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPTS = Path(__file__).resolve().parents[2] / "scripts" / "rule_data"
sys.path.insert(0, str(SCRIPTS))
from automatic_rules import SETS  # noqa: E402
from vocabulary import FLAT, PRESELECTION, TREE  # noqa: E402

GOOD_RULES = """\
set autorules_31_60
rule 50
    hit: evidence
    min_level: 2
    tables: none
    object_size: 100..200  # a comment
    object_count: 2..4
    keyword_tally_a: 0..1
    keyword_tally_b: 0..2
    anomaly_count: 0..3
    control_chars: zero
    predicates_true: is_ps
    predicates_false: was_in_pdf
    tags_present: script html
    tags_absent: never_assigned
        iframe
    attributes_present: src
    attributes_absent: href
    keywords_present: 132
    keywords_absent: 216
    keyword_counts: 132=1..2 748=0..0
    extra_clauses: flat_absent(1877)
""" + "".join(f"set {name}\n" for name in SETS[1:])

# The text to replace, what replaces it, and the line and reason of the error.
BAD_RULES = [
    ("evidence", "detection", 4, "a detection has no min_level"),
    ("min_level: 2", "min_level: none", 4, "evidence has 2 or 3"),
    ("min_level: 2", "min_level: 1", 4, "none or 2 or 3"),
    ("2..4", "4..2", 7, "min above its max"),
    ("132=1..2", "132=3..2", 21, "min above its max"),
    ("100..200", "91..?", 6, "from 92 to 2119131"),
    ("100..200", "100..2119132", 6, "from 92 to 2119131"),
    ("100..200", "untested", 6, "expected a window"),
    ("748=0..0", "748=0..65536", 21, "from 0 to 65535"),
    ("iframe", "html ?", 15, "html is in tags_present"),
    ("href", "src", 18, "src is in attributes_present"),
    ("216", "132", 20, "132 is in keywords_present"),
    ("was_in_pdf", "is_ps", 13, "is_ps is in predicates_true"),
    ("132=1..2", "132=?..0", 21, "132 must not occur"),
    ("2..4", "?..1", 7, "too few objects"),
    ("script html", "none", 14, "some tag must be present"),
    ("never_assigned", "div", 15, "never_assigned must be listed"),
    ("tables: none", "tables: first_generation", 21, "in this order: 748 127"),
    ("iframe", "ifrmae", 16, "'ifrmae' is no tag"),
    ("216", "1519", 20, "a tree keyword from 1 to 1518"),
    ("216", "216 216", 20, "216 stands twice"),
    ("(1877)", "(2546)", 22, "a flat keyword from 0 to 2545"),
    ("flat_absent", "flat_present", 22, "is no clause"),
    ("flat_absent(1877)", "none\n    tags_absent_too: span iframe", 23, "iframe is in tags_absent as well"),
    ("flat_absent(1877)", "none\n    keywords_absent_too: 216", 23, "216 is in keywords_absent as well"),
    ("zero", "zero non_zero", 11, "expected one value"),
    (": src", ":", 17, "has no value"),
    ("    control_chars: zero\n", "", 2, "missing column control_chars"),
    ("attributes_absent", "attributes_present", 18, "has attributes_present already"),
    ("rule 50", "flag F1", 3, "no column 'hit'"),
    ("rule 50", "rule 1048", 2, "from 24 to 1047"),
    ("set autorules_korvel_1", "rule 50", 23, "at line 2 already"),
    ("set autorules_korvel_1\n", "", 23, "the sets must be"),
    ("set autorules_korvel_4\n", "", 25, "missing set"),
]


def good_vocabulary(layout):
    """In load order, so flat keyword n stands on line n + 1."""
    lengths = {**PRESELECTION.lengths, **layout.lengths} if layout is TREE else layout.lengths
    return "".join(f'{number}\t"{"k" * lengths.get(number, 5)}"\n' for number in layout.numbers)


GOOD_VOCABULARIES = {"flat": good_vocabulary(FLAT), "tree": good_vocabulary(TREE),
                     "preselection": good_vocabulary(PRESELECTION)}

# The file, the number whose line is replaced, what replaces it, and the line and reason of the error.
BAD_VOCABULARIES = [
    ("flat", 2, "", 3, "missing number 2"),
    ("flat", 2, "2\t-\n2\t-\n", 4, "surplus number 2"),
    ("tree", 145, "144\t-\n", 145, "surplus number 144"),
    ("tree", 3, '3\t"a\\x62"\n', 3, "too short: 2 bytes"),
    ("flat", 2, f'2\t"{"k" * 64}"\n', 3, "too long: 64 bytes"),
    ("flat", 424, '424\t"kkkkkk"\n', 425, "has length 6, but must have 7"),
    ("flat", 2, '2\t"ab\\n"\n', 3, "unknown escape \\n"),
    ("flat", 2, '2\t"ab\\x00"\n', 3, "holds a NUL byte"),
    ("flat", 2, '2\t"ab\\"\n', 3, "expected a number, a tab"),
    ("flat", 1352, "1352\t-\n", 1353, "is a detection name and cannot be open"),
    ("preselection", 84, '84\t"other"\n', 3, "84 has another text in tree_vocabulary.tsv"),
]

# The file, and the line and reason of the error.
BAD_CHECKSUMS = [
    ("# nothing\n", 1, "missing number 10204"),
    ("# short\n10204\t0x1234567\n", 2, "eight hex digits"),
    ("10204\t-\n10204\t0x12345678\n", 2, "surplus line"),
]


def compile_data(compiler, files):
    """The exit status, the messages, and the source that was written, if any. `files` maps names to texts."""
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            Path(folder, name).write_text(text)
        result = subprocess.run([sys.executable, "-B", SCRIPTS / compiler, *files, "out.cpp"],
                                cwd=folder, capture_output=True, text=True, check=False)
        output = Path(folder, "out.cpp")
        return result.returncode, result.stderr, output.read_text() if output.exists() else None


def compile_rules(text):
    return compile_data("compile_automatic_rules.py", {"rules.txt": text})


class RuleCompilers(unittest.TestCase):
    def assert_stops_the_build(self, outcome, file, line, reason):
        status, messages, source = outcome
        self.assertNotEqual(status, 0)
        self.assertRegex(messages, rf"^{file}:{line}: error: .*{re.escape(reason)}")
        self.assertIsNone(source)

    def test_bad_rules(self):
        for old, new, line, reason in BAD_RULES:
            with self.subTest(old=old, new=new):
                self.assert_stops_the_build(compile_rules(GOOD_RULES.replace(old, new)), "rules.txt", line, reason)

    def test_bad_vocabularies(self):
        for file, number, new, line, reason in BAD_VOCABULARIES:
            with self.subTest(file=file, new=new):
                old = re.search(rf"^{number}\t.*\n", GOOD_VOCABULARIES[file], re.MULTILINE)
                files = {**GOOD_VOCABULARIES, file: old.string[:old.start()] + new + old.string[old.end():]}
                self.assert_stops_the_build(compile_data("compile_vocabulary.py", files), file, line, reason)

    def test_bad_checksums(self):
        for text, line, reason in BAD_CHECKSUMS:
            with self.subTest(text=text):
                self.assert_stops_the_build(compile_data("compile_checksum.py", {"sum": text}), "sum", line, reason)

    def test_a_row_is_open_exactly_while_something_is_unknown(self):
        self.assertNotIn("is_open", compile_rules(GOOD_RULES)[2])
        for old, new in [("evidence", "?"), ("2..4", "?"), ("0..3", "0..?"), ("is_ps", "is_ps ?"), ("script html", "?"),
                         ("never_assigned", "?"), ("748=0..0", "748=?..0"), ("flat_absent(1877)", "?")]:
            with self.subTest(old=old, new=new):
                self.assertIn("is_open = true", compile_rules(GOOD_RULES.replace(old, new))[2])


if __name__ == "__main__":
    unittest.main()

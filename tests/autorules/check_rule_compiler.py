"""Runs the compiler of the automatic rules, as the build does, on one row with one change at a time."""
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPTS = Path(__file__).resolve().parents[2] / "scripts" / "rule_data"
sys.path.insert(0, str(SCRIPTS))
from automatic_rules import SETS  # noqa: E402

GOOD = """\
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
BAD = [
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


def compile_rules(text):
    """The exit status, the messages, and the source that was written, if any."""
    with tempfile.TemporaryDirectory() as folder:
        Path(folder, "rules.txt").write_text(text)
        result = subprocess.run([sys.executable, "-B", SCRIPTS / "compile_automatic_rules.py", "rules.txt", "out.cpp"],
                                cwd=folder, capture_output=True, text=True, check=False)
        output = Path(folder, "out.cpp")
        return result.returncode, result.stderr, output.read_text() if output.exists() else None


class RuleCompiler(unittest.TestCase):
    def test_bad_data_stops_the_build_with_file_line_and_reason(self):
        for old, new, line, reason in BAD:
            with self.subTest(old=old, new=new):
                status, messages, source = compile_rules(GOOD.replace(old, new))
                self.assertNotEqual(status, 0)
                self.assertRegex(messages, rf"^rules.txt:{line}: error: .*{re.escape(reason)}")
                self.assertIsNone(source)

    def test_a_row_is_open_exactly_while_something_is_unknown(self):
        self.assertNotIn("is_open", compile_rules(GOOD)[2])
        for old, new in [("evidence", "?"), ("2..4", "?"), ("0..3", "0..?"), ("is_ps", "is_ps ?"), ("script html", "?"),
                         ("never_assigned", "?"), ("748=0..0", "748=?..0"), ("flat_absent(1877)", "?")]:
            with self.subTest(old=old, new=new):
                self.assertIn("is_open = true", compile_rules(GOOD.replace(old, new))[2])


if __name__ == "__main__":
    unittest.main()

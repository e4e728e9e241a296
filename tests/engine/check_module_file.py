"""Checks the built module from outside: check_module_file.py MODULE RULE_DATA_DIR READELF"""
import re
import subprocess
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts" / "rule_data"))
import vocabulary  # noqa: E402

MODULE, RULE_DATA_DIR, READELF = sys.argv[1:]
CONTENTS = Path(MODULE).read_bytes()

# None of these allocates or keeps state.
ALLOWED_IMPORTS = {
    "memchr", "memcmp", "bcmp", "memcpy", "memmove", "memset", "memmem", "memrchr",
    "strchr", "strcmp", "strcspn", "strlen", "strncmp", "strnlen", "strpbrk", "strrchr", "strspn", "strstr",
    "strtol", "strtoul",
}
NAMED_EXPORTS = {
    "module_get_abi_version", "module_get_info", "module_get_api", "_lib_version",
    "get_container_size", "return_base_filename",
}
RULE_TABLE = re.compile(r"r_[0-9]+_has_(not_)?(tags|atts)")

TRAILER = (b"\n<EMODULE>\nFNAME=quarndel.so\nMNAME=TALMIRON\nVERSION=8.1.3.51\nDATE=2010/12/20\nTIME=10:58\n"
           b"PLATFORM=build-solaris_sparc_v7\n</EMODULE>\n" + bytes(257))

MODULE_FOLDERS = ["engine", "html", "script", "script_rules", "autorules"]
SHORTEST_TELLING_KEYWORD = 5  # shorter ones turn up in machine code by chance
# Character literals and comments are matched only so that a quote inside them starts nothing.
SOURCE_TOKEN = re.compile(rb'''R"\((.*?)\)"|"((?:[^"\\\n]|\\.)*)"|'(?:[^'\\]|\\.)'|//[^\n]*''', re.DOTALL)


def readelf(option):
    return subprocess.run([READELF, "--wide", option, MODULE], check=True, capture_output=True, text=True,
                          env={"LC_ALL": "C"}).stdout


def dynamic_symbols():
    """The names that the module imports, and those that it exports."""
    rows = re.findall(r"^ *\d+: \S+ +\S+ +(\S+) +(?:GLOBAL|WEAK|UNIQUE) +\S+ +(\S+) +([^@\s]+)", readelf("--dyn-syms"),
                      re.MULTILINE)
    rows = [(section, name) for kind, section, name in rows if kind != "REGISTER"]
    return {name for section, name in rows if section == "UND"}, {name for section, name in rows if section != "UND"}


def code_and_data():
    """The sections that are loaded, but for those that only name symbols."""
    rows = re.findall(r"PROGBITS +\w+ (\w+) (\w+) \w+ +\w*A", readelf("--sections"))
    return b"\0".join(CONTENTS[int(offset, 16):][:int(size, 16)] for offset, size in rows)


def own_literals():
    sources = [path for folder in MODULE_FOLDERS for path in (ROOT / folder).rglob("*") if path.is_file()]
    return b"\0".join(raw or quoted.decode("unicode_escape").encode("latin-1")
                      for path in sources for raw, quoted in SOURCE_TOKEN.findall(path.read_bytes()))


class ModuleFile(unittest.TestCase):
    def test_needs_only_string_and_memory_functions_of_the_c_library(self):
        imports, _ = dynamic_symbols()
        self.assertTrue(imports)
        self.assertEqual(imports - ALLOWED_IMPORTS, set())
        self.assertEqual(re.findall(r"\(NEEDED\).*\[(.*)\]", readelf("--dynamic")), ["libc.so.6"])

    def test_exports_only_entry_points_and_rule_tables(self):
        _, exports = dynamic_symbols()
        self.assertEqual({name for name in exports if not RULE_TABLE.fullmatch(name)}, NAMED_EXPORTS)

    def test_runs_no_code_when_loaded(self):
        self.assertNotRegex(readelf("--dynamic"), r"\((INIT|FINI)(_ARRAY)?\)")

    def test_ends_with_one_release_trailer(self):
        self.assertEqual(CONTENTS[-len(TRAILER):], TRAILER)
        self.assertEqual(CONTENTS.count(b"<EMODULE>"), 1)

    def test_shows_no_keyword_but_the_codes_own_literals(self):
        keywords = {entry.text
                    for layout in (vocabulary.FLAT, vocabulary.TREE, vocabulary.PRESELECTION)
                    for entry in vocabulary.read_vocabulary(Path(RULE_DATA_DIR) / layout.file_name, layout)
                    if entry.text and len(entry.text) >= SHORTEST_TELLING_KEYWORD}
        loaded, literals = code_and_data(), own_literals()
        self.assertIn(b"Talmiron module", loaded)
        # A run of one byte is padding, or part of a table.
        readable = {text for text in keywords if len(set(text)) > 1 and text in loaded and text not in literals}
        self.assertEqual(readable, set())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

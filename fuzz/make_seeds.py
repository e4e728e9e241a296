"""Writes the fuzzer's first inputs and its dictionary: make_seeds.py DATA_FOLDER SEED_FOLDER DICTIONARY

Most rules need five to fifteen keywords at once, which no mutation would hit upon. So there is a seed for each script
rule and each live automatic rule, with the keywords, tags and sizes that it asks for, and some for the HTML analyses.
Texts are strings with one character for each byte. trial.h describes an input's first bytes.
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "bench"))
from rule_sketches import ROOT, read_sketches, read_texts  # noqa: E402
from automatic_rules import FILE_NAME, read_rules  # noqa: E402
from data_file import run  # noqa: E402

LONGEST_SEED = 65536
HIGHEST_LEVEL = 5
ORIGINS = {"from_pdf": 1, "from_swf": 2, "was_in_pdf": 1, "was_in_swf": 2}
HELP_FILE = 3
MISHAPS = 6

# Nearly every number in these files, outside the actions, is a flat keyword.
HTML_RULES = ["html/analysis/*.cpp", "html/document/classifiers.cpp", "script_rules/iframe_rules.cpp"]

FRAGMENTS = [
    "<?php", "?>", "<!--", "-->", "<![cdata[", "/*", "*/", "</>", "#@~^AAAAAA==", "AAAAAA==^#~@", "@&", "&#", "&#x",
    "&#0;", "&#37;", "&#200;", "&#x25;", "%00", "%25", "%2525", "%3c", "%u9090", "\\x41", "\\ ", "'+'", "\" + \"",
    "xx('", "');", "::", "0x", "://", "?.", "/../", ":8080", ".cn", ".la", ".pdf#", ".exe", ".js", ".jpg", "192.0.2.1",
    "example.com@", "100%", "4294967296", "jscript.encode", "vbscript.encode", "javascript.encode", "vscript", "MZ",
]

# `[t1]` and `[f1]` stand for tree and flat keyword 1.
PAGES = [
    "<iframe src=http://a123.example[f1251]/x.jpg width=1 height=1 alt=a style='[f81][f80]'></iframe><html><body>"
    "<a href=http://example.net/a.b?c>x</a></body></html><iframe src=http://192.0.2.1/[f1259] width=0 height=0>",
    "<html><body><iframe src=http://%61.example[f1251]/ width=0 height=0 marginwidth=0 marginheight=0 frameborder=0>"
    "</iframe></body></html><script language=vscript charset=x src=http://1234.example.la/a.exe></script>",
    "<body id=b onload='[f44]()' background=[f352]><script>[f349]b[f350]</script><meta http-equiv=[f40] name=n "
    "content='[f315]://'><embed pluginspage=javascript:a><span datasrc=#a dataformatas=[f342]><img dynsrc=[f357]>",
    "<form action=http://example.net/><a href=http://example.com/><input type=[f353] value=[f58] "
    "style=[f354][f355][f356][f60][f62][f64]></a><a href=https://example.org><table><tr><td><a href=http://a.example>",
    "<html><object classid=[f30][f1065][f976] id=[f279] type=[f484] data=a codebase=c:a width=1 height=1></object>"
    "<applet code=[f151]><param value=a><script>a</script>",
    "<div><textarea id=a style=[f82][f343][f32]>[f26]</textarea><style>@*/*a*/[f51][t284][t242]</style><script>a",
    "<a href=http://example.com@192.0.2.1:81/.a/[f84]/b.[f357]?.c><a href=file://[f365]/[f96].a><a href=its:a!b>"
    "<iframe src=view-source:javascript:[f377]><a href=' &#104;ttp://a%252e<!--x-->example/%00'><a href=mocha:a>",
    "<script language=jscript.encode>#@~^BAAAAA==\\mD,@&AAAAAA==^#~@ xx('b&52'); 'a'+'b' %252541 &#65;</script>",
    "<p onclick=\"[t643]a1b2c3d4;><p onkeyup='&#x41;%41><p onclick=\\ onkeyup=\\ a>`",
    "<script>[t1045][t109][t423][t78][t63][t124] i1 [f1448][f1449][f382]</script><input id=i1 value=[f1421]>",
    "MZ\0\0 an odd executable that holds <html><script>[t535]</script> near its start",
]

# The data that some rules look for besides their keywords.
FILLERS = ["-", "1,", "a1", "%41", "\\x41", "'a'+\"=", "%u9090"]


def fuzzer_input(text, origin=0, size=0, turn=0):
    """The seeds take turns at the mishaps."""
    header = bytes([HIGHEST_LEVEL, origin, 0, turn % MISHAPS, turn // MISHAPS % 8]) + size.to_bytes(3, "little")
    return header + text.encode("latin-1")


def document(script, tags, nodes, is_script_file):
    if is_script_file:
        return "this." + script
    markup = "".join(f"<{tag}>" for tag in tags if tag != "script" or tags[0] == "script")
    return markup + "<q>" * (nodes - len(tags) - 2) + f"<script>{script}</script>"


def origin_for(names):
    return max((ORIGINS.get(name, 0) for name in names), default=0)


def script_rule_seeds(texts):
    for turn, sketch in enumerate(read_sketches()):
        keywords = " ".join(texts[keyword] for keyword in sketch.wanted if keyword in texts)
        filler = FILLERS[turn % len(FILLERS)] if turn % 2 else FILLERS[0]
        script = f"{keywords} {filler * (max(0, sketch.least.get('length', 0) - len(keywords)) // len(filler))}"
        text = document(script, sketch.opening_tags + sketch.tags, sketch.least.get("nodes", 0),
                        "is_script_file" in sketch.gates)
        yield fuzzer_input(text, origin_for(sketch.gates), sketch.least.get("size", 0), turn)


def automatic_rule_seeds(texts, data_folder):
    """Only the rows that are live in the shipped data; the others differ from them in nothing but their values."""
    live = {row.name for row in read_rules(ROOT / "data" / FILE_NAME) if not row.is_open}
    for turn, row in enumerate(row for row in read_rules(Path(data_folder) / FILE_NAME) if row.name in live):
        values = row.values
        counts = {number: 1 for number in values["keywords_present"]}
        counts.update((number, window.min) for number, window in values.get("keyword_counts") or [] if window.min)
        script = " ".join(texts.get(("tree", number), "") * count for number, count in counts.items())
        nodes, size = (values[column].min if values[column] else 0 for column in ("object_count", "object_size"))
        yield fuzzer_input(document(script, values["tags_present"], nodes, False),
                           origin_for(values["predicates_true"]), size, turn)


def page_seeds(texts):
    def spell(token):
        return texts.get(({"t": "tree", "f": "flat"}[token[1]], int(token[2])), "")

    for page in PAGES:
        for turn in range(MISHAPS):
            yield fuzzer_input(re.sub(r"\[([tf])(\d+)\]", spell, page), HELP_FILE * (turn % 2), turn=turn)


def names_in(source):
    return re.findall(r'"([a-z][a-z0-9_-]*)"', (ROOT / source).read_text())


def dictionary(texts):
    """The keywords that some rule can want, and the names that the parser knows."""
    html_code = "".join(path.read_text() for pattern in HTML_RULES for path in ROOT.glob(pattern))
    keywords = {keyword for sketch in read_sketches() for keyword in sketch.wanted}
    keywords |= {("flat", int(number)) for line in html_code.splitlines() if not re.search(r"add_|set_flag", line)
                 for number in re.findall(r"\b\d{2,4}\b", line)}
    tags = names_in("html/document/tag_names.cpp")
    return sorted({
        *(texts[keyword] for keyword in keywords if keyword in texts), *FRAGMENTS,
        *(form.format(tag) for tag in tags for form in ("<{}>", "<{} ", "</{}>")),
        *(f" {name}=" for name in names_in("html/document/attribute_table.h")),
        *(f"{name}:" for name in names_in("html/document/url_objects.cpp")),
    })


def main(data_folder, seed_folder, dictionary_path):
    texts = read_texts(data_folder)
    Path(seed_folder).mkdir(parents=True, exist_ok=True)
    seeds = [*page_seeds(texts), *script_rule_seeds(texts), *automatic_rule_seeds(texts, data_folder)]
    for number, seed in enumerate(seeds):
        (Path(seed_folder) / f"seed-{number}").write_bytes(seed[:LONGEST_SEED])
    Path(dictionary_path).write_text("".join(
        '"' + "".join(f"\\x{ord(c):02x}" for c in word[:64]) + '"\n' for word in dictionary(texts)))


if __name__ == "__main__":
    run(main)

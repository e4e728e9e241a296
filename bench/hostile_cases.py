"""Writes hostile objects to standard output, for talmiron-hostile: hostile_cases.py DATA_FOLDER [PATTERN]

Each is as large as an object can be and still be read whole. Keywords are named by number and spelled from the data
folder; a case that needs an open one is left out. With a pattern, only the cases whose names match it are written.
Texts are strings with one character for each byte.
"""
import itertools
import random
import re
import sys
from collections import Counter
from typing import NamedTuple

from rule_sketches import read_sketches, read_texts
from data_file import run

SIZE = 1_228_799
# The whole of an object is read only when this word stands near its end.
ENDING = "script"

PAGE = "<html><script>;</script>"
# Both are long enough to keep the keywords behind them from choosing a smaller buffer.
SCRIPT = "<html><body><q><q><script>"
SCRIPT_FILE = "var a_script_file_begins_here;"
# A quoted value runs on past its tag, and a bare one past an escaped space, so what follows this lies in six snippets
# at once: the element, a value for each kind of quote, and as many bare values as a tag's length budget allows. It may
# hold no quote, no '>' and no space.
SIXFOLD = "<p onclick=\"><p onclick='><p onclick=`><p xxxxxxxxxxxxxxxx onclick=\\ onkeyup=\\ "


class Case(NamedTuple):
    """`start`, then as much of the flood as fits, then `end`. In a flood, each `@@` becomes a running number."""
    name: str
    start: str
    flood: str
    end: str = ""
    origin: str = "-"

    def spell(self):
        room = SIZE - len(self.start) - len(self.end) - len(ENDING)
        if "@@" in self.flood:
            middle = "".join(self.flood.replace("@@", f"{n:x}") for n in range(room // len(self.flood) + 16))
        else:
            middle = self.flood * (room // len(self.flood) + 1)
        return (self.start + middle[:room] + self.end + ENDING).encode("latin-1")


class Keywords:
    """Spells keywords; an open one raises KeyError."""

    def __init__(self, data_folder):
        self.texts = read_texts(data_folder)

    def spell(self, keywords):
        return "".join(self.texts[keyword] for keyword in keywords)

    def tree(self, *numbers):
        return self.spell(("tree", number) for number in numbers)

    def flat(self, *numbers):
        return self.spell(("flat", number) for number in numbers)

    def known(self, keywords):
        return [keyword for keyword in keywords if keyword in self.texts]


def shuffled(pieces):
    """A flood of the pieces in an order that no branch predictor learns."""
    return "".join(random.Random(1).choices(pieces, k=50_000))


def bare(text):
    """The text with those bytes escaped that would end an attribute's value."""
    return re.sub(r"[ \"'`<>]", lambda byte: f"%{ord(byte[0]):02x}", text)


def nested_escape(depth):
    return "%" + "25" * (depth - 1) + "41"


# Gives every round of decoding something to decode, and its normaliser a capital to lower.
EVERY_ROUND = "".join(nested_escape(depth) for depth in range(1, 18))


def markup_cases(_):
    floods = [
        "<", "<a>", "</a>", "</>", "<x>", "<xyzzy", "<a", "<a ", "<?php", "<?php?", "<!--", "<![cdata[", "\"", "'",
        "\0", " ", "<a href=\"", "<a href='x\\", "<p id=`>", "<a x>", "<img x>", "<input " + "o " * 100 + ">",
        "<input " + "onclic " * 100 + ">", "#@~^", "#@~^12345678x^#~@", "#@~^12345678@",
        *(f"<{tag}>" for tag in "html body iframe script style textarea input object meta form embed td".split()),
        "</html>", "<script>;", "<style>@*", "<style>/*", "<textarea>xxx", "<p id=a>", "<p style=a>", "<p onclick=a>",
        "<p id=&#97;>", "<td width=1 height=1>", "<a href=a>", "<a href=%41>", "<a href=&#97;>", "<a href=mocha:a>",
        "<a href=//a@b>", "<img src=a dynsrc=a lowsrc=a>", "<iframe src=a>", "<iframe src=@@>", "<body id=@@>",
        "<object classid=a id=a type=a codebase=a>", "<meta name=a content=a http-equiv=a>",
        "<script src=http://@@.example/a.exe>", "<a href=http://example.com/><input></a>",
        "<a href=http://@@.example><table><tr><td>", "<iframe src=a width=0 height=9></iframe>",
        "<p onclick=\"><p onclick='><p onclick=`>",
    ]
    for flood in floods:
        yield Case(f"markup: {flood[:60]!r}", PAGE, flood)
    yield Case("markup: '<?php', closed at the end", PAGE, "<?php", "?>")
    yield Case("markup: '<xyzzy', closed at the end", PAGE, "<xyzzy ", ">")
    yield Case("markup: one tag of word starts", PAGE + "<input ", "o s c t i v ", ">")
    yield Case("markup: all tags in no order", PAGE, shuffled([f"<{tag}>" for tag in "a b i p q s u br td li".split()]))
    yield Case("markup: links far behind their form", PAGE + "<form action=http://example.net/>",
               "<a href=http://example.com/><input></a>")
    yield Case("markup: closing html tags, then an iframe", PAGE, "</html>", "<iframe>")


def iframe_cases(_):
    hidden = "<body><iframe width=1 height=1 src=http://{}/>"
    for kind, number in (("equal", "1"), ("distinct", "@@")):
        for ending in ("example", "cn", "la"):
            yield Case(f"iframes: {kind} servers in .{ending}", PAGE, f"<iframe src=http://{number}.{ending}>")
        yield Case(f"iframes: hidden, {kind} servers", PAGE, hidden.format(f"{number}.example"))
        yield Case(f"iframes: among links, {kind} servers", PAGE,
                   hidden.format(f"i{number}.example") + f"<a href=http://a{number}.example>")
        yield Case(f"iframes: mixed with all else, {kind} servers and ids", PAGE,
                   f"<body id=b{number}><iframe width=1 height=1 src=http://i{number}.example/></iframe>"
                   f"<a href=http://a{number}.example><input id=i{number} value=v></a>"
                   f"<textarea id=t{number} style=s></textarea><script>s{number}</script>")
    yield Case("iframes: long URLs that differ at the end", PAGE, "<iframe src=http://example.com/" + "a" * 200 + "@@>")
    yield Case("iframes: long servers that differ at the start", PAGE,
               hidden.format("@@" + "a" * 500) + "<a href=http://" + "a" * 600 + ">")
    yield Case("iframes: one server as long as the object", PAGE + hidden.format("a")[:-2], "ab", ">")
    overlapping = "".join(f"<body><iframe width=1 height=1 src={quote}http:>" for quote in "\"'`")
    yield Case("iframes: three servers as long as the object, and a link's", PAGE + overlapping + "<a href=http:", "ab",
               ">")
    yield Case("iframes: three servers as long as the object, in a longer one",
               PAGE + "<a href=\"http:>" + overlapping.replace('"', "") + "<iframe src=http:", shuffled("ab"), ">")


def value_cases(words):
    places = {
        "link": "<a href=http://", "link without scheme": "<a href=", "script URL": "<a href=javascript:",
        "iframe": "<body><iframe width=1 height=1 src=http://", "script source": "<script src=http://example.com/",
        "style": "<p style=", "width": "<iframe width=", "class id": "<object classid=",
    }
    for place, start in places.items():
        for flood in ("a", ".", "/", "1.", "a.a@", "%25", "&#", "&#37;", "/*", "<!--"):
            yield Case(f"value: {flood!r} in one {place}", PAGE + start, flood, ".cn>")

    # The longest exclusion lists of URLs, on as many overlapping ones as there can be.
    misses = near_misses(words, [keyword for keyword in words.texts if keyword[0] == "flat"]).replace("/", "")
    for name, tag, ending in (("iframes", "<iframe src=", ".cn"), ("scripts", "<script src=", "/a.exe")):
        start = PAGE + "".join(f"{tag}{quote}http:a>" for quote in "\"'`") + f"{tag}http:"
        yield Case(f"value: overlapping sources of {name}", start, re.sub("[%?#:]", "", misses), ending + "\"'`>")
    yield Case("value: overlapping styles", PAGE + "<style>" + SIXFOLD.replace("onclick", "style"), misses, ">")


def decoder_cases(_):
    floods = ["%", "%25", "%41", "%u9090", "%00", "&#", "&#1", "&#37;", "&#x25;", "\\x41", "+", "a", "0", "1,", ".",
              "::", "xx(", nested_escape(16), nested_escape(16) + "%x" * 8, nested_escape(4), "a1" * 14 + ";"]
    for flood in floods:
        yield Case(f"script: {flood!r}", SCRIPT + EVERY_ROUND, flood)
        yield Case(f"script: {flood!r}, sixfold", SCRIPT + EVERY_ROUND + SIXFOLD, flood, ">")
    for flood in ("'+'", "\" + ", "+ ", "xx('", "xx('');", "A \t\n", "\"'"):
        yield Case(f"script: {flood!r}", SCRIPT + "%41", flood)
    yield Case("script: one '%' nested throughout", SCRIPT + "%", "25")
    yield Case("script: one '%' nested throughout, sixfold", SCRIPT + SIXFOLD + "%", "25", ">")
    mixed = shuffled(["%", "%x", "%4", "%25", "%2525", "%20", "%0a", "a", "+", "&#37;"])
    yield Case("script: lone '%' in no order, sixfold", SCRIPT + EVERY_ROUND + SIXFOLD, shuffled("%%xxaaa_"), ">")
    yield Case("script: escapes that the shift makes", SCRIPT + EVERY_ROUND, "xx('&4&2a');%")
    yield Case("script: escapes in no order", SCRIPT + EVERY_ROUND, mixed)
    yield Case("script: escapes in no order, sixfold", SCRIPT + EVERY_ROUND + SIXFOLD, mixed, ">")
    references = shuffled(["&", "&#", "&#x", "&#1", "&#x4", "&#10;", "&#37;", "&#x25;", "&#256", "a", "%"])
    yield Case("script: references in no order, sixfold", SCRIPT + EVERY_ROUND + SIXFOLD, references, ">")


def near_misses(words, keywords):
    """Text on which a search for any of the keywords skips little and finds nothing."""
    pieces = [re.sub(r"[ \"'`<>%&\\]", "", words.texts[keyword][1:]) for keyword in words.known(keywords)]
    return shuffled([piece + "_" for piece in pieces] or ["_"])


class Cycle(Exception):
    """Carries the bytes of a cycle found in a walk."""


def overlapping_beginnings(texts):
    """A text in which each byte begins the first four bytes of a keyword: a cycle of them where there is one, or else
    the longest chain. Each of its bytes is a start that the tree search must walk, however few keywords it holds."""
    steps = {}
    for text in texts:
        if len(text) >= 4:
            steps.setdefault(text[:3], set()).add(text[3])
    longest, path, on_path = {}, [], {}

    def walk(window):
        """The longest chain from the window on, or raises a cycle through it."""
        if window in on_path:
            raise Cycle("".join(byte for _, byte in path[on_path[window]:]))
        if window not in longest:
            on_path[window] = len(path)
            chains = [""]
            for byte in sorted(steps.get(window, ())):
                path.append((window, byte))
                chains.append(byte + walk(window[1:] + byte))
                path.pop()
            del on_path[window]
            longest[window] = max(chains, key=len)
        return longest[window]

    try:
        return max((window + walk(window) for window in sorted(steps)), key=len, default="_")
    except Cycle as cycle:
        return str(cycle)


def keyword_cases(words):
    tree = {text: keyword for keyword, text in words.texts.items() if keyword[0] == "tree"}
    shortest = sorted(tree, key=len)
    ids_of = Counter(text for keyword, text in words.texts.items() if keyword[0] == "tree")

    def matches_per_byte(text, weights):
        flood = text * (200 // len(text) + 2)
        matches = (weights[other] for other in tree for at in range(len(text)) if flood.startswith(other, at))
        return sum(matches) / len(text)

    def period(text):
        return next(text[:n] for n in range(1, len(text) + 1) if text.startswith(text[n:]))

    floods = {f"tree {tree[text][1]}": period(text)
              for weights in (Counter(set(tree)), ids_of)  # the most texts, and the most ids
              for text in sorted(tree, key=lambda text: -matches_per_byte(period(text), weights))[:5]}
    floods["the shortest in no order"] = shuffled(shortest[:50])
    floods["a start at every byte that may have one"] = overlapping_beginnings(tree)
    floods["all in no order"] = shuffled(shortest)
    floods["all without their last byte"] = shuffled([text[:-1] for text in shortest])
    for number in (643, 1262, 1266):
        if ("tree", number) in words.texts:
            floods[f"tree {number} and a name"] = words.tree(number) + "a1" * 3 + ";"
            floods[f"tree {number}"] = words.tree(number)
    for name, flood in floods.items():
        yield Case(f"keywords: {name}", SCRIPT, flood)
        yield Case(f"keywords: {name}, in script and style", SCRIPT + "<style>", flood)
        plain = re.sub(r"[ \"'`<>]", "", flood)
        yield Case(f"keywords: {name}, sixfold", SCRIPT + EVERY_ROUND + SIXFOLD, plain or "_", ">")


def element_cases(words):
    """Rules that search texts of many elements in many others."""
    def body_ids():
        yield Case("ids: bodies among scripts", PAGE, "<body id=@@><script>" + words.flat(349) + "@@x")
        yield Case("ids: bodies in one script of probes", SCRIPT, "<body id=@@>" + words.flat(349))
        yield Case("ids: bodies in one script", SCRIPT + words.flat(349), "<body id=@@>")
        yield Case("ids: long ones of bodies", SCRIPT + words.flat(349), "<body id=@@" + "a" * 900 + ">")
        yield Case("ids: overlapping ones of bodies", SCRIPT + words.flat(349),
                   "".join(f"<body id={quote}@@>" for quote in "\"'`"))
        yield Case("ids: long overlapping ones of bodies", SCRIPT + words.flat(349),
                   "".join(f"<body id={quote}@@>" + "a" * 300 for quote in "\"'`"))
        # Batches of many bytes, each searched through a script in which every match of the opening starts a probe.
        yield Case("ids: long overlapping ones of bodies, among probes", SCRIPT + words.flat(349),
                   "".join(f"<body id={quote}@@>" + words.flat(349) * 50 for quote in "\"'`"))

    def input_ids():
        start = SCRIPT + words.tree(1045, 109, 423, 78, 63, 124) + "</script>"
        value = f" value=\"{words.flat(1421)}\">"
        yield Case("ids: inputs among scripts", start, "<input id=i@@" + value + "<script>i_</script>")
        yield Case("ids: long ones of inputs", start + "<script>", "<input id=@@" + "a" * 500 + value)
        yield Case("ids: long overlapping ones of inputs", start + "<script>",
                   "".join(f"<input value=_{words.flat(1421)} id={quote}@@>" + "a" * 300 for quote in "\"'`"))

    def stores():
        yield Case("ids: hidden textareas", SCRIPT + "<div>", f"<textarea id=@@ style=\"{words.flat(82, 343)}\">")
        yield Case("ids: hidden inputs", SCRIPT, f"<input id=@@ type={words.flat(80)} value={'a' * 101}>")

    for cases in (body_ids, input_ids, stores):
        try:
            yield from cases()
        except KeyError:
            pass


def repeated_search_cases(words):
    """Loops that search again from each match, snippet or URL, one case for each."""
    def matches_before_their_targets():
        # Each match of the first keyword has its companion and a target behind it, but the only "::" stands before all
        # of them, so every match is tried.
        yield Case("repeats: matches of flat 17 before their target", SCRIPT + words.tree(42) + "::", words.flat(17),
                   words.flat(338, 18))

    def commands_that_are_not():
        # Each rule that asks for the keyword as a command walks all its occurrences, and none is one.
        others = [keyword for keyword in only("tree", words.texts) if keyword != ("tree", 78)]
        yield Case("repeats: tree 78 glued to letters, after every other tree keyword",
                   SCRIPT + bare(words.spell(others)), "x" + words.tree(78) + "x")

    def tests_of_every_snippet():
        # The gates of the rules that put every snippet, whatever its length, to a test of a few searches. The snippets
        # overlap, and the searches skip little.
        t = words.tree
        gates = (t(1045, 643, 128, 2, 78) + " " + t(248, 128, 2, 109) + " " + t(1045, 122, 1051) + "_" * 30 +
                 t(771, 132, 221, 123, 253) + " " + t(643, 1051) + "_" * 1001 + t(132, 122, 124, 78) + " " +
                 t(643, 643, 643, 68) + " " + t(1045, 132, 132, 123, 68, 1045, 132, 122, 1181, 78))
        flats = words.spell(words.known([("flat", number) for number in (1536, 1537, 1538, 1539)])[:1])
        searched = [("flat", number) for number in (1419, 380, 1466, 1424, 41, 1468, 1467, 378, 1420, 1422, 389)]
        opener = words.texts.get(("flat", 1421), "\"")
        flood = near_misses(words, searched) + ("" if re.search(r"[ \"'`<>]", opener) else opener + "1,")
        yield Case("repeats: every snippet tested, sixfold", SCRIPT + bare(gates) + SIXFOLD, flood, ">" + bare(flats))

    def user_names_before_servers():
        yield Case("repeats: URLs with a user name before the server", PAGE, "<a href=http://u@@.com@example.com>")

    for cases in (matches_before_their_targets, commands_that_are_not, tests_of_every_snippet,
                  user_names_before_servers):
        try:
            yield from cases()
        except KeyError:
            pass


def spaced_cases(words):
    """The search that passes over spaces, in scripts that are mostly spaces, with the rules that call it let in."""
    gates = words.known([("tree", number) for number in (10, 31, 79)])
    wanted = words.known([("flat", number) for number in (9, 10, 11, 12, 16)])
    if len(gates) < 3 or not wanted:
        return
    start = SCRIPT + words.spell(gates)
    # Each keyword without its last byte, and with a space after each of the others.
    spread = [" ".join(words.texts[keyword][:-1]) + " " for keyword in wanted]
    yield Case("spaces: the keywords that are searched without them, spread out", start, shuffled(spread + [" " * 64]))
    # Spaces few enough that only the stretches near them are searched, each in a keyword that lacks its last byte.
    sparse = [words.texts[keyword][:2] + " " + words.texts[keyword][2:-1] + "x" * 8 * len(words.texts[keyword])
              for keyword in wanted]
    yield Case("spaces: a few, each inside a keyword", start, shuffled(sparse))
    # A run of spaces carries a search that has begun a match as far as the run goes.
    yield Case("spaces: runs after each keyword's first byte", start,
               "".join(words.texts[keyword][0] + " " * 4000 for keyword in wanted))


def large_sketches(words):
    """The rules whose keywords have texts, and which a large object can meet."""
    return [sketch for sketch in read_sketches() if words.known(sketch.wanted) == sketch.wanted
            and min(sketch.most.get("size", SIZE), sketch.most.get("length", SIZE)) >= SIZE]


def only(vocabulary, keywords):
    return [keyword for keyword in keywords if keyword[0] == vocabulary]


def opening_for(sketch):
    if "is_script_file" in sketch.gates:
        return SCRIPT_FILE
    return "".join(f"<{tag}>" for tag in [*sketch.opening_tags, *sketch.tags, *"qqqqq", "script"])


def walk_cases(words):
    """For each sequence and walk: its start repeated, with the rule's gates met and the rest far behind."""
    for sketch in large_sketches(words):
        origin = "pdf" if "from_pdf" in sketch.gates else "swf" if "from_swf" in sketch.gates else "-"
        opening, everything = opening_for(sketch), words.spell(sketch.wanted)
        for start in dict.fromkeys(sketch.starts):
            gates = words.spell(only("tree", sketch.wanted)) if start[0] == "flat" else ""
            yield Case(f"walk: {sketch.name}, {start[0]} {start[1]} repeated", opening + gates, words.texts[start],
                       "_" * 3000 + everything, origin)
        if sketch.starts and len(sketch.wanted) > 1:
            yield Case(f"walk: {sketch.name}, all but the last repeated", opening, words.spell(sketch.wanted[:-1]),
                       "_" * 3000 + everything, origin)

    # The flat keyword that most walks start from, in six snippets at once, with all those walks let in and all else
    # that they want at the end: every walk goes through as many matches as a script can hold.
    sketches = [sketch for sketch in large_sketches(words) if sketch.starts]
    walked = Counter(start for sketch in sketches for start in dict.fromkeys(sketch.starts) if start[0] == "flat")
    for start, _ in walked.most_common(1):
        wanted = [keyword for sketch in sketches if start in sketch.starts for keyword in sketch.wanted]
        gates = bare(words.spell(dict.fromkeys(only("tree", wanted))))
        rest = bare(words.spell(dict.fromkeys(only("flat", wanted))))
        yield Case(f"walk: flat {start[1]} throughout, sixfold", SCRIPT + gates + EVERY_ROUND + SIXFOLD,
                   bare(words.texts[start]), f">{rest}")


def compatible_rules(sketches):
    """Many rules that can all get as far as their searches of the text, the busiest first."""
    chosen, wanted, barred = [], set(), set()
    for sketch in sorted(sketches, key=lambda sketch: -len(only("flat", {*sketch.wanted, *sketch.barred}))):
        if not wanted & sketch.barred and not (barred | sketch.barred) & set(sketch.wanted):
            chosen.append(sketch)
            wanted.update(sketch.wanted)
            barred.update(sketch.barred)
    return chosen


def open_gate_cases(words):
    """As many rules as possible search the whole text. The flat keywords that they need stand at its very end."""
    sketches = large_sketches(words)
    barred = set().union(*(sketch.barred for sketch in sketches))
    wanted = [keyword for sketch in sketches for keyword in sketch.wanted]
    choices = {
        "every tree keyword": only("tree", words.texts) + wanted,
        "all wanted and none excluded": [keyword for keyword in wanted if keyword not in barred],
        "the busiest rules": [keyword for sketch in compatible_rules(sketches) for keyword in sketch.wanted],
    }
    searched = words.known(sorted(only("flat", barred | set(wanted))))
    # A search moves on by one byte only where it meets its keyword's last byte but one.
    slowest_bytes = Counter(words.texts[keyword][-2] for keyword in searched if words.texts[keyword][-2].isalnum())
    floods = {"near misses": near_misses(words, searched), "digits": shuffled("0123456789,"),
              **{f"a run of {byte!r}": byte for byte, _ in slowest_bytes.most_common(1)}}

    for (choice, keywords), (filling, flood) in itertools.product(choices.items(), floods.items()):
        gates = bare(words.spell(only("tree", keywords)))
        end = bare(words.spell(dict.fromkeys(only("flat", keywords))))
        name = f"open gates: {choice}, {filling}"
        yield Case(f"{name}, page", SCRIPT + gates, flood, end)
        yield Case(f"{name}, script file", SCRIPT_FILE + gates, flood, end)
        yield Case(f"{name}, from a PDF", SCRIPT_FILE + gates, flood, end, "pdf")
        yield Case(f"{name}, from Flash", SCRIPT_FILE + gates, flood, end, "swf")
        yield Case(f"{name}, many snippets", SCRIPT + gates, "<script>" + (flood * 1500)[:1490], end)
        yield Case(f"{name}, sixfold from a PDF", SCRIPT + gates + EVERY_ROUND + SIXFOLD, flood, f"><script>{end}",
                   "pdf")


def chain_cases(words):
    """Dotted chains of keywords that rules act on once for each match, one after the other."""
    chains = {"the long chain": ((133, 122, 124, 123, 109), (384, 378, 378, 382, 383, 384, 378, 340)),
              "the short chain": ((220, 221, 124, 123), (389, 388, 383, 382, 340))}
    for name, (gates, chain) in chains.items():
        try:
            start = SCRIPT + bare(words.tree(*gates))
            flood = bare(".".join(words.flat(number) for number in chain)) + "_"
        except KeyError:
            continue
        yield Case(f"chain: {name}, repeated", start, flood)
        yield Case(f"chain: {name}, repeated, sixfold", start + EVERY_ROUND + SIXFOLD, flood, ">")
        # The segments begin with their dots, so the flood above only ever nearly holds the chain. Here each one stands.
        standing = bare(words.flat(*chain)) + "_"
        yield Case(f"chain: {name}, standing throughout, sixfold", start + EVERY_ROUND + SIXFOLD, standing, ">")

    # The chain whose dots keep their distances, once in every repetition.
    try:
        start = SCRIPT + bare(words.tree(253, 122, 124, 123, 132)) + "%3b" + bare(words.tree(78)) + "(0x)%3b"
        step = bare(words.flat(378)).ljust(17, "_")
        spaced = bare(words.flat(383)).ljust(85, "_") + bare(words.flat(382)) + "_"
    except KeyError:
        return
    yield Case("chain: the spaced chain, repeated, sixfold", start + EVERY_ROUND + SIXFOLD, step + spaced, ">")


def main(data_folder, pattern=""):
    words, output = Keywords(data_folder), sys.stdout.buffer
    for cases in (markup_cases, iframe_cases, value_cases, decoder_cases, keyword_cases, element_cases,
                  repeated_search_cases, spaced_cases, walk_cases, open_gate_cases, chain_cases):
        for case in cases(words):
            if re.search(pattern, case.name):
                spelled = case.spell()
                output.write(f"{len(spelled)} {case.origin} {case.name}\n".encode() + spelled)
    output.write(b"0\n")


if __name__ == "__main__":
    run(main)

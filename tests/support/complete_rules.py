"""Copies a folder of rule data with every `?` of the automatic rules filled in: complete_rules.py DATA OUTPUT_FOLDER

For tests and timing only: the values are made up. An open row keeps what is known of it and takes the rest from a
model, a random live row with other sizes and a few more keywords, so the result has lists of realistic length that no
document meets by chance.
"""
import random
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts" / "rule_data"))
from automatic_rules import COUNT_VECTORS, FILE_NAME, OBJECT_SIZES, Window, read_rules  # noqa: E402
from data_file import run  # noqa: E402

# These rows share one model, so that they hold together for the sample in tests/autorules/rule_sets_test.cpp.
SAMPLE_RULES = {36, 38, 448, 529, 173, 434, 697, 887, 682, 582, 674, 912, 1018, 951}
SAMPLE_KEYWORDS = [643, 132, 344, 1045, 9, 13, 15]

TAGS_NEEDED = {"has_script_tag_before_head": "head", "has_script_tag_after_closing_html": "html"}


def sample_model(donor):
    return {**donor, "object_size": Window(6500, 7500), "object_count": Window(2, 2), "keyword_tally_a": Window(1, 1),
            "keyword_tally_b": Window(1, 1), "keywords_present": SAMPLE_KEYWORDS, "keyword_counts": []}


def random_model(donor, chance):
    scale = chance.uniform(0.5, 2)
    sizes = (max(OBJECT_SIZES[0], min(int(bound * scale), OBJECT_SIZES[1])) for bound in donor["object_size"])
    return {**donor, "object_size": Window(*sizes),
            "keywords_present": donor["keywords_present"] + chance.sample(donor["keywords_absent"], 3)}


def fill_window(known, model):
    low = known.min if known.min is not None else model.min if known.max is None else min(model.min, known.max)
    return Window(low, known.max if known.max is not None else max(model.max, low))


def fill(row, model):
    """The values of the columns that the row may leave unknown."""
    known, filled = row.values, {}

    def fill_list(column, wanted, barred, room=None):
        more = [] if row.is_known(column) else [item for item in wanted if item not in barred]
        filled[column] = list(dict.fromkeys(known[column] + more))[:room]

    for column in ("object_size", "object_count", "keyword_tally_a", "keyword_tally_b"):
        filled[column] = fill_window(known[column], model[column])
    true, false = (sum(name.startswith("stat_") for name in known[c]) for c in ("predicates_true", "predicates_false"))
    filled["anomaly_count"] = fill_window(known["anomaly_count"], Window(true, 7 - false))

    needed = ["script", *(tag for name, tag in TAGS_NEEDED.items() if name in known["predicates_true"])]
    fill_list("tags_present", model["tags_present"], known["tags_absent"], filled["object_count"].max)
    fill_list("tags_absent", model["tags_absent"], filled["tags_present"] + needed)
    fill_list("attributes_present", model["attributes_present"], known["attributes_absent"])
    fill_list("attributes_absent", model["attributes_absent"], filled["attributes_present"])

    known_counts, model_counts, counts = dict(known["keyword_counts"]), dict(model["keyword_counts"]), {}
    fill_list("keywords_present", model["keywords_present"], [k for k, count in known_counts.items() if count.max == 0])
    for keyword in COUNT_VECTORS[known["tables"]]:
        count = model_counts.get(keyword, Window(0, 0))
        if keyword in filled["keywords_present"] and count.min == 0:
            count = Window(1, count.max + 1)
        counts[keyword] = fill_window(known_counts.get(keyword, Window(None, None)), count)
    filled["keyword_counts"] = counts.items()
    fill_list("keywords_absent", model["keywords_absent"],
              filled["keywords_present"] + [keyword for keyword, count in counts.items() if count.min > 0])
    return filled


def spell(value):
    if isinstance(value, Window):
        return f"{value.min}..{value.max}"
    return " ".join(f"{item[0]}={spell(item[1])}" if isinstance(item, tuple) else str(item) for item in value) or "none"


def complete_rules(source, output):
    rows = read_rules(source)
    donors = {row.rule_id: row.values for row in rows if row.has_tables and not row.is_open}
    chance, lines, rule_set = random.Random(1), [], None
    for row in rows:
        if row.rule_set != rule_set:
            rule_set = row.rule_set
            lines.append(f"set {rule_set}")
        lines.append(row.name)
        if row.rule_id in SAMPLE_RULES:
            filled = fill(row, sample_model(donors[422]))  # a row for script files
        else:
            filled = fill(row, random_model(chance.choice(list(donors.values())), chance)) if row.is_open else {}
        for column, words in row.words.items():
            value = " ".join(word for _, word in words) if row.is_known(column) else spell(filled[column])
            lines.append(f"    {column}: {value}")
    Path(output).write_text("\n".join(lines) + "\n")


def main(data, output):
    shutil.copytree(data, output, dirs_exist_ok=True)
    complete_rules(Path(data) / FILE_NAME, Path(output) / FILE_NAME)


if __name__ == "__main__":
    run(main)

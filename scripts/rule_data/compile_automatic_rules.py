"""Turns the automatic rules into the module's table of rows and the tables that it exports.

Usage: compile_automatic_rules.py RULES OUTPUT
"""
from pathlib import Path

from automatic_rules import PREDICATES, SETS, WINDOWS, read_rules
from data_file import run

# By column: the name of its table, and the enum of its ids.
ID_TABLES = {
    "tags_present": ("has_tags", "tag"),
    "tags_absent": ("has_not_tags", "tag"),
    "attributes_present": ("has_atts", "attribute"),
    "attributes_absent": ("has_not_atts", "attribute"),
}
CLAUSE_SCOPES = {"tag_id": "tag::", "attribute_id": "attribute::", "keyword": ""}


def braces(items):
    return "{" + ", ".join(map(str, items)) + "}"


def designated(members):
    return braces(f".{member} = {value}" for member, value in members.items())


def clause(kind, arguments):
    return designated({"kind": f"clause_kind::{kind}",
                       **{member: f"{CLAUSE_SCOPES[member]}{value}" for member, value in arguments.items()}})


# By column: the name of its table, the type of an entry, and how an entry is written.
PRIVATE_TABLES = {
    "keywords_present": ("has_strings", "tree_id", str),
    "keywords_absent": ("has_not_strings", "tree_id", str),
    "tags_absent_too": ("has_not_tags_too", "std::int32_t", lambda name: f"stored(tag::{name})"),
    "keywords_absent_too": ("has_not_strings_too", "tree_id", str),
    "keyword_counts": ("count_strings", "keyword_count_window", lambda entry: braces([entry[0], braces(entry[1])])),
    "extra_clauses": ("clauses", "extra_clause", lambda entry: clause(*entry)),
}


def lists(row, prefix):
    """Yields (column, definition of its table, view of its table)."""
    storage = 'extern "C" [[gnu::visibility("default")]] const' if row.has_tables else "constexpr"
    if row.has_tables or not row.is_open:
        for column, (suffix, enum) in ID_TABLES.items():
            ids = [f"stored({enum}::{name})" for name in row.values[column]]
            table = f"{prefix}_{suffix}"
            yield column, f"{storage} std::int32_t {table}[] = {braces([*ids, 'end_of_table'])};", \
                f"stored_ids({table}).first({len(ids)})"
    if not row.is_open:
        for column, (suffix, entry_type, write) in PRIVATE_TABLES.items():
            if row.values[column]:
                table = f"{prefix}_{suffix}"
                yield column, f"constexpr {entry_type} {table}[] = {braces(map(write, row.values[column]))};", table


def requirement(values, predicate):
    return "is_true" if predicate in values["predicates_true"] else \
        "is_false" if predicate in values["predicates_false"] else "untested"


def record(row, views):
    values = row.values
    if row.is_open:
        return designated({"rule_id": row.rule_id or 0, "is_open": "true"})
    if not row.rule_id:
        members = {"action": "rule_action::set_flag"}
    elif values["hit"] == "detection":
        members = {"rule_id": row.rule_id, "is_detection": "true"}
    else:
        members = {"rule_id": row.rule_id, "min_level": values["min_level"]}
    members.update({column: braces(values[column]) for column in WINDOWS if values.get(column)})
    members["control_chars"] = "control_char_test::" + values["control_chars"]
    members["predicates"] = braces("predicate_requirement::" + requirement(values, name) for name in PREDICATES)
    return designated({**members, **views})


def stretches(rows):
    start = 0
    for rule_set in SETS:
        length = sum(row.rule_set == rule_set for row in rows)
        yield f"std::span(rows).subspan({start}, {length})"
        start += length


def main(rules_path, output):
    rows = read_rules(rules_path)
    tables, records = [], []
    for place, row in enumerate(rows):
        views = {}
        for column, definition, view in lists(row, f"r_{row.rule_id}" if row.rule_id else f"flag_{place}"):
            tables.append(definition)
            views[column] = view
        records.append(f"    {record(row, views)},")
    Path(output).write_text("\n".join([
        "// Generated from the file of automatic rules.",
        '#include "autorules/rule.h"',
        "namespace talmiron {",
        *tables,
        f"constexpr std::array<automatic_rule, {len(rows)}> rows = {{{{", *records, "}};",
        "constinit const std::span<const automatic_rule> automatic_rule_table = rows;",
        "constinit const std::array<std::span<const automatic_rule>, rule_set_count> automatic_rule_sets =",
        f"    {braces(stretches(rows))};",
        "}\n",
    ]))


if __name__ == "__main__":
    run(main)

#!/usr/bin/env python3
"""Writes fuzz/sheep.dict, the libFuzzer dictionary of the data files: every key and
every "type" name used in the shipped assets and scripts, plus JSON's own tokens and
a few numbers at the edges of what the loaders must refuse.

Standard library only; the output is sorted, so every run writes the same bytes.
Usage: python3 tools/make_fuzz_dict.py [PATH]
"""

import glob
import json
import os

from tool_args import output_path

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = ["assets/**/*.json", "tests/e2e/scripts/*.json"]
TOKENS = ["{", "}", "[", "]", ":", ",", "\"", "true", "false", "null", "-", ".", "e", "E",
          "0", "1", "-1", "1e39", "1e309", "-1e309", "1e19", "1e30", "1e-45", "2147483648",
          "4294967296", "9223372036854775808", "\\u0000", "\\ud800", "\\u00ff"]


def walk(value, words):
    if isinstance(value, dict):
        for key, inner in value.items():
            words.add(key)
            if key == "type" and isinstance(inner, str):
                words.add(inner)
            walk(inner, words)
    elif isinstance(value, list):
        for inner in value:
            walk(inner, words)


def quoted(word):
    escaped = word.replace("\\", "\\\\").replace("\"", "\\\"")
    return "\"" + "".join(c if 32 <= ord(c) < 127 else "".join("\\x%02x" % b for b in c.encode()) for c in escaped) + "\""


def main():
    target = output_path(os.path.join(ROOT, "fuzz", "sheep.dict"), "the fuzzers' dictionary")
    words = set()
    for pattern in SOURCES:
        for path in glob.glob(os.path.join(ROOT, pattern), recursive=True):
            with open(path, encoding="utf-8") as f:
                walk(json.load(f), words)
    lines = ["# The keys and type names of Sheep's data files; made by tools/make_fuzz_dict.py."]
    lines += [quoted("\"" + w + "\"") for w in sorted(words)]
    lines += [quoted(t) for t in TOKENS]
    with open(target, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

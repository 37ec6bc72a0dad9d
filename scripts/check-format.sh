#!/bin/bash
# Checks the layout of the sources against .clang-format: the C++ of src/,
# tests/ and bench/ and the pages' scripts (src/site/pages/*.js). Prints the
# places that differ and exits 1; `scripts/check-format.sh --fix` rewrites
# them instead.
set -u
cd "$(dirname "$0")/.."
# Left to their authors' layout: the Turkish grammar's and the small words'
# tables, laid out by hand in rows a reader compares (suffix, shape, example;
# a word and its counterpart), which clang-format would put one to a line.
hand_laid=(
    src/lexicon/morph/TurkishMorphology.cpp
    src/lexicon/morph/TurkishSuffixes.cpp
    src/lexicon/morph/TurkishSuffixes.h
    src/site/gloss/FunctionWords.cpp
    tests/site/TurkishMorphologyTest.cpp
)
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'assets/*.cpp' 'src/site/pages/*.js' |
    grep -v -x -F -f <(printf '%s\n' "${hand_laid[@]}") |
    while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
    exit $?
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "The layout differs from .clang-format in the files above: run scripts/check-format.sh --fix" >&2
    exit 1
fi

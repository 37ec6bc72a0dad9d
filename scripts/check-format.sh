#!/bin/bash
# Checks the layout of the sources against .clang-format: the C++ of src/,
# tests/ and bench/ and the pages' scripts (src/site/pages/*.js). Prints the
# places that differ and exits 1; `scripts/check-format.sh --fix` rewrites
# them instead.
set -u
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'assets/*.cpp' 'src/site/pages/*.js' |
    while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
    exit $?
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "The layout differs from .clang-format in the files above: run scripts/check-format.sh --fix" >&2
    exit 1
fi

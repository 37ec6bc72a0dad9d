#!/bin/bash
# Runs clang-tidy (.clang-tidy) over the C++ sources changed since the last
# commit at which the whole tree was checked (scripts/lint/checked-at), or
# over every source with --all. Needs a configured build folder (the
# compile_commands.json of `build`, or of the folder named by
# WORDMERE_BUILD_DIR) built far enough that the generated moc files exist.
# Prints the findings and exits 1 when there are any.
#
# After `scripts/lint.sh --all` passes, `scripts/lint.sh --all --mark`
# records the commit as the new starting point.
set -u
cd "$(dirname "$0")/.."
build=${WORDMERE_BUILD_DIR:-build}
database=$build/compile_commands.json
if [ ! -f "$database" ]; then
    echo "lint: no $database (configure and build first)" >&2
    exit 2
fi
python3 scripts/lint/make-clang-tidy.py --check || exit 1

all=0 mark=0
for arg in "$@"; do
    case $arg in
        --all) all=1 ;;
        --mark) mark=1 ;;
        *) echo "usage: scripts/lint.sh [--all [--mark]]" >&2; exit 2 ;;
    esac
done

# The translation units the build knows, as paths relative to the tree.
mapfile -t known < <(python3 - "$database" "$PWD" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split("/")[0] in ("src", "tests", "bench", "assets"):
        print(rel)
PY
)

if [ $all = 1 ]; then
    files=("${known[@]}")
else
    base=$(cat scripts/lint/checked-at 2>/dev/null)
    if [ -z "$base" ] || ! git cat-file -e "$base^{commit}" 2>/dev/null; then
        echo "lint: scripts/lint/checked-at names no commit of this clone; checking every source" >&2
        files=("${known[@]}")
    else
        # Changed sources, and the sources beside changed headers.
        mapfile -t changed < <( { git diff --name-only "$base" -- src tests bench assets;
                                  git ls-files --others --exclude-standard -- src tests bench assets; } |
                                sed -E 's/\.h$/.cpp/' | sort -u)
        files=()
        for f in "${changed[@]}"; do
            for k in "${known[@]}"; do
                if [ "$k" = "$f" ]; then files+=("$f"); break; fi
            done
        done
    fi
fi

if [ ${#files[@]} -eq 0 ]; then
    echo "lint: no source changed since the last full check"
    exit 0
fi
echo "lint: clang-tidy over ${#files[@]} source files"
jobs=$(nproc 2>/dev/null || echo 2)
log=$(mktemp)
printf '%s\n' "${files[@]}" |
    xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null >"$log"
status=0
if grep -qE '(warning|error): ' "$log"; then
    grep -A3 -E '(warning|error): ' "$log"
    echo "lint: $(grep -cE '(warning|error): ' "$log") findings (fix them, or record a justified exclusion in scripts/lint/clang-tidy-base.yaml)" >&2
    status=1
elif [ $all = 1 ] && [ $mark = 1 ]; then
    git rev-parse HEAD > scripts/lint/checked-at
    echo "lint: whole tree clean at $(cat scripts/lint/checked-at)"
fi
rm -f "$log"
exit $status

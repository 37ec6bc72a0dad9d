#!/usr/bin/env bash
# Fuzzes every fuzz target (tests/fuzz) with libFuzzer for SECONDS each, one
# after the other, in a clang build with the address and undefined-behaviour
# sanitizers (build-fuzz). Each target starts from its seed corpus in the
# repository; the inputs it finds go to build-fuzz/corpus/NAME and any crash,
# hang or report to build-fuzz/findings/NAME (add such an input to the seed
# corpus once it is fixed).
#
#   bash bench/fuzz/run.sh SECONDS [TARGET...]     e.g. run.sh 600 ini query
#
# An input that takes longer than FUZZ_TIMEOUT seconds (10 by default) counts
# as a hang; on a busy machine raise it, as a starved run stalls any input.
#
# Needs the Debian packages clang and libclang-rt-14-dev (listed in
# scripts/debian-packages.txt). Run it at low priority on a shared machine:
#   nice -n 19 bash bench/fuzz/run.sh 600
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:?usage: run.sh SECONDS [TARGET...]}
shift
targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets < <(ls tests/fuzz/corpus)
fi

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWORDMERE_FUZZ=ON -DWORDMERE_SANITIZE=address,undefined -DWORDMERE_BUILD_BENCH=OFF \
    ${WORDMERE_CMAKE_ARGS:-} >/dev/null
fi
# WORDMERE_FUZZ_BUILD=0 runs the targets as they were last built.
if [ "${WORDMERE_FUZZ_BUILD:-1}" = 1 ]; then
  build_targets=()
  for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
  cmake --build "$build" -j2 --target "${build_targets[@]}"
fi

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  echo "== $t: ${seconds}s"
  # The HTTP reader's head limit is 16 KiB: its inputs may go past it.
  max_len=8192
  [ "$t" = http_request ] && max_len=20000
  start=$(date +%s)
  if "$build/fuzz/fuzz_$t" "$corpus" "tests/fuzz/corpus/$t" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" \
    -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$build/findings/$t.log" 2>&1; then
    echo "   clean after $(($(date +%s) - start))s: $(grep -c . <(ls "$corpus")) inputs in $corpus"
  else
    status=1
    echo "   FOUND after $(($(date +%s) - start))s: see $build/findings/$t.log and $findings/"
    grep -m3 -E 'ERROR|SUMMARY|check failed' "$build/findings/$t.log" || true
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$build/findings/$t.log" | sed 's/^/   /' || true
done
exit "$status"

#!/usr/bin/env bash
# Sets Wordmere up (packages, build) and runs every test. Tests that need a
# real X server run under Xvfb; the others use Qt's offscreen platform.
# Tests labelled "desktop" run on a desktop test bed: Xvfb with the icewm
# window manager and tray (scripts/start-test-desktop.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# CI builds stop on any compiler warning; a developer's build only shows them.
# The option is passed either way, so a build folder set up by CI and reused
# by hand goes back to warnings-only.
if [ "${CI:-}" = true ]; then werror=ON; else werror=OFF; fi
WORDMERE_CMAKE_ARGS="-DWORDMERE_WERROR=$werror ${WORDMERE_CMAKE_ARGS:-}" bash scripts/setup.sh

export QTWEBENGINE_CHROMIUM_FLAGS="--disable-background-networking --disable-component-update --disable-sync"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/wordmere-runtime.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR"

# A sound server with a null sink for the speech tests, when the set-up has one.
if [ -f scripts/start-test-audio.sh ]; then
  # shellcheck source=/dev/null
  source scripts/start-test-audio.sh
fi

status=0

# The code's layout (.clang-format) and static checks (.clang-tidy, over the
# sources changed since the last check of the whole tree): only in a full run.
if [ $# -eq 0 ]; then
  bash scripts/check-format.sh || status=1
  bash scripts/lint.sh || status=1
fi
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
  ctest --test-dir build --output-on-failure --timeout 600 -j "${WORDMERE_TEST_JOBS:-2}" -LE desktop "$@" || status=$?

# The tests that need no web engine once more, built with the address and
# undefined-behaviour sanitizers (build-asan): any report fails the run.
# WORDMERE_SANITIZER_RUN=0 leaves them out.
if [ "${WORDMERE_SANITIZER_RUN:-1}" = 1 ] && [ $# -eq 0 ]; then
  sanitized=(
    core_ini_store_test core_ini_concurrency_test core_ini_kill_test core_bad_settings_files_test
    core_settings_test ui_text_helpers_test
    lexicon_dictd_test lexicon_dsl_test fuzz_dsl lexicon_stardict_test fuzz_stardict site_pages_test site_broken_dictionaries_test site_http_test site_type_stems_test
    speech_engine_test hotkeys_flow_test hotkeys_input_engine_test hotkeys_key_names_test
    platform_evdev_devices_test platform_evdev_keymap_test platform_evdev_helper_test
    controls_button_test controls_bars_test controls_frame_test
    platform_session_report_test platform_data_control_clipboard_test
    fuzz_ini fuzz_urlencode fuzz_dictd_index fuzz_dictd_data fuzz_entry_html fuzz_speech_markup fuzz_query
    fuzz_http_request fuzz_turkish_morphology site_turkish_morphology_test site_heavy_work_test site_news_work_test
  )
  tests_regex="^($(IFS='|'; echo "${sanitized[*]}"))(_replay)?\$"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DWORDMERE_SANITIZE=address,undefined -DWORDMERE_BUILD_BENCH=OFF -DWORDMERE_WERROR=$werror >/dev/null
  cmake --build build-asan -j "$(nproc 2>/dev/null || echo 2)" --target "${sanitized[@]}" || status=1
  ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
    ctest --test-dir build-asan --output-on-failure --timeout 900 -j "${WORDMERE_TEST_JOBS:-2}" -R "$tests_regex" \
    || status=$?
fi

# The desktop tests drive one shared desktop (its pointer, keyboard and
# focus), so they run one at a time.
(
  # shellcheck source=/dev/null
  source scripts/start-test-desktop.sh
  wm_start_test_desktop || exit 1
  ctest --test-dir build --output-on-failure --timeout 600 -j 1 -L desktop "$@" || exit 1
  # The Debian package, built from this build and run from a read-only
  # extracted copy (only in a full run: test filters leave it out).
  if [ $# -eq 0 ]; then
    bash tests/package/check-package.sh
  fi
) || status=$?
exit "$status"

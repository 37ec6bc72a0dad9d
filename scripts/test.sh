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
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --test-dir build --output-on-failure --timeout 600 -j "${WORDMERE_TEST_JOBS:-2}" -LE desktop "$@" || status=$?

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

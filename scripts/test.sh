#!/usr/bin/env bash
# Sets Wordmere up (packages, build) and runs every test. Tests that need a
# real X server run under Xvfb; the others use Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QTWEBENGINE_CHROMIUM_FLAGS="--disable-background-networking --disable-component-update --disable-sync"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/wordmere-runtime.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR"

# A sound server with a null sink for the speech tests, when the set-up has one.
if [ -f scripts/start-test-audio.sh ]; then
  # shellcheck source=/dev/null
  source scripts/start-test-audio.sh
fi

xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --test-dir build --output-on-failure --timeout 600 -j "${WORDMERE_TEST_JOBS:-2}" "$@"

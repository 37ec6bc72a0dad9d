#!/usr/bin/env bash
# Sets Wordmere up (packages, build) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec build/bin/wordmere "$@"

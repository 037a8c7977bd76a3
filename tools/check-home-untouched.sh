#!/usr/bin/env bash
# Runs the tests that print (a print with no printer writes a PDF into the
# documents folder, by default under the home folder), the walk over every
# menu item among them, with HOME at an empty folder, and fails if anything
# appears there: every test program must give itself a home of its own.
# Expects a built tree (tools/build.sh).
# Usage: tools/check-home-untouched.sh [ctest -R pattern, default Print|MenuWiring]
set -euo pipefail
cd "$(dirname "$0")/.."
home=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$home" "$log"' EXIT
if ! HOME=$home QT_QPA_PLATFORM=offscreen ctest --test-dir "${VELMO_BUILD_DIR:-build}" \
    -R "${1:-Print|MenuWiring}" --no-tests=error --output-on-failure --parallel "$(nproc)" >"$log" 2>&1; then
  cat "$log"
  echo "check-home-untouched: the tests run failed" >&2
  exit 1
fi
if [[ -n "$(ls -A "$home")" ]]; then
  echo "check-home-untouched: tests wrote into the home folder of whoever runs them:" >&2
  (cd "$home" && find . -mindepth 1 | sort) >&2
  exit 1
fi
echo "check-home-untouched: $(sed -n 's/.*out of \([0-9]*\)$/\1 tests/p' "$log") run, nothing written into HOME"

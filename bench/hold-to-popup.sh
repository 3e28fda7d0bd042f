#!/usr/bin/env bash
# The time from the hold firing to the popup being on screen, on the GTK test application in a
# private virtual desktop (median of 20 rounds; TRALUNE_BENCH_ROUNDS changes the count), and
# the AT-SPI calls of one capture. Needs a build with the tests: `make build` first.
# Usage: bench/hold-to-popup.sh [BUILD-DIR]
set -euo pipefail
build=${1:-build}
tests="$build/tests/e2e/e2e_tests"
[ -x "$tests" ] || { echo "hold-to-popup: $tests not found; build first (make build)" >&2; exit 1; }
"$tests" --gtest_also_run_disabled_tests --gtest_filter='HoldToPopup.DISABLED_Measure' \
    >"$build/hold-to-popup.log" 2>&1 || { cat "$build/hold-to-popup.log"; exit 1; }
grep '^hold-to-popup:' "$build/hold-to-popup.log"
if grep -q '\[  SKIPPED \]' "$build/hold-to-popup.log"; then
    grep -A1 'Skipped' "$build/hold-to-popup.log" >&2 || true
    exit 77
fi

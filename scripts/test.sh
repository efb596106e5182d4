#!/usr/bin/env bash
# Installs what is missing, builds the release, clang and fuzz presets, and runs every test.
# Without a display, the tests run under a virtual X server so the window tests can open theirs.
# Exits non-zero on any failure; the last lines are CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
jobs="${DIRTLINE_JOBS:-$(nproc)}"
# The game and the runner must also compile, warnings clean, with clang; tests and benchmarks
# are left to the release build so this stays short. It runs before the tests, so that CTest's
# summary stays last.
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs" >/dev/null  # progress off; warnings and errors still show
# The fuzzers too, for the tests labelled fuzz: a short run of each over its seeds.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" >/dev/null
export DIRTLINE_FUZZ_REQUIRED=1
ctest=(ctest --preset release -j "$jobs" --output-on-failure --no-label-summary --timeout 600)
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "${ctest[@]}"
fi
exec "${ctest[@]}"

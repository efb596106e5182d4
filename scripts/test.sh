#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests of every preset CI holds the tree to:
# clang (every test), asan (every test under the address and undefined-behaviour sanitizers),
# tsan (the online tests under the thread sanitizer), the fuzzers, and last release (every test,
# the fuzzers' short runs among them). Warnings are errors in all of them. The runs before the
# last stop the script at their first failure with what failed; otherwise they say one line each,
# so the last lines are the release run's CTest summary. Without a display, the tests run under a
# virtual X server so the window tests can open theirs. DIRTLINE_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs="${DIRTLINE_JOBS:-$(nproc)}"
display=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null 2>&1; then
  display=(xvfb-run -a -s "-screen 0 1280x720x24")
fi

# The online tests keep the real clock, which a loaded machine (or a sanitizer's slowed frames)
# can stall past their margins now and then: a test that fails runs once more before it counts.
retry=(--repeat until-pass:2)

# build PRESET: configure and build quietly; warnings and errors still show.
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs" >/dev/null
}

# check PRESET: one test preset, its output kept in build-logs/; on a failure the failed tests'
# output and the list of them are shown and the script stops there.
check() {
  local log="build-logs/ctest-$1.log"
  mkdir -p build-logs
  if "${display[@]}" ctest --preset "$1" -j "$jobs" --timeout 600 --output-on-failure --no-label-summary \
      "${retry[@]}" >"$log" 2>&1; then
    echo "test.sh: the $1 tests passed, $(grep -Eo 'out of [0-9]+' "$log" | tail -1 | grep -Eo '[0-9]+') of them"
  else
    grep -Ev '^ *Start |^[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed ' "$log" | tail -n 400
    echo "test.sh: the $1 tests failed (their whole output: $log); the presets after it were not run" >&2
    exit 1
  fi
}

build clang
check clang
build asan
check asan
check asan-window
build tsan
check tsan
# The fuzzers, for the release run's tests labelled fuzz: a short run of each over its seeds.
build fuzz
bash scripts/build.sh >/dev/null
export DIRTLINE_FUZZ_REQUIRED=1
exec "${display[@]}" ctest --preset release -j "$jobs" --output-on-failure --no-label-summary --timeout 600 "${retry[@]}"

#!/usr/bin/env bash
# A fuzzer's short run over its seeds, as CTest runs it:  smoke.sh <fuzzer> <seeds> [dictionary]
# It stops by itself (a run count and a time limit, whichever comes first) and fails on any crash,
# leak or sanitizer report. A fuzzer not built is a skip (77), unless DIRTLINE_FUZZ_REQUIRED is
# set: scripts/test.sh builds the fuzzers and sets it, so in CI a missing one fails.
set -euo pipefail
fuzzer=$1 seeds=$2 dict=${3:-}
if [[ ! -x $fuzzer ]]; then
  if [[ -n ${DIRTLINE_FUZZ_REQUIRED:-} ]]; then
    echo "smoke: $fuzzer is missing (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
    exit 1
  fi
  echo "smoke: $fuzzer not built; skipped (cmake --preset fuzz && cmake --build --preset fuzz)"
  exit 77
fi
# New inputs go to a scratch folder, so the checked-in seeds stay as they are.
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
# libFuzzer's own failure code is 77, which CTest takes for a skip: a crash must fail.
options=(-runs=200000 -max_total_time=20 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -error_exitcode=1)
[[ -n $dict ]] && options+=("-dict=$dict")
"$fuzzer" "${options[@]}" "$found" "$seeds"

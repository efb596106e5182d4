#!/usr/bin/env bash
# Installs what is missing, builds the fuzz preset into build-fuzz/ and fuzzes the room server's
# message decoder:
#   scripts/fuzz.sh [N | Ns] [libFuzzer options...]
# N runs that many inputs, Ns runs for N seconds (default 60s). The inputs found are kept in
# build-fuzz/corpus/server_decoder and grow run after run; the checked-in seeds are read, never
# written. Crash, leak and timeout inputs land in build-fuzz/ (crash-*, leak-*, timeout-*).
# Options go to the fuzzer, e.g. -jobs=4 -workers=4 for four processes (-runs is then per job).
# DIRTLINE_JOBS caps the parallel build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

limit=${1:-60s}
[[ $# -gt 0 ]] && shift
if [[ ! $limit =~ ^[0-9]+s?$ ]]; then
  echo "fuzz: '$limit' is neither a run count (N) nor seconds (Ns)" >&2
  exit 2
fi
if [[ $limit == *s ]]; then limit=(-max_total_time="${limit%s}"); else limit=(-runs="$limit"); fi

bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${DIRTLINE_JOBS:-$(nproc)}"

corpus=build-fuzz/corpus/server_decoder
mkdir -p "$corpus"
cd build-fuzz
exec bin/server_decoder_fuzz "${limit[@]}" -timeout=10 -dict=../fuzz/server_decoder.dict -print_final_stats=1 \
  "$@" "../$corpus" ../fuzz/corpus/server_decoder

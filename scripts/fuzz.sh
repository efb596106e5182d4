#!/usr/bin/env bash
# Installs what is missing, builds the fuzz preset into build-fuzz/ and runs one fuzzer:
#   scripts/fuzz.sh [server_decoder | client_decoder | recording_decoder] [N | Ns] [libFuzzer options...]
# server_decoder (the default) feeds the room server what a client could send it;
# client_decoder feeds the room client what a server could send it; recording_decoder feeds the
# ride recording's reader a file (no dictionary). N runs that many inputs (the
# replay of the inputs kept counts too), Ns runs for N seconds (default 60s). The inputs found are kept in build-fuzz/corpus/<fuzzer> and
# grow run after run; the checked-in seeds (fuzz/corpus/<fuzzer>) are read, never written. Crash,
# leak and timeout inputs land in build-fuzz/ (crash-*, leak-*, timeout-*). Options go to the
# fuzzer, e.g. -jobs=4 -workers=4 for four processes (-runs then counts per job).
# DIRTLINE_JOBS caps the parallel build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

fuzzer=server_decoder
if [[ ${1:-} == server_decoder || ${1:-} == client_decoder || ${1:-} == recording_decoder ]]; then
  fuzzer=$1
  shift
fi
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

mkdir -p "build-fuzz/corpus/$fuzzer"
cd build-fuzz
dict=(-dict=../fuzz/wire.dict)
[[ $fuzzer == recording_decoder ]] && dict=()
exec "bin/${fuzzer}_fuzz" "${limit[@]}" -timeout=10 "${dict[@]}" -print_final_stats=1 \
  "$@" "corpus/$fuzzer" "../fuzz/corpus/$fuzzer"

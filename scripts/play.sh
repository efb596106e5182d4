#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Until the game itself is built, it runs
# the headless runner on a short flat-ground ride instead. Arguments go to whichever runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
if [[ -x build/bin/dirtline ]]; then
  exec build/bin/dirtline "$@"
fi
if [[ -x build/bin/dirtline-run ]]; then
  echo "play: the game is not built yet; running the headless runner instead" >&2
  if [[ $# -eq 0 ]]; then
    set -- --set numbie=SMX --flat-ground --seconds 10 --input "0.5:press forward" --every 30
  fi
  exec build/bin/dirtline-run "$@"
fi
echo "play: neither the game (build/bin/dirtline) nor the headless runner (build/bin/dirtline-run) is built yet" >&2
exit 1

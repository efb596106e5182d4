#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in its menu. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
exec build/bin/dirtline "$@"

#!/usr/bin/env bash
# Installs what is missing, then configures and builds the release preset into build/.
# DIRTLINE_JOBS caps the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${DIRTLINE_JOBS:-$(nproc)}"

#!/usr/bin/env bash
# Installs the Debian 12 packages Dirtline needs to build, test and run. Says nothing when they
# are all there already, so the other scripts can call it every time.
set -euo pipefail

packages=(
  build-essential clang cmake pkg-config git
  libclang-rt-dev  # clang's sanitizer and libFuzzer runtimes, for the fuzz preset
  libbullet-dev libsdl2-dev libimgui-dev libenet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libgl1-mesa-dev libgl1-mesa-dri libepoxy-dev libpng-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  redis-server libhiredis-dev  # the room servers' fleet directory, and its tests
  libzstd-dev  # the ride recordings' compression
)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: this script needs Debian's dpkg-query and apt-get; install these packages by hand:" >&2
  echo "  ${packages[*]}" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)" != installed ]]; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing ${missing[*]}; run this script as root or install sudo" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" </dev/null

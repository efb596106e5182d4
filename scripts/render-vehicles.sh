#!/usr/bin/env bash
# Renders every vehicle kind that has a look, standing on the look preview's floor (with its rider
# where the kind has a template), into a folder, and puts them side by side in docs/vehicles.png.
#
#   scripts/render-vehicles.sh [FOLDER]     (default build/vehicles)
#
# Needs a built tree (scripts/build.sh), and xvfb-run when there is no display. The montage uses
# ImageMagick's montage when installed; without it the pictures stay in FOLDER only.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/vehicles}
mkdir -p "$out" docs
kinds=("SMX" "TRAIL" "STUNT" "SCOOTER" "QUAD" "PIT BIKE" "SPORT" "BRAZIL" "DAX" "E-BIKE" "SM"
       "MXE-01" "MXE-02" "MXE-03" "MXE-04" "MXE-05" "MXE-06" "KART")

run=()
if [[ -z "${DISPLAY:-}" ]]; then run=(xvfb-run -a -s "-screen 0 1280x720x24"); fi

pictures=()
for kind in "${kinds[@]}"; do
    file="$out/$(echo "$kind" | tr 'A-Z ' 'a-z-').png"
    "${run[@]}" build/bin/dirtline --scene LookPreview --set "numbie=$kind" --width 960 --height 640 \
        --screenshot "$file" --frames 60 >/dev/null 2>&1
    echo "$kind: $file"
    pictures+=(-label "$kind" "$file")
done

if command -v montage >/dev/null && montage -version >/dev/null 2>&1; then
    montage "${pictures[@]}" -tile 6x3 -geometry 320x213+4+4 -pointsize 18 -background '#20242a' -fill white \
        "$out/all.png"
    # A 256-colour picture, dithered, keeps the repository small.
    convert "$out/all.png" -dither FloydSteinberg -colors 256 PNG8:docs/vehicles.png
    echo "montage: docs/vehicles.png"
else
    echo "no ImageMagick montage: the pictures are in $out" >&2
fi

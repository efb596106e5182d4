#!/usr/bin/env bash
# Pictures the rider close up, as the game draws it: standing in the garage's rider tab (blue
# helmet, black gloves) and seated on the SMX in the look preview, side by side in docs/rider.png.
#
#   scripts/render-rider.sh [FOLDER]     (default build/rider)
#
# Needs a built tree (scripts/build.sh), xvfb-run when there is no display, and ImageMagick for
# the crops and the montage.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/rider}
mkdir -p "$out" docs
run=()
if [[ -z "${DISPLAY:-}" ]]; then run=(xvfb-run -a -s "-screen 0 2560x1440x24"); fi

"${run[@]}" build/bin/dirtline --scene Menu --set numbie=SMX --set hnumcol=1 --set glovnum=1 \
    --input "0:press garage" --input "0.5:press ridertab" --width 2560 --height 1440 \
    --screenshot "$out/standing-full.png" --frames 150 >/dev/null 2>&1
"${run[@]}" build/bin/dirtline --scene LookPreview --set numbie=SMX --set glovnum=1 --width 2400 --height 1600 \
    --screenshot "$out/seated-full.png" --frames 60 >/dev/null 2>&1

# The rider's part of each picture, at the same height.
convert "$out/standing-full.png" -crop 640x920+1400+60 +repage -resize x640 "$out/standing.png"
convert "$out/seated-full.png" -crop 1000x850+850+30 +repage -resize x640 "$out/seated.png"
montage "$out/standing.png" "$out/seated.png" -tile 2x1 -geometry +4+4 -background '#20242a' "$out/rider.png"
# A 256-colour picture, dithered, keeps the repository small.
convert "$out/rider.png" -dither FloydSteinberg -colors 256 PNG8:docs/rider.png
echo "docs/rider.png"

#!/usr/bin/env bash
# Two game windows meet in room "r1" of a room server on a loopback port the system picks: the
# first creates the room, the second joins it by name, each opens the chat and sends one line,
# and each takes a picture of its ride once both are in the room:
#
#   scripts/online-screenshots.sh [FOLDER]     (default docs: online-a.png and online-b.png)
#
# Needs a built tree (scripts/build.sh). Without a display it runs itself under one virtual X
# server (xvfb-run), which both windows share. Every program it starts is stopped when it ends,
# however it ends; the players' profiles and logs live in a temporary folder that goes with it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

out=${1:-docs}
# The pictures: at 11 s of each ride. Both windows start together and take them at the same
# frame; each rides on a while after its picture, so a window that draws slower still finds
# the other in the room when it takes its own.
picture=660
frames=1020
limit=300           # seconds any one program may take at most (software drawing is slow)
for program in build/bin/dirtline build/bin/dirtline-rooms; do
    [[ -x $program ]] || { echo "no $program: build first (scripts/build.sh)" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
pids=()
stop() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

# The server listens on 127.0.0.1 only (its default host).
timeout "$limit" build/bin/dirtline-rooms --port 0 >"$work/port" 2>"$work/rooms.log" &
pids+=($!)
for _ in $(seq 50); do
    [[ -s $work/port ]] && break
    sleep 0.1
done
port=$(head -n 1 "$work/port")
[[ $port =~ ^[0-9]+$ ]] || { echo "the room server printed no port" >&2; cat "$work/rooms.log" >&2; exit 1; }

# One player: a window of its own with its own profile, straight into the connection scene with
# online mode and map 1 chosen. Times are seconds of the ride; while connected the game holds
# each frame to 1/60 s of real time at least.
declare -A players
player() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    timeout "$limit" build/bin/dirtline --server "127.0.0.1:$port" --scene Loading --set modo=1 --set mapacode=1 \
        --profile "$work/$name/profile.db" --width 960 --height 540 --frames "$frames" --screenshot-at "$picture" \
        --screenshot "$work/online-$name.png" "$@" >"$work/$name/out.txt" 2>&1 &
    pids+=($!)
    players[$name]=$!
}
# Seeds of their own, so the two spawn apart: Ana at about (7.5, -7.8) facing up the beach, Ben
# at (-1.7, 8) ahead of her; Ben rides a right-hand turn and stops about 5 m in front of her,
# facing her, so each has the other in view. The joiner asks 0.5 s after the creator, ample on
# loopback, and little enough that the two
# rides keep nearly in step where drawing is slower than 60 frames a second.
player a --seed 8 --set numbie=SMX --set numcol=2 --set username=Ana --set naco=3 \
    --input "2:type joinInput r1" --input "2.2:press create" \
    --input "3.5:press openboton" --input "4:type chatinput hello from Ana" --input "4.1:press send"
player b --seed 1 --set numbie=QUAD --set quanum=4 --set username=Ben --set naco=4 \
    --input "2.5:type joinInput r1" --input "2.7:press join" \
    --input "3.5:press openboton" --input "4.5:type chatinput hi Ana, Ben here" --input "4.6:press send" \
    --input "5:press forward" --input "5:press right" --input "8.2:release forward" \
    --input "9:release right" --input "9:press backward" --input "10:release backward"

# Whichever window ends first: a failure ends the run at once, and the trap stops the rest.
failed() {
    local name=$1 code=$2
    ((code == 124)) && echo "player $name did not finish within $limit s:" >&2 || echo "player $name failed (status $code):" >&2
    tail -n 20 "$work/$name/out.txt" >&2
    exit 1
}
code=0
wait -n -p pid "${players[a]}" "${players[b]}" || code=$?
first=a second=b
[[ $pid == "${players[b]}" ]] && first=b second=a
((code == 0)) || failed "$first" "$code"
firstEnded=$SECONDS
code=0
wait "${players[$second]}" || code=$?
((code == 0)) || failed "$second" "$code"
apart=$((SECONDS - firstEnded))
entered=$(grep -c 'Entered room "r1"' "$work/rooms.log" || true)
if ((entered < 2)); then
    echo "only $entered of the two players entered room r1:" >&2
    cat "$work/rooms.log" >&2
    exit 1
fi
# A window that ends before the other took its picture leaves that picture without its vehicle.
if ((apart > 20)); then
    echo "warning: the windows ended $apart s apart (slow drawing): the picture of $second may miss a vehicle" >&2
fi
# Only now, so pictures of a run that failed never replace good ones.
mv "$work/online-a.png" "$work/online-b.png" "$out/"
echo "$out/online-a.png $out/online-b.png"

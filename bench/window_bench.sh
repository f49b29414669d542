#!/usr/bin/env bash
# Compares the game's window with a bare SDL2 + OpenGL program that only clears
# and swaps (empty_gl_program), in the same run, at the same size, under the same
# driver. Prints start-up to the first frame, CPU time per frame and peak memory.
#
#   bench/window_bench.sh [BUILD_DIR] [--offscreen] [--runs N] [--frames N]
#
# Default driver: a fresh Xvfb (xvfb-run). --offscreen uses SDL's offscreen
# driver (EGL, no X at all).
set -euo pipefail

build="build"
driver="xvfb"
runs=5
frames=600
while [ $# -gt 0 ]; do
  case "$1" in
    --offscreen) driver="offscreen" ;;
    --runs) runs="$2"; shift ;;
    --frames) frames="$2"; shift ;;
    --inner) driver="inner" ;;
    *) build="$1" ;;
  esac
  shift
done

game="$build/src/app/huedrop"
empty="$build/bench/empty_gl_program"
for f in "$game" "$empty"; do
  [ -x "$f" ] || { echo "window_bench: $f is missing; build it first" >&2; exit 2; }
done

if [ "$driver" = "xvfb" ]; then
  command -v xvfb-run > /dev/null || { echo "window_bench: xvfb-run is not installed (try --offscreen)" >&2; exit 2; }
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$build" --inner --runs "$runs" --frames "$frames"
fi
[ "$driver" = "offscreen" ] && export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One run: prints "wall user sys maxrss_kb".
measure() {
  /usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$@" > /dev/null 2> "$scratch/err" || {
    echo "window_bench: failed: $*" >&2; cat "$scratch/err" >&2; exit 1; }
  cat "$scratch/time"
}
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Median of a column over runs of a command.
sample() {
  local column="$1"; shift
  for _ in $(seq "$runs"); do
    rm -f "$scratch/prefs"
    measure "$@" | awk -v c="$column" '{ print $c }'
  done | median
}

game_menu=("$game" --prefs "$scratch/prefs" --size 540x960)
game_play=("$game" --prefs "$scratch/prefs" --size 540x960 --level 0010 --bot)

label="$driver"; [ "$driver" = "inner" ] && label="Xvfb"
echo "driver: $label, 540x960, median of $runs runs"
empty_start=$(sample 1 "$empty" --frames 1)
game_start=$(sample 1 "${game_menu[@]}" --frames 1)

cpu() { awk '{ print $2 + $3 }'; }
empty_one=$(measure "$empty" --frames 1 | cpu)
empty_many_line=$(measure "$empty" --frames "$frames")
empty_many=$(echo "$empty_many_line" | cpu)
empty_rss=$(echo "$empty_many_line" | awk '{ print $4 }')
rm -f "$scratch/prefs"
game_one=$(measure "${game_play[@]}" --frames 1 | cpu)
rm -f "$scratch/prefs"
game_many_line=$(measure "${game_play[@]}" --frames "$frames")
game_many=$(echo "$game_many_line" | cpu)
game_rss=$(echo "$game_many_line" | awk '{ print $4 }')
rm -f "$scratch/prefs"
menu_many_line=$(measure "${game_menu[@]}" --frames "$frames")
menu_rss=$(echo "$menu_many_line" | awk '{ print $4 }')
menu_many=$(echo "$menu_many_line" | cpu)

awk -v es="$empty_start" -v gs="$game_start" -v e1="$empty_one" -v en="$empty_many" -v g1="$game_one" -v gn="$game_many" \
    -v mn="$menu_many" -v n="$frames" -v er="$empty_rss" -v gr="$game_rss" -v mr="$menu_rss" 'BEGIN {
  ef = (en - e1) / (n - 1) * 1000; gf = (gn - g1) / (n - 1) * 1000; mf = (mn - g1) / (n - 1) * 1000
  printf "start-up to first frame   empty %7.3f s   game (menu) %7.3f s   ratio %.2f (limit 2)\n", es, gs, gs / es
  printf "CPU per frame             empty %7.3f ms  game (play) %7.3f ms  ratio %.2f (limit 1.5)   menu %.3f ms\n", ef, gf, gf / ef, mf
  printf "peak memory               empty %7.1f MB  game (play) %7.1f MB  limit %.1f MB            menu %.1f MB\n", er / 1024, gr / 1024, er * 1.5 / 1024 + 30, mr / 1024
}'

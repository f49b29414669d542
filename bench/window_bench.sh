#!/usr/bin/env bash
# Compares the game's window with a bare SDL2 + OpenGL program that only clears
# and swaps (empty_gl_program), in the same run, at the same size, under the same
# driver, with Mesa's llvmpipe given the same number of threads for both: first
# its default, then 2 (what a two-core machine gets). Prints, each the median of
# the runs:
#   start-up to the first frame (ms, from the start of the program to the return
#     of its first buffer swap, or of the first picture put on the X server by a
#     window that shows only the changed parts of its frames and never swaps,
#     clocked by bench/frame_clock.so from outside; one start varies by several
#     ms with the machine, so each run starts both programs --starts times more,
#     by turns, and the figure is the median of all those starts),
#   CPU per frame of play and of the menu (an N-frame run less a one-frame run
#     of the same kind, over N - 1 frames),
#   the main thread's and the rasteriser threads' (Mesa's llvmpipe-N) shares of
#     that CPU per frame, alike (bench/frame_clock.so takes each thread's time
#     as the GL context goes),
#   frames of play longer than 20 ms (of N),
#   peak memory (maximum resident set),
#   a paused game's share of a core: a run paused from 0.5 s on that stops after
#     32 s of real time less one that stops after 2 s, over the difference of
#     their wall times (an unchanged paused frame waits for input, so frames are
#     no clock here; and time(1) gives CPU in hundredths of a second, which over
#     less than half a minute cannot tell 0.8 % from 1 %). Beside it the empty
#     program standing still with a sound device playing silence, 1,920 frames
#     less 120 alike: what reading events, waiting out each frame at 60 a second
#     and feeding the sound cost alone.
#
#   bench/window_bench.sh [BUILD_DIR] [--offscreen] [--runs N] [--frames N] [--starts N] [--threads LIST]
#                         [--size WxH] [--play-only]
#
# Default driver: a fresh Xvfb (xvfb-run). --offscreen uses SDL's offscreen
# driver (EGL, no X at all). --threads: the llvmpipe thread counts to measure,
# "default" for Mesa's own choice, "unset" for LP_NUM_THREADS left unset (the
# game then picks its own count; the empty program gets Mesa's) (default:
# "default 2"). --size: the window's size (default 540x960). --play-only: only
# CPU per frame of play against the empty program and its threads' shares (no
# start-up, menu, pause or memory figures), for comparing thread counts quickly.
set -euo pipefail

build="build"
driver="xvfb"
runs=3
frames=600
starts=5
threads="default 2"
size="540x960"
playonly=0
while [ $# -gt 0 ]; do
  case "$1" in
    --offscreen) driver="offscreen" ;;
    --runs) runs="$2"; shift ;;
    --frames) frames="$2"; shift ;;
    --starts) starts="$2"; shift ;;
    --threads) threads="$2"; shift ;;
    --size) size="$2"; shift ;;
    --play-only) playonly=1 ;;
    --inner) driver="inner" ;;
    *) build="$1" ;;
  esac
  shift
done
[[ "$runs" =~ ^[0-9]+$ && "$runs" -ge 1 ]] || { echo "window_bench: --runs wants a count, not $runs" >&2; exit 2; }
[[ "$frames" =~ ^[0-9]+$ && "$frames" -ge 2 ]] || { echo "window_bench: --frames wants at least 2, not $frames" >&2; exit 2; }
[[ "$starts" =~ ^[0-9]+$ ]] || { echo "window_bench: --starts wants a count, not $starts" >&2; exit 2; }
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "window_bench: --size wants WxH, not $size" >&2; exit 2; }

game="$build/src/app/huedrop"
empty="$build/bench/empty_gl_program"
clock="$build/bench/frame_clock.so"
for f in "$game" "$empty" "$clock"; do
  [ -e "$f" ] || { echo "window_bench: $f is missing; build it first" >&2; exit 2; }
done
clock=$(realpath "$clock")

if [ "$driver" = "xvfb" ]; then
  command -v xvfb-run > /dev/null || { echo "window_bench: xvfb-run is not installed (try --offscreen)" >&2; exit 2; }
  extra=(); [ "$playonly" = 1 ] && extra=(--play-only)
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$build" --inner --runs "$runs" --frames "$frames" --starts "$starts" \
    --threads "$threads" --size "$size" "${extra[@]}"
fi
[ "$driver" = "offscreen" ] && export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '0.5 back\n' > "$scratch/pause.script"

# One run of a program: prints "cpu_s maxrss_kb first_frame_ms late_frames wall_s main_cpu_s raster_cpu_s".
measure() {
  rm -f "$scratch/prefs" "$scratch/clock"
  FRAME_CLOCK_T0=$EPOCHREALTIME FRAME_CLOCK_OUT="$scratch/clock" LD_PRELOAD="$clock" \
    /usr/bin/time -f "%U %S %M %e" -o "$scratch/time" "$@" > /dev/null 2> "$scratch/err" || {
    echo "window_bench: failed: $*" >&2; cat "$scratch/err" >&2; exit 1; }
  [ -s "$scratch/clock" ] || { echo "window_bench: no frame clock from $*" >&2; exit 1; }
  read -r user sys rss wall < "$scratch/time"
  read -r first _ late _ _ main raster < "$scratch/clock"
  echo "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') $rss $first $late $wall ${main:--1} ${raster:--1}"
}
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
field() { awk -v c="$1" '{ print $c }' <<< "$2"; }

menu=("$game" --prefs "$scratch/prefs" --size "$size")
play=("$game" --prefs "$scratch/prefs" --size "$size" --level 0010 --bot)
paused=("$game" --prefs "$scratch/prefs" --size "$size" --level 0010 --script "$scratch/pause.script")
emptyGl=("$empty" --size "$size")

label="$driver"; [ "$driver" = "inner" ] && label="Xvfb"
echo "driver: $label, $size, $frames frames, median of $runs runs ($((runs * (starts + 1))) starts), $(nproc) cores"
for t in $threads; do
  if [ "$t" = "default" ]; then export LP_NUM_THREADS="$(nproc)"; shown="default ($(nproc))"
  elif [ "$t" = "unset" ]; then unset LP_NUM_THREADS; shown="unset (the game's own choice)"
  else export LP_NUM_THREADS="$t"; shown="$t"; fi
  : > "$scratch/rows"
  : > "$scratch/starts"
  # The programs take turns within a run, so a busier moment of the machine falls on both.
  for _ in $(seq "$runs"); do
    e1=$(measure "${emptyGl[@]}" --frames 1); en=$(measure "${emptyGl[@]}" --frames "$frames")
    p1=$(measure "${play[@]}" --frames 1); pn=$(measure "${play[@]}" --frames "$frames")
    if [ "$playonly" = 1 ]; then
      m1=$p1 mn=$pn q1=$p1 qn=$pn s1=$e1 sn=$en
    else
      m1=$(measure "${menu[@]}" --frames 1); mn=$(measure "${menu[@]}" --frames "$frames")
      q1=$(measure "${paused[@]}" --seconds 2); qn=$(measure "${paused[@]}" --seconds 32)
      s1=$(measure "${emptyGl[@]}" --still --sound --frames 120); sn=$(measure "${emptyGl[@]}" --still --sound --frames 1920)
      echo "$(field 3 "$e1") $(field 3 "$m1")" >> "$scratch/starts"
      for _ in $(seq "$starts"); do
        echo "$(field 3 "$(measure "${emptyGl[@]}" --frames 1)") $(field 3 "$(measure "${menu[@]}" --frames 1)")" >> "$scratch/starts"
      done
    fi
    awk -v n="$frames" -v e1="$(field 1 "$e1")" -v en="$(field 1 "$en")" -v m1="$(field 1 "$m1")" -v mn="$(field 1 "$mn")" \
        -v p1="$(field 1 "$p1")" -v pn="$(field 1 "$pn")" -v q1="$(field 1 "$q1")" -v qn="$(field 1 "$qn")" \
        -v s1="$(field 1 "$s1")" -v sn="$(field 1 "$sn")" -v qw="$(field 5 "$qn") $(field 5 "$q1")" \
        -v sw="$(field 5 "$sn") $(field 5 "$s1")" \
        -v es="$(field 3 "$e1")" -v gs="$(field 3 "$m1")" -v el="$(field 4 "$en")" -v pl="$(field 4 "$pn")" \
        -v er="$(field 2 "$en")" -v pr="$(field 2 "$pn")" -v mr="$(field 2 "$mn")" \
        -v em="$(field 6 "$en") $(field 6 "$e1")" -v pm="$(field 6 "$pn") $(field 6 "$p1")" \
        -v ez="$(field 7 "$en") $(field 7 "$e1")" -v pz="$(field 7 "$pn") $(field 7 "$p1")" '
    function span(pair,  w) { split(pair, w, " "); return w[1] - w[2] }
    function share(pair,  w) { split(pair, w, " "); return (w[1] < 0 || w[2] < 0) ? -1 : (w[1] - w[2]) / (n - 1) * 1000 }
    BEGIN {
      print (en - e1) / (n - 1) * 1000, (pn - p1) / (n - 1) * 1000, (mn - m1) / (n - 1) * 1000, es, gs, el, pl,
            er / 1024, pr / 1024, mr / 1024, (span(qw) > 0 ? (qn - q1) / span(qw) * 100 : 0),
            (span(sw) > 0 ? (sn - s1) / span(sw) * 100 : 0), share(em), share(pm), share(ez), share(pz)
    }' >> "$scratch/rows"
  done
  col() { awk -v c="$1" '{ print $c }' "$scratch/rows" | median; }
  es=$(awk '{ print $1 }' "$scratch/starts" | median) gs=$(awk '{ print $2 }' "$scratch/starts" | median)
  ef=$(col 1) pf=$(col 2) mf=$(col 3) el=$(col 6) pl=$(col 7) er=$(col 8) pr=$(col 9) mr=$(col 10) q=$(col 11) sq=$(col 12)
  em=$(col 13) pm=$(col 14) ez=$(col 15) pz=$(col 16)
  echo "LP_NUM_THREADS=$shown"
  awk -v ef="$ef" -v pf="$pf" -v mf="$mf" -v es="$es" -v gs="$gs" -v el="$el" -v pl="$pl" -v er="$er" -v pr="$pr" -v mr="$mr" \
      -v q="$q" -v sq="$sq" -v n="$frames" -v em="$em" -v pm="$pm" -v ez="$ez" -v pz="$pz" -v only="$playonly" 'BEGIN {
    if (!only) printf "  start-up to first frame  empty %6.0f ms   game (menu) %6.0f ms   ratio %.2f (target 1.5)\n", es, gs, gs / es
    printf "  CPU per frame            empty %6.3f ms   game (play) %6.3f ms   ratio %.2f (target 1.3)\n", ef, pf, pf / ef
    printf "    main thread            empty %6.3f ms   game (play) %6.3f ms   ratio %.2f\n", em, pm, (em > 0 ? pm / em : 0)
    printf "    rasteriser threads     empty %6.3f ms   game (play) %6.3f ms   ratio %.2f\n", ez, pz, (ez > 0 ? pz / ez : 0)
    printf "  frames over 20 ms        empty %6d of %d  game (play) %6d        (target 0)\n", el, n, pl
    if (only) exit
    printf "                                            game (menu) %6.3f ms   ratio %.2f (target 1.1)\n", mf, mf / ef
    printf "  peak memory              empty %6.1f MB   game (play) %6.1f MB   menu %.1f MB (target %.1f MB)\n", er, pr, mr, er + 40
    printf "  paused game              %.2f%% of a core (target below 1%%); empty, still, silent sound %.2f%%\n", q, sq
  }'
done

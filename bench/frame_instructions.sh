#!/usr/bin/env bash
# The proving ground's instructions per frame at 1280x720 under callgrind, with Mesa's llvmpipe
# on one thread under Xvfb: the reference drawing (one all-features shader, sky first) and
# today's at render scale 1, 0.75 and 0.5, by day, at night and in rain, all from this one run;
# and the city bench scene against the look book, with and without the sun's shadows
# (CASES="lookbook city lookbook-noshadows city-noshadows"); "cityworld" is the built city's
# preview scene. MAIN_THREAD=1 counts only the
# application thread, where llvmpipe shades vertices and sets triangles up; the rasteriser's
# threads share the pixels, so with many cores this thread is the frame's critical path.
# Usage: bench/frame_instructions.sh [BUILD_DIR] (default build/); FRAMES and WARMUP override
# the counted and warm-up frames, CASES a space-separated subset of the case names below.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
program="$build/bench/bench_frame_instructions"
frames="${FRAMES:-5}"
warmup="${WARMUP:-20}"
for tool in valgrind xvfb-run; do
  command -v "$tool" >/dev/null || { echo "frame_instructions: $tool is not installed" >&2; exit 1; }
done
[ -x "$program" ] || { echo "frame_instructions: no $program (build it first)" >&2; exit 1; }

declare -A args=(
  [day-reference]="--reference"
  [day]=""
  [day-3q]="--render-scale 0.75"
  [day-half]="--render-scale 0.5"
  [night-reference]="--time Night --reference"
  [night]="--time Night"
  [night-half]="--time Night --render-scale 0.5"
  [rain-reference]="--weather Rainy --reference"
  [rain]="--weather Rainy"
  [rain-half]="--weather Rainy --render-scale 0.5"
  [lookbook]="--scene LookBook"
  [city]="--scene CityBench"
  [city-noshadows]="--scene CityBench --no-shadows"
  [lookbook-noshadows]="--scene LookBook --no-shadows"
  [cityworld]="--scene CityPreview"
  [cityworld-noshadows]="--scene CityPreview --no-shadows"
)
# What each case is compared with; cases not named here compare with their look's reference.
declare -A against=([lookbook]="" [city]="lookbook" [city-noshadows]="lookbook-noshadows"
  [lookbook-noshadows]="" [cityworld]="lookbook" [cityworld-noshadows]="lookbook-noshadows")
cases="${CASES:-day-reference day day-3q day-half night-reference night night-half rain-reference rain rain-half}"
threads=""
if [ "${MAIN_THREAD:-0}" = 1 ]; then threads="--separate-threads=yes"; fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Three at a time: the machine is shared.
run_case() {
  local name="$1"
  # shellcheck disable=SC2086
  LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    valgrind --tool=callgrind $threads --callgrind-out-file="$out/$name.%p" \
    "$program" --frames "$frames" --warmup "$warmup" ${args[$name]} >"$out/$name.log" 2>&1 ||
    { echo "frame_instructions: case $name failed:" >&2; tail -5 "$out/$name.log" >&2; return 1; }
}
running=0
for name in $cases; do
  [ -n "${args[$name]+set}" ] || { echo "frame_instructions: unknown case $name" >&2; exit 2; }
  run_case "$name" &
  running=$((running + 1))
  if [ "$running" -ge 3 ]; then wait -n; running=$((running - 1)); fi
done
wait

# The dump at the client request holds the counted frames only.
per_frame() {
  local dump
  dump="$(grep -l "^desc: Trigger: Client Request: counted frames" "$out/$1".* | head -1)"
  awk -v frames="$frames" '/^totals:/ { printf "%.1f", $2 / frames / 1e6 }' "$dump"
}
printf "%-16s %12s %10s  %s\n" case "M instr/frame" "x ref" "drawn"
for name in $cases; do
  m="$(per_frame "$name")"
  ref="${name%%-*}-reference"
  if [ -n "${against[$name]+set}" ]; then ref="${against[$name]}"; fi
  ratio="-"
  if [ -n "$ref" ] && [[ " $cases " == *" $ref "* ]]; then ratio="$(awk -v a="$m" -v b="$(per_frame "$ref")" 'BEGIN { printf "%.2f", a / b }')"; fi
  drawn="$(grep -o "drawn_at [0-9x]*" "$out/$name.log" | cut -d' ' -f2 || true)"
  printf "%-16s %12s %10s  %s\n" "$name" "$m" "$ratio" "$drawn"
done

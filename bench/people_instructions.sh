#!/usr/bin/env bash
# What 200 figures add to a 1280x720 frame, in instructions counted by callgrind (Mesa's
# llvmpipe on one thread under Xvfb), all from this one run: the empty plaza, the crowd drawn
# as instances, and the same crowd skinned and drawn figure by figure. Instructions convert to
# milliseconds at the rate of the empty plaza's own frame time (printed alongside).
# Usage: bench/people_instructions.sh [BUILD_DIR] (default build/); FRAMES and WARMUP override.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
program="$build/bench/bench_frame_instructions"
frames="${FRAMES:-5}"
warmup="${WARMUP:-20}"
for tool in valgrind xvfb-run; do
  command -v "$tool" >/dev/null || { echo "people_instructions: $tool is not installed" >&2; exit 1; }
done
[ -x "$program" ] || { echo "people_instructions: no $program (build it first)" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

scenes="PeopleCrowdEmpty PeopleCrowd PeopleCrowdPerFigure"
for scene in $scenes; do
  LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    valgrind --tool=callgrind --callgrind-out-file="$out/$scene.%p" \
    "$program" --scene "$scene" --frames "$frames" --warmup "$warmup" >"$out/$scene.log" 2>&1 &
done
wait
per_frame() {
  local dump
  dump="$(grep -l "^desc: Trigger: Client Request: counted frames" "$out/$1".* | head -1)" ||
    { echo "people_instructions: $1 left no count:" >&2; tail -5 "$out/$1.log" >&2; exit 1; }
  awk -v frames="$frames" '/^totals:/ { printf "%.1f", $2 / frames / 1e6 }' "$dump"
}
empty="$(per_frame PeopleCrowdEmpty)"
printf "%-22s %14s %14s  %s\n" scene "M instr/frame" "added M instr" "draw calls"
for scene in $scenes; do
  m="$(per_frame "$scene")"
  calls="$(grep -o "draw_calls [0-9]*" "$out/$scene.log" | cut -d' ' -f2 || true)"
  printf "%-22s %14s %14s  %s\n" "$scene" "$m" "$(awk -v a="$m" -v b="$empty" 'BEGIN { printf "%.1f", a - b }')" "$calls"
done

#!/usr/bin/env bash
# The bots' tour (every pick-and-drop and parking level, both free-drive maps) once per bus, each
# in its own process pinned to one core, with a fresh store. Prints each run's table, its exit
# code, its peak memory as /usr/bin/time measures it from outside, and its slowest level (the
# lowest real-time factor). Not a test: tables for people to read.
# Usage: bench/autoplay_tour.sh [path/to/wheelhaven] [extra wheelhaven options...]
#   TOUR_BUSES="0 3" picks the buses (default all six), TOUR_CORE=N the core (default 0).
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/src/wheelhaven}"
shift || true
buses="${TOUR_BUSES:-0 1 2 3 4 5}"
core="${TOUR_CORE:-0}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for bus in $buses; do
  out="$work/tour-$bus.log"
  /usr/bin/time -v -o "$work/time-$bus.txt" taskset -c "$core" "$game" --headless \
    --data-dir "$work/data-$bus" --autoplay-all --bus "$bus" "$@" >"$out" 2>&1
  code=$?
  [ "$code" -eq 0 ] || status=1
  grep -v '^\[' "$out"
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time-$bus.txt")
  # Rows end with: game s, impacts, x real, RSS MB; the slowest has the lowest factor.
  slowest=$(awk '$1 ~ /(PickDrop|Parking|FreeDrive)$/ && $2 ~ /^[0-9]+$/ {
      if (min == "" || $(NF-1) < min) { min = $(NF-1); row = $1 " level " $2 " (" $3 " " $4 ")" }
    } END { if (row != "") print row ", " min "x real time" }' "$out")
  printf 'bus %s: exit %s, peak memory %s MB (time -v), slowest level %s\n\n' "$bus" "$code" \
    "$(( ${peak:-0} / 1024 ))" "${slowest:--}"
done
exit "$status"

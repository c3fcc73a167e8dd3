#!/usr/bin/env bash
# Plays every city and off-road pick-and-drop level and every parking level headless with the
# mode's bot, one after another, and prints per level: whether it completed, the profit paid, the
# game time it took, the wall time and the real-time factor (a pick-and-drop completion outside
# 2 to 8 minutes is marked '!'). Not a test: a table for people to read.
# Usage: bench/autoplay_levels.sh [path/to/wheelhaven] [extra wheelhaven options...]
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/src/wheelhaven}"
shift || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-19s %5s  %-9s %8s %9s %8s %7s\n' mode level result profit "game s" "wall s" "x real"
for mode in CityPickDrop OffroadPickDrop BusParking SteeringOnlyParking; do
  for level in 0 1 2 3 4 5 6 7 8 9; do
    log="$work/$mode-$level.log"
    "$game" --headless --data-dir "$work/$mode-$level" --mode "$mode" --level "$level" \
      --autoplay "$@" >"$log" 2>&1
    code=$?
    line=$(grep '^autoplay: ' "$log" | tail -n 1)
    # "... completed after 279.6 s of game time, profit 4,040$; 287.1 s simulated in 2.31 s
    # wall (124.2x real time)"
    game_s=$(sed -n 's/.* after \([0-9.]*\) s of game time.*/\1/p' <<<"$line")
    profit=$(sed -n 's/.*profit \([0-9,]*\)\$.*/\1/p' <<<"$line")
    wall=$(sed -n 's/.* in \([0-9.]*\) s wall.*/\1/p' <<<"$line")
    factor=$(sed -n 's/.*(\([0-9.]*\)x real time).*/\1/p' <<<"$line")
    result=completed
    # A pick-and-drop level is laid out to play in 2 to 8 minutes; one outside that band is marked.
    if [[ "$mode" == *PickDrop ]] && [ -n "$game_s" ] && awk -v s="$game_s" 'BEGIN { exit !(s < 120 || s > 480) }'; then
      result="$result!"
    fi
    if [ "$code" -ne 0 ]; then result="FAILED($code)"; fi
    printf '%-19s %5s  %-9s %8s %9s %8s %7s\n' "$mode" "$level" "$result" "${profit:--}" \
      "${game_s:--}" "${wall:--}" "${factor:--}"
    if [ "$code" -ne 0 ]; then grep -E '^wheelhaven: ' "$log" | sed 's/^/    /'; fi
  done
done

#!/usr/bin/env bash
# The driver bot plays one level headless from a fresh store; the store must then hold the
# level's progress (a completion moves a fresh mode's progress from 0 to 1) and, as cash, the
# profit the run reports plus whatever the bus picked up on the road (paid on its own, and told
# in the run's closing line). The reported profit must be the clean drive's EXPECTED_PROFIT or
# at most 2 % less: a knock on the way wears the skill bar down a little, and traffic decides
# whether the bot touches anything.
# Usage: autoplay-level.sh GAME MODE LEVEL EXPECTED_PROFIT [wheelhaven options...]
set -u
game="$1"; mode="$2"; level="$3"; profit="$4"
shift 4
data_dir=$(mktemp -d)
trap 'rm -rf "$data_dir"' EXIT
out=$("$game" --headless --data-dir "$data_dir" --mode "$mode" --level "$level" --autoplay "$@" 2>&1)
code=$?
echo "$out" | grep -v '^\[info\]'
if [ "$code" -ne 0 ]; then
  echo "autoplay-level: the bot did not complete $mode level $level (exit $code)" >&2
  exit 1
fi
road=$(sed -n 's/.*road cash \([0-9,]*\)\$.*/\1/p' <<<"$out" | tr -d ,)
if [ -z "$road" ]; then
  echo "autoplay-level: no closing line with the road cash" >&2
  exit 1
fi
paid=$(sed -n 's/.*, profit \([0-9,]*\)\$.*/\1/p' <<<"$out" | tr -d ,)
if [ -z "$paid" ] || [ "$paid" -gt "$profit" ] || [ $((paid * 100)) -lt $((profit * 98)) ]; then
  echo "autoplay-level: profit '${paid}' is not within 2 % below the clean drive's $profit" >&2
  exit 1
fi
printf 'expect-store %sLevels 1\nexpect-store TotalCash %d\n' "$mode" $((paid + road)) | "$game" --headless --data-dir "$data_dir" --scene Sandbox --script -

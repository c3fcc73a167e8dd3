#!/usr/bin/env bash
# A bot's level with seeded random play mixed in (presses, keys, pauses, views, restarts): the
# run may finish the level or not, but it must end by itself with 0 or 1, never crash or find a
# pose or velocity that is not finite (exit 3), and the fuzzing must really have happened.
# Usage: fuzzed-autoplay.sh GAME MODE LEVEL SEED
set -u
game="$1"; mode="$2"; level="$3"; seed="$4"
data_dir=$(mktemp -d)
trap 'rm -rf "$data_dir"' EXIT
out=$("$game" --headless --data-dir "$data_dir" --mode "$mode" --level "$level" --ads off \
  --autoplay --autoplay-limit 400 --fuzz-inputs "$seed" 2>&1)
code=$?
echo "$out" | grep -v '^\[info\]' | grep -v '^fuzz: ' | tail -20
events=$(grep -c '^fuzz: ' <<<"$out")
echo "fuzzed-autoplay: exit $code after $events fuzzed events"
if [ "$code" -ne 0 ] && [ "$code" -ne 1 ]; then
  echo "fuzzed-autoplay: the run ended with exit $code; its last events:" >&2
  grep '^fuzz: ' <<<"$out" | tail -15 >&2
  exit 1
fi
if grep -q '^finite-state:' <<<"$out"; then exit 1; fi
if ! grep -q '^autoplay: ' <<<"$out"; then
  echo "fuzzed-autoplay: no closing line" >&2
  exit 1
fi
if [ "$events" -lt 20 ]; then
  echo "fuzzed-autoplay: only $events fuzzed events; the fuzzer did not run" >&2
  exit 1
fi

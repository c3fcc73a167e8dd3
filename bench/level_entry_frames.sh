#!/usr/bin/env bash
# The longest wall-clock frame while entering a level: the host scene, the mode's scene and the
# environment scene load headless, and the engine's frame histogram (`frames.stats`) is printed
# for a city and an off-road level. Wall times vary from run to run; run it a few times.
#
#   bench/level_entry_frames.sh [BINARY]      (default build/src/wheelhaven)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$here/build/src/wheelhaven}"
if [ ! -x "$binary" ]; then
  echo "no program at '$binary' (build first: scripts/build)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/enter.whs" <<'SCRIPT'
console frames.reset
scene GamePlayScenesManager
wait-real 4
console frames.stats
SCRIPT
for mode in CityPickDrop OffroadPickDrop; do
  echo "== $mode level 2"
  "$binary" --headless --data-dir "$work/data-$mode" --mode "$mode" --level 1 \
    --script "$work/enter.whs" 2>&1 | sed -n '/frames, mean/,/^script:/p' | grep -v '^script:'
done

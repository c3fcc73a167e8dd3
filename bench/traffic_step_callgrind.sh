#!/usr/bin/env bash
# Instructions per traffic step for 30 and 100 cars on the city grid (the core simulation, and
# the manager's whole fixed step with its sensing and car objects), beside the city bus's own
# step (its controller's physics step plus the wheel colliders), all from callgrind:
#
#   bench/traffic_step_callgrind.sh [BUILD_DIR] [-- STEPS]
#
# BUILD_DIR defaults to build/, STEPS to 500. The traffic program also counts heap allocations in
# the warm steps and fails the run on any in the core or in a step that switches no car object.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
[ $# -gt 0 ] && [ "$1" != "--" ] && { build="$1"; shift; }
[ "${1:-}" = "--" ] && shift
steps="${1:-500}"
traffic="$build/bench/bench_traffic_step"
vehicle="$build/bench/bench_vehicle_step"
for p in "$traffic" "$vehicle"; do
  [ -x "$p" ] || { echo "no program at '$p' (build first: scripts/build)" >&2; exit 2; }
done
out="$(mktemp -d "${TMPDIR:-/tmp}/traffic-step-cg.XXXXXX")"
trap 'rm -rf "$out"' EXIT

# The inclusive count of the first function (by name pattern) in a callgrind file.
inclusive() {
  callgrind_annotate --inclusive=yes --threshold=100 "$1" |
    awk -v pat="$2" 'index($0, pat) && $2 ~ /^\(/ { gsub(",", "", $1); if ($1 + 0 > m) m = $1 + 0 } END { print m + 0 }'
}

# Each fleet in its own run; allocations once warm fail the run, after the counts are shown.
# "30cam" is 30 cars with a camera behind the bus: the cars it sees move every step.
quiet=0
for fleet in 30 100 30cam; do
  rc=0
  camera=()
  [ "$fleet" = 30cam ] && camera=(--camera)
  valgrind --tool=callgrind --callgrind-out-file="$out/traffic-$fleet.cg" \
    --toggle-collect='*CoreSteps*' --toggle-collect='*ManagerStep(*' \
    "$traffic" --steps="$steps" "${fleet%cam}" "${camera[@]}" >>"$out/traffic.txt" \
    2>"$out/traffic.err" || rc=$?
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 1 ]; then
    cat "$out/traffic.txt"; tail -5 "$out/traffic.err" >&2; echo "the traffic steps failed" >&2
    exit 1
  fi
  [ "$rc" -eq 0 ] || quiet=1
done
valgrind --tool=callgrind --callgrind-out-file="$out/bus.cg" --toggle-collect='*OurDrive*' \
  "$vehicle" --steps=2000 CityBus >"$out/bus.txt" 2>"$out/bus.err" || {
  cat "$out/bus.txt"; tail -5 "$out/bus.err" >&2; echo "the bus drive failed" >&2; exit 1; }

bus=$(( ($(inclusive "$out/bus.cg" "wh::Torv_CarControllerV3::FixedUpdate()") + \
         $(inclusive "$out/bus.cg" "wh::PhysicsWorld::Impl::UpdateWheels(float)")) / 2000 ))
echo "instructions per step ($steps steps); the city bus's step: $bus"
printf '%-5s %12s %12s %10s\n' cars core manager manager/bus
for fleet in 30 100 30cam; do
  cg="$out/traffic-$fleet.cg"
  core=$(( $(inclusive "$cg" "CoreSteps(") / steps ))
  manager=$(( $(inclusive "$cg" "ManagerStep(") / steps ))
  awk -v c="$fleet" -v a="$core" -v m="$manager" -v b="$bus" \
    'BEGIN { printf "%-5s %12d %12d %10.2f\n", c, a, m, m / b }'
done
cat "$out/traffic.txt" "$out/bus.txt"
[ "$quiet" -eq 0 ] || { echo "heap allocations in warm traffic steps (see above)" >&2; exit 1; }

#!/usr/bin/env bash
# Instructions per physics step of each bus driving the street, ours against Bullet's raycast
# vehicle with the same wheels, from callgrind's inclusive counts over the measured drive
# (bench_vehicle_step --steps=N BUS; settling and warm-up are not collected):
#
#   bench/vehicle_step_callgrind.sh [BINARY [EARLIER_BINARY]] [-- STEPS]
#
# BINARY defaults to build/bench/bench_vehicle_step, STEPS to 2000. With an earlier build both
# are measured in the same run. Columns: the vehicle step (our controller's physics step plus
# the wheel colliders) and Bullet's updateVehicle, their ratio, our controller's frame update
# (steering the wheel colliders, placing the wheel meshes), and both whole world steps.
# The drive's sanity lines (speed, height, distance) are printed too; a bus that was launched,
# pinned or left the street fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
binaries=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do binaries+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
steps="${1:-2000}"
[ ${#binaries[@]} -eq 0 ] && binaries=("$here/build/bench/bench_vehicle_step")
if [ ${#binaries[@]} -gt 2 ]; then
  echo "at most two binaries (the one to measure and an earlier one), got ${#binaries[@]}" >&2
  exit 2
fi
out="$(mktemp -d "${TMPDIR:-/tmp}/vehicle-step-cg.XXXXXX")"
trap 'rm -rf "$out"' EXIT

inclusive() {  # callgrind file, function pattern: the largest inclusive count of that function
  callgrind_annotate --inclusive=yes --threshold=100 "$1" |
    awk -v pat="$2" 'index($0, pat) && $2 ~ /^\(/ { gsub(",", "", $1); if ($1 + 0 > m) m = $1 + 0 } END { print m + 0 }'
}

measure() {  # binary, label
  local binary="$1" label="$2"
  if [ ! -x "$binary" ]; then
    echo "no program at '$binary' (build first: scripts/build)" >&2
    exit 2
  fi
  echo "== $label: $binary ($steps steps a bus; instructions per step)"
  printf '%-8s %12s %14s %6s %13s %12s %12s\n' bus vehicle-step updateVehicle ratio frame-update \
    our-world bullet-world
  for bus in CityBus Coach MidiBus; do
    local cg="$out/$label-$bus.cg"
    if ! valgrind --tool=callgrind --callgrind-out-file="$cg" --toggle-collect='*OurDrive*' \
      --toggle-collect='*BulletDrive*' "$binary" --steps="$steps" "$bus" >"$out/$label-$bus.txt" \
      2>"$out/$label-$bus.err"; then
      cat "$out/$label-$bus.txt" >&2
      tail -5 "$out/$label-$bus.err" >&2
      echo "$label $bus: the drive failed" >&2
      exit 1
    fi
    local fixed wheels bullet update ours world
    fixed=$(inclusive "$cg" "wh::Torv_CarControllerV3::FixedUpdate()")
    wheels=$(inclusive "$cg" "wh::PhysicsWorld::Impl::UpdateWheels(float)")
    bullet=$(inclusive "$cg" "btRaycastVehicle::updateVehicle(float)")
    update=$(inclusive "$cg" "wh::Torv_CarControllerV3::Update()")
    ours=$(inclusive "$cg" "OurWorldStep(")
    world=$(inclusive "$cg" "BulletWorldStep(")
    awk -v bus="$bus" -v n="$steps" -v f="$fixed" -v w="$wheels" -v b="$bullet" -v u="$update" \
      -v o="$ours" -v g="$world" 'BEGIN {
        printf "%-8s %12d %14d %6.3f %13d %12d %12d\n", bus, (f + w) / n, b / n, (f + w) / b, u / n, o / n, g / n }'
  done
  cat "$out/$label"-*.txt
}

measure "${binaries[0]}" now
[ ${#binaries[@]} -eq 2 ] && measure "${binaries[1]}" earlier
exit 0

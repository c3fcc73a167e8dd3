#!/usr/bin/env bash
# Share of the headless demo's instructions spent on run-time type lookups: the cast runtime
# (__dynamic_cast and its class-hierarchy walks), type_info comparisons and every strcmp (the
# name comparison behind them; counting all of them keeps the figure an upper bound).
#
#   bench/demo_cast_share.sh [BINARY [EARLIER_BINARY]] [-- extra demo arguments...]
#
# BINARY defaults to build/src/wheelhaven. With an earlier build (say one made from the commit
# before a change) both are measured in the same run, and their demo transcripts are compared
# (the wall-clock line aside). Callgrind counts are exact and repeatable, unlike wall times.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
binaries=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do binaries+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
[ ${#binaries[@]} -eq 0 ] && binaries=("$here/build/src/wheelhaven")
if [ ${#binaries[@]} -gt 2 ]; then
  echo "at most two binaries (the one to measure and an earlier one), got ${#binaries[@]}" >&2
  exit 2
fi
out="${CAST_SHARE_KEEP:-$(mktemp -d)}"
[ -n "${CAST_SHARE_KEEP:-}" ] || trap 'rm -rf "$out"' EXIT

measure() {  # binary, label, demo arguments...
  local binary="$1" label="$2" dir="$out/$2"
  shift 2
  if [ ! -x "$binary" ]; then
    echo "no program at '$binary' (build first: scripts/build)" >&2
    exit 2
  fi
  mkdir -p "$dir"
  valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" \
    "$binary" --headless --demo "$@" >"$dir/demo.txt" 2>"$dir/valgrind.txt" || {
    echo "$label: the demo run failed:" >&2
    tail -20 "$dir/valgrind.txt" >&2
    exit 1
  }
  echo "== $label: $binary"
  callgrind_annotate --auto=no --threshold=100 "$dir/cg.out" | awk '
    /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
    /^ *[0-9,]+ .*(__dynamic_cast|__do_dyncast|__do_upcast|__do_find_public_src|type_info::operator==|type_info::__equal|strcmp)/ {
      n = $1; gsub(",", "", n); lookups += n
    }
    END {
      if (total == 0) { print "no totals in the profile" > "/dev/stderr"; exit 1 }
      printf "total instructions:       %d\n", total
      printf "type-lookup instructions: %d\n", lookups
      printf "type-lookup share:        %.2f %%\n", 100.0 * lookups / total
    }'
  echo "heaviest callers of __dynamic_cast (inclusive instructions):"
  # In the caller tree a function's callers are the "<" lines just above its "*" line; head
  # closes the pipe early, which is no failure.
  callgrind_annotate --auto=no --tree=caller --inclusive=yes --threshold=100 "$dir/cg.out" |
    awk '/^$/ { n = 0; next }
         / < / { k = $1; gsub(",", "", k); line[n++] = k "\t" $0; next }
         /\* .*__dynamic_cast/ { for (i = 0; i < n; i++) print line[i]; exit }' |
    sort -k1,1 -rn | cut -f2- | sed 's/(anonymous namespace)/(anon)/' | cut -c1-160 | head -8 || true
}

measure "${binaries[0]}" now "$@"
if [ ${#binaries[@]} -eq 2 ]; then
  measure "${binaries[1]}" earlier "$@"
  if diff <(grep -v 'wall' "$out/earlier/demo.txt") <(grep -v 'wall' "$out/now/demo.txt"); then
    echo "demo transcripts: identical (wall-clock line aside)"
  else
    echo "demo transcripts: DIFFER (above: < earlier, > now)"
  fi
fi

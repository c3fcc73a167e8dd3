#!/usr/bin/env bash
# Share of the headless demo's instructions spent on run-time type lookups: the cast runtime
# (__dynamic_cast and its class-hierarchy walks), type_info comparisons and every strcmp (the
# name comparison behind them; counting all of them keeps the figure an upper bound).
#
#   bench/demo_cast_share.sh [path/to/wheelhaven] [extra demo arguments...]
#
# Prints total instructions, the type-lookup instructions and their share, then the heaviest
# callers of the cast runtime. Callgrind counts are exact and repeatable, unlike wall times.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$here/build/src/wheelhaven}"
shift || true
out="${CAST_SHARE_KEEP:-$(mktemp -d)}"
[ -n "${CAST_SHARE_KEEP:-}" ] || trap 'rm -rf "$out"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" \
  "$binary" --headless --demo "$@" >"$out/demo.txt" 2>"$out/valgrind.txt" || {
  echo "demo run failed:" >&2
  tail -20 "$out/valgrind.txt" >&2
  exit 1
}

callgrind_annotate --auto=no --threshold=100 "$out/cg.out" >"$out/self.txt"
awk '
  /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
  /^ *[0-9,]+ .*(__dynamic_cast|__do_dyncast|__do_upcast|__do_find_public_src|type_info::operator==|type_info::__equal|strcmp)/ {
    n = $1; gsub(",", "", n); lookups += n
  }
  END {
    if (total == 0) { print "no totals in the profile" > "/dev/stderr"; exit 1 }
    printf "total instructions:       %d\n", total
    printf "type-lookup instructions: %d\n", lookups
    printf "type-lookup share:        %.2f %%\n", 100.0 * lookups / total
  }' "$out/self.txt"

echo "heaviest callers of __dynamic_cast (inclusive instructions):"
# In the caller tree a function's callers are the "<" lines just above its "*" line.
callgrind_annotate --auto=no --tree=caller --inclusive=yes --threshold=100 "$out/cg.out" |
  awk '/^$/ { n = 0; next }
       / < / { k = $1; gsub(",", "", k); line[n++] = k "\t" $0; next }
       /\* .*__dynamic_cast/ { for (i = 0; i < n; i++) print line[i]; exit }' |
  sort -k1,1 -rn | cut -f2- | sed 's/(anonymous namespace)/(anon)/' | cut -c1-160 | head -12

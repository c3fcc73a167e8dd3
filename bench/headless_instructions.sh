#!/usr/bin/env bash
# Instructions of a whole headless city level under callgrind (all threads), dry and in rain at
# night: exact where wall times on a shared machine are not. Prints each case's total and the
# functions that cost most, inclusive. Usage: bench/headless_instructions.sh [BUILD_DIR]
# (default build/); LEVEL, MODE and CASES ("dry rain") override; TOP sets how many functions.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
program="$build/src/wheelhaven"
command -v valgrind >/dev/null || { echo "headless_instructions: valgrind is not installed" >&2; exit 1; }
[ -x "$program" ] || { echo "headless_instructions: no $program (build it first)" >&2; exit 1; }
declare -A args=([dry]="" [rain]="--weather Rainy --time Night")
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for name in ${CASES:-dry rain}; do
  [ -n "${args[$name]+set}" ] || { echo "headless_instructions: unknown case '$name'" >&2; exit 2; }
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --callgrind-out-file="$out/$name.cg" "$program" --headless \
    --mode "${MODE:-CityPickDrop}" --level "${LEVEL:-1}" --autoplay ${args[$name]} \
    >"$out/$name.log" 2>&1 ||
    { echo "headless_instructions: case $name failed:" >&2; tail -5 "$out/$name.log" >&2; exit 1; }
  total="$(grep -o 'refs: *[0-9,]*' "$out/$name.log" | tr -dc '0-9')"
  echo "$name: $total instructions; $(grep -o 'completed after [0-9.]* s of game time' "$out/$name.log")"
  callgrind_annotate --inclusive=yes "$out/$name.cg" 2>/dev/null |
    grep -E '^ *[0-9,]+ \( *[0-9.]+%\)  .*/src/' | grep -v -E 'main|Autoplay|RunFrame|Engine.h' |
    awk '{ key = $0; sub(/ \[[^]]*\]$/, "", key); sub(/^.*\/src\/[^:]*:/, "", key) }
         !seen[key]++' | head -n "${TOP:-12}"
done

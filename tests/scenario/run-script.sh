#!/usr/bin/env bash
# Runs one scripted play-through headless. The script's first line may read
# "# expect-exit N": the run must then end with exit code N (default 0). A line of its leading
# comment may read "# args: ...": those words are added to the game's command line (e.g.
# --time Night).
set -u
game="$1"; script="$2"
expected=0
first=$(head -n 1 "$script")
if [[ "$first" =~ ^#[[:space:]]*expect-exit[[:space:]]+([0-9]+) ]]; then expected="${BASH_REMATCH[1]}"; fi
extra=()
while IFS= read -r line; do
  [[ "$line" == \#* ]] || break
  if [[ "$line" =~ ^#[[:space:]]*args:(.*)$ ]]; then
    read -r -a extra <<< "${BASH_REMATCH[1]}"
    break
  fi
done < "$script"
data_dir=$(mktemp -d)
trap 'rm -rf "$data_dir"' EXIT
"$game" --headless --data-dir "$data_dir" "${extra[@]}" --script "$script"
code=$?
if [ "$code" -ne "$expected" ]; then
  echo "run-script: $script exited $code, expected $expected" >&2
  exit 1
fi
exit 0

#!/usr/bin/env bash
# The consent choice across runs of the game on one data directory, read from the ads log:
# a run with consent denied requests no ad at all and stores nothing; a run that asks takes
# the player's refusal and stores it; the next run finds it, shows no form and requests no ad.
# Usage: consent-runs.sh GAME
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "consent-runs: $*" >&2; exit 1; }
run() {  # run NAME ARGS... < SCRIPT
  local name="$1"; shift
  "$game" --headless --data-dir "$dir/data" --ads normal --seed 3 --ads-log "$dir/$name.jsonl" \
    "$@" --script - > "$dir/$name.out" 2>&1 || { grep -v '^\[info\]' "$dir/$name.out"; fail "$name run failed"; }
}

run denied --consent denied <<'SCRIPT'
wait-real 12
expect-active MainMenu true
log-expect Ads manager: consent gathered, ads may not be requested
SCRIPT
[ -s "$dir/denied.jsonl" ] && fail "denied run requested ads: $(head -n 1 "$dir/denied.jsonl")"
[ -e "$dir/data/consent.json" ] && fail "denied run stored a choice"

run ask --consent ask <<'SCRIPT'
wait-real 3
expect-active AdsManager/ConsentCanvas/ConsentForm true
click AdsManager/ConsentCanvas/ConsentForm/Dialog/ConsentPage/Reject
wait-real 10
expect-active MainMenu true
log-expect Consent: ads refused, analytics refused
SCRIPT
[ -s "$dir/ask.jsonl" ] && fail "refused run requested ads: $(head -n 1 "$dir/ask.jsonl")"
stored=$(tr -d ' \n' < "$dir/data/consent.json")
[ "$stored" = '{"ads":false,"analytics":false}' ] || fail "stored choice is '$stored'"

run stored --consent stored <<'SCRIPT'
wait-real 3
expect-active AdsManager/ConsentCanvas/ConsentForm false
log-expect Consent: information updated, the player's choice is known
wait-real 9
expect-active MainMenu true
SCRIPT
[ -s "$dir/stored.jsonl" ] && fail "run after the refusal requested ads: $(head -n 1 "$dir/stored.jsonl")"
[ -e "$dir/data/analytics.jsonl" ] && fail "analytics were written after the refusal"
exit 0

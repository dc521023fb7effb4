#!/usr/bin/env bash
# Two programs changing the configuration at once, again and again: every
# change is in the audit log, and its chain holds.
#   audit_two_programs_test.sh VESTRIX_CLI
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A copy of its own: the settings, and the log beside them, go beside it.
cp "$1" "$dir/vestrix-cli"
cli=$dir/vestrix-cli
export XDG_RUNTIME_DIR=$dir/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

rounds=10
for round in $(seq "$rounds"); do
  "$cli" --demo set TensCoef "$round" >/dev/null &
  first=$!
  "$cli" --demo set TensOffset "$round" >/dev/null &
  second=$!
  wait "$first"
  wait "$second"
done
"$cli" --demo audit verify
records=$("$cli" --demo audit show | wc -l)
if [ "$records" -ne $((2 * rounds)) ]; then
  echo "FAIL: $records records, not $((2 * rounds))"
  exit 1
fi
echo "audit: $((2 * rounds)) changes from two programs at once, each kept, the chain whole"

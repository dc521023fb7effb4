#!/usr/bin/env bash
# "vestrix-cli watch --influx" against a real InfluxDB that is stopped and
# started again while the points come: with a buffer that holds the
# outage, every point reaches the database; with a small one, the points
# that did not fit are counted exactly (written + dropped = measured) and
# the database holds the written ones.
#   influx_outage_test.sh VESTRIX_CLI
set -eu
cli=$1
total=400
# shellcheck source=influx_server.sh
. "$(dirname "$0")/influx_server.sh"
influx_require

dir=$(mktemp -d)
watcher=""
trap '[ -n "$watcher" ] && kill "$watcher" 2>/dev/null; influx_stop; rm -rf "$dir"' EXIT
influx_start "$dir"

# Polls for a state, for at most 30 s.
wait_for() {
  local _
  for _ in $(seq 1 600); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
written_some() { [ "$(influx_count "$1" "")" -gt 0 ]; }
said() { grep -q -- "$1" "$2"; }

failures=0
fail() { echo "FAIL ($1): $2"; failures=$((failures + 1)); }

for buffer in 100000 20; do
  db=lab$buffer
  err=$dir/$db.err
  curl -sf -XPOST "$influx_url/query" --data-urlencode "q=CREATE DATABASE $db" >/dev/null
  "$cli" --demo watch --influx "$influx_url/write?db=$db" --count "$total" --batch 20 --flush 0.05 \
    --buffer "$buffer" 2>"$err" &
  watcher=$!
  wait_for written_some "$db" || fail "$db" "no point reached the database"
  influx_stop
  wait_for said "is away" "$err" || fail "$db" "the outage was not said"
  if [ "$buffer" -eq 20 ]; then
    wait_for said "buffer of 20 points is full" "$err" || fail "$db" "the full buffer was not said"
  fi
  influx_restart
  code=0
  wait "$watcher" || code=$?
  watcher=""
  said "is back" "$err" || fail "$db" "the database's return was not said"
  stored=$(influx_count "$db" "")
  summary=$(grep -o 'influx: [0-9]* points written.*' "$err" | tail -1)
  written=$(echo "$summary" | sed -n 's/^influx: \([0-9]*\) points written.*/\1/p')
  dropped=$(echo "$summary" | sed -n 's/.*, \([0-9]*\) dropped.*/\1/p')
  dropped=${dropped:-0}
  [ "$stored" = "$written" ] || fail "$db" "the database holds $stored points, $written were said written"
  [ $((written + dropped)) -eq "$total" ] || fail "$db" "$written written + $dropped dropped is not $total"
  if [ "$buffer" -eq 20 ]; then
    [ "$dropped" -gt 0 ] || fail "$db" "nothing was dropped"
    [ "$code" -eq 6 ] || fail "$db" "exit $code, not 6"
  else
    [ "$dropped" -eq 0 ] || fail "$db" "$dropped dropped"
    [ "$code" -eq 0 ] || fail "$db" "exit $code, not 0"
  fi
  echo "buffer $buffer: $summary; the database holds $stored"
  [ "$failures" -eq 0 ] || { cat "$err"; exit 1; }
done

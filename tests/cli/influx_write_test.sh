#!/usr/bin/env bash
# "vestrix-cli watch --format influx" written into a real InfluxDB through its
# HTTP write endpoint, then queried back: the same number of points and the
# same values. The server runs on the loopback address with a data folder of
# its own, and is stopped afterwards.
#   influx_write_test.sh VESTRIX_CLI
set -eu
cli=$1
points=40
# shellcheck source=influx_server.sh
. "$(dirname "$0")/influx_server.sh"
influx_require

dir=$(mktemp -d)
trap 'influx_stop; rm -rf "$dir"' EXIT
influx_start "$dir"
url=$influx_url

curl -sf -XPOST "$url/query" --data-urlencode "q=CREATE DATABASE lab" >/dev/null
"$cli" --demo watch --count "$points" --format influx >"$dir/points"
[ "$(wc -l <"$dir/points")" -eq "$points" ] || { echo "watch printed $(wc -l <"$dir/points") points"; exit 1; }
status=$(curl -s -o "$dir/write.out" -w '%{http_code}' -XPOST "$url/write?db=lab&precision=ns" \
  --data-binary @"$dir/points")
[ "$status" = 204 ] || { echo "the write endpoint answered $status: $(cat "$dir/write.out")"; exit 1; }

curl -sf -G "$url/query" -H 'Accept: application/csv' --data-urlencode db=lab --data-urlencode epoch=ns \
  --data-urlencode "q=SELECT tens,enc,adc,\"min\",\"max\",out1,out2 FROM vestrix WHERE device='sim:hid0'" \
  >"$dir/query.csv"

# The points as written, by time, against the rows as stored.
awk -F'[ ,=]' -v want="$points" '
  FNR == NR {
    # vestrix,device=D tens=V,enc=V,adc=V,min=V,max=V,out1=Ni,out2=Ni TIME
    for (i = 4; i < NF; i += 2) { v = $(i + 1); sub(/i$/, "", v); value[$NF, $i] = v }
    times[$NF] = 1
    next
  }
  FNR == 1 { for (i = 1; i <= NF; i++) column[i] = $i; next }
  {
    rows++
    t = $3
    if (!(t in times)) { print "a row at " t " that was not written"; bad = 1; next }
    for (i = 4; i <= NF; i++) {
      if ((t SUBSEP column[i]) in value) {
        if (value[t, column[i]] + 0 != $i + 0) { print t " " column[i] ": wrote " value[t, column[i]] ", read " $i; bad = 1 }
        checked++
      }
    }
  }
  END {
    if (rows != want) { print "read " rows " points, wrote " want; bad = 1 }
    if (checked < want * 7) { print "compared " checked " values, expected " want * 7; bad = 1 }
    if (!bad) print "influx: " rows " points written and read back, " checked " values equal"
    exit bad
  }' "$dir/points" "$dir/query.csv"

# A database that does not exist: the feed ends at once with 7 and the
# database's own words, however large the batch it refused, rather than
# trying again as if the database were away.
status=0
"$cli" --demo watch --influx "$url/write?db=nowhere" --count 600 --batch 600 --flush 5 2>"$dir/refused.err" || status=$?
[ "$status" -eq 7 ] || { echo "a wrong database ended with $status, not 7: $(cat "$dir/refused.err")"; exit 1; }
grep -q 'the database refused the data: HTTP 404: database not found: "nowhere"' "$dir/refused.err" ||
  { echo "the refusal did not give the database's message: $(cat "$dir/refused.err")"; exit 1; }
if grep -q "is away" "$dir/refused.err"; then echo "the refusal was taken for an outage"; exit 1; fi
echo "influx: a wrong database name ends with 7 and the database's message"

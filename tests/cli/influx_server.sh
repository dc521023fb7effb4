# shellcheck shell=bash
# Sourced by the InfluxDB tests: a server on the loopback address with a
# data folder of its own, started (on a port nobody holds), stopped, and
# started again on the same port and data.
#   influx_require          skip (77) without influxd and curl, unless VESTRIX_REQUIRE_INFLUX
#   influx_start DIR        sets influx_url; the data in DIR
#   influx_stop             stops it (its data kept)
#   influx_restart          starts it again as it was
#   influx_count DB WHERE   the points of vestrix in the database
influx_pid=""

influx_require() {
  local missing=77
  [ -n "${VESTRIX_REQUIRE_INFLUX:-}" ] && missing=1
  command -v influxd >/dev/null || { echo "influxd is not installed (scripts/setup test installs it)"; exit $missing; }
  command -v curl >/dev/null || { echo "curl is not installed (scripts/setup test installs it)"; exit $missing; }
}

influx_run() {
  influxd -config "$influx_dir/influxdb.conf" >>"$influx_dir/server.log" 2>&1 &
  influx_pid=$!
  local _
  for _ in $(seq 1 300); do
    curl -sf -o /dev/null "$influx_url/ping" && return 0
    kill -0 "$influx_pid" 2>/dev/null || break
    sleep 0.1
  done
  influx_stop
  return 1
}

influx_start() {
  influx_dir=$1
  local _ port
  for _ in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 20000))
    cat >"$influx_dir/influxdb.conf" <<CONF
reporting-disabled = true
bind-address = "127.0.0.1:$((port + 1))"
[meta]
  dir = "$influx_dir/meta"
[data]
  dir = "$influx_dir/data"
  wal-dir = "$influx_dir/wal"
  query-log-enabled = false
[monitor]
  store-enabled = false
[continuous_queries]
  enabled = false
[http]
  bind-address = "127.0.0.1:$port"
  log-enabled = false
CONF
    influx_url="http://127.0.0.1:$port"
    influx_run && return 0
  done
  echo "influxd did not start:"
  cat "$influx_dir/server.log"
  exit 1
}

influx_stop() {
  if [ -n "$influx_pid" ]; then
    kill "$influx_pid" 2>/dev/null || true
    wait "$influx_pid" 2>/dev/null || true
  fi
  influx_pid=""
}

influx_restart() {
  influx_run || { echo "influxd did not start again:"; tail -20 "$influx_dir/server.log"; exit 1; }
}

influx_count() {
  curl -sf -G "$influx_url/query" -H 'Accept: application/csv' --data-urlencode "db=$1" \
    --data-urlencode "q=SELECT count(tens) FROM vestrix $2" | awk -F, 'NR == 2 { print $NF } END { if (NR < 2) print 0 }'
}

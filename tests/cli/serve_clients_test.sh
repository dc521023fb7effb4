#!/usr/bin/env bash
# "vestrix-cli serve" with three programs watching through it, one of which
# stops reading (stopped with SIGSTOP): the other two get every measurement,
# whole and numbered without a gap; the stopped one is let go, and what it
# had is whole too; the server ends cleanly and takes its socket with it.
#   serve_clients_test.sh VESTRIX_CLI
set -eu
cli=$1
count=800
dir=$(mktemp -d)
# A runtime folder of its own: other tests' programs never find this server.
export XDG_RUNTIME_DIR=$dir/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=$XDG_RUNTIME_DIR/vestrix-demo.sock
pids=()
trap 'kill -CONT "${pids[@]}" 2>/dev/null || true; kill "${pids[@]}" 2>/dev/null || true; rm -rf "$dir"' EXIT

# Waits until a command holds, at most a minute.
await() {
  local what=$1
  shift
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  echo "gave up waiting for $what"
  exit 1
}

# Every line whole and numbered from 0 without a gap; prints how many.
check_lines() {
  awk '
    !/^\{"schema":1,"seq":[0-9]+,.*"out2":[01]\}$/ { print FILENAME ": line " NR " is not whole: " $0; bad = 1; exit }
    { match($0, /"seq":[0-9]+/); seq = substr($0, RSTART + 6, RLENGTH - 6) + 0 }
    seq != NR - 1 { print FILENAME ": line " NR " has seq " seq; bad = 1; exit }
    END { if (bad) exit 1; print NR }
  ' "$1"
}

"$cli" --demo serve --client-buffer 64 2>"$dir/serve.err" &
server=$!
pids+=("$server")
await "the server's socket" test -S "$socket"
[ "$(stat -c %a "$socket")" = 600 ] || { echo "the socket is $(stat -c %a "$socket"), not 600"; exit 1; }

"$cli" --demo watch --format json >"$dir/slow" 2>"$dir/slow.err" &
slow=$!
pids+=("$slow")
await "the slow client's first line" test -s "$dir/slow"
kill -STOP "$slow"

"$cli" --demo watch --count "$count" --format json >"$dir/a" 2>"$dir/a.err" &
a=$!
"$cli" --demo watch --count "$count" --format json >"$dir/b" 2>"$dir/b.err" &
b=$!
pids+=("$a" "$b")
wait "$a" || { echo "client a ended with $?: $(cat "$dir/a.err")"; exit 1; }
wait "$b" || { echo "client b ended with $?: $(cat "$dir/b.err")"; exit 1; }
for f in a b; do
  n=$(check_lines "$dir/$f")
  [ "$n" -eq "$count" ] || { echo "client $f has $n lines"; exit 1; }
done

await "the slow client let go" grep -q "stopped reading: let go" "$dir/serve.err"
kill -CONT "$slow"
status=0
wait "$slow" || status=$?
[ "$status" -eq 3 ] || { echo "the slow client ended with $status: $(cat "$dir/slow.err")"; exit 1; }
grep -q "has ended or let this one go" "$dir/slow.err" || { cat "$dir/slow.err"; exit 1; }
check_lines "$dir/slow" >/dev/null

# A client stopped for a second while both cores are kept busy finds many
# lines at once when it goes on: --count still gives exactly that many.
busy=()
for _ in 1 2; do
  (while :; do :; done) &
  busy+=("$!")
done
pids+=("${busy[@]}")
"$cli" --demo watch --count 50 --format json >"$dir/late" 2>"$dir/late.err" &
late=$!
"$cli" --demo record "$dir/late.csv" --count 50 --columns no 2>"$dir/late-record.err" &
late_record=$!
pids+=("$late" "$late_record")
await "the late client's first line" test -s "$dir/late"
kill -STOP "$late" "$late_record"
sleep 1
kill -CONT "$late" "$late_record"
wait "$late" || { echo "the late client ended with $?: $(cat "$dir/late.err")"; exit 1; }
wait "$late_record" || { echo "the late recording ended with $?: $(cat "$dir/late-record.err")"; exit 1; }
kill "${busy[@]}"
n=$(check_lines "$dir/late")
[ "$n" -eq 50 ] || { echo "the client stopped for a second has $n lines, not 50"; exit 1; }
n=$(grep -c '^[0-9]*;' "$dir/late.csv")
[ "$n" -eq 50 ] || { echo "the recording stopped for a second has $n records, not 50"; exit 1; }

kill -TERM "$server"
status=0
wait "$server" || status=$?
[ "$status" -eq 0 ] || { echo "the server ended with $status: $(cat "$dir/serve.err")"; exit 1; }
[ ! -e "$socket" ] || { echo "the socket is left behind"; exit 1; }
echo "two clients with $count measurements each, whole and without a gap; the stopped one let go; one stopped" \
     "for a second on busy cores with exactly its 50 lines and records"

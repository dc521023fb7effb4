#!/usr/bin/env bash
# The bash completion of vestrix-cli against the program as built: the
# parameters' names, then a parameter's entries (quoted as typed) or the
# ends of its range.
#   completion_test.sh VESTRIX_CLI COMPLETION_SCRIPT
set -u
cli=$(realpath "$1")
script=$2
[ -f /usr/share/bash-completion/bash_completion ] || { echo "bash-completion is not installed"; exit 77; }
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
ln -s "$cli" "$bin/vestrix-cli"
export PATH=$bin:$PATH
source /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null # the completion under test, given as an argument
source "$script"

failures=0
# The completion of a command line whose last word is being typed.
expect() {
  local want=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _vestrix_cli
  local got
  got=$(printf '[%s]' "${COMPREPLY[@]}")
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$*' completes to $got, not $want"
    failures=$((failures + 1))
  fi
}

expect '[TensConst][TensRange][TensOffset][TensCoef][TensPoint][TensUnit][TensFilter]' vestrix-cli get Tens
expect '[TensUnit]' vestrix-cli set TensU
expect '[serve]' vestrix-cli ser
expect '[--client-buffer]' vestrix-cli serve --cl
expect '[VX-DEMO-0001]' vestrix-cli --demo --device VX
expect '[g][Kg][N][KN][Pound]' vestrix-cli set TensUnit ''
expect '[Kg][KN]' vestrix-cli --device /dev/hidraw3 set TensUnit K
expect '[Continuous][Counter\ \ input]' vestrix-cli set TriggerSource Co
expect '[3][30][31][32][33][34][35][36][37][38][39]' vestrix-cli set tensfilter 3
expect '[-999.9999][999.9999]' vestrix-cli set TensCoef ''
expect '[1][999999]' vestrix-cli set TensRange ''
expect '[]' vestrix-cli set TensUnit N ''
expect '[]' vestrix-cli get TensUnit ''
expect '[--json]' vestrix-cli get --j
expect '[--only]' vestrix-cli set --from - --on
expect '[TensCoef,TensConst][TensCoef,TensRange][TensCoef,TensOffset][TensCoef,TensCoef][TensCoef,TensPoint][TensCoef,TensUnit][TensCoef,TensFilter]' vestrix-cli set --from - --except TensCoef,Tens
expect '[point][comma]' vestrix-cli --decimal ''
expect '[--rate]' vestrix-cli watch --ra
expect '[TensUnit]' vestrix-cli describe TensU
expect '[pl]' vestrix-cli tests --report r.pdf --language p
expect '[letter]' vestrix-cli tests --report r.pdf --page l
expect '[--influx-auth]' vestrix-cli watch --influx-a
expect '[show]' vestrix-cli methods sh
expect '[verify]' vestrix-cli audit ve
expect '[csv]' vestrix-cli audit show --format c
expect '[tare]' vestrix-cli audit show --param ta
expect '[--method-file]' vestrix-cli tests --method-f
expect '[--decreasing]' vestrix-cli check-calibration --decr

# Every option a command's help lists is offered after the command, and
# the word after each one that takes a value is taken as that value.
commands=0
for command in list watch record get set describe tare calibrate reset-minmax tests serve methods verify-batch audit \
  check-calibration; do
  commands=$((commands + 1))
  COMP_WORDS=(vestrix-cli "$command" --)
  COMP_CWORD=2
  COMP_LINE="vestrix-cli $command --"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _vestrix_cli
  offered=" ${COMPREPLY[*]} "
  while read -r option value; do
    if [[ $offered != *" $option "* ]]; then
      echo "FAIL: '$command $option' is in the help but not completed"
      failures=$((failures + 1))
    fi
    if [ -n "$value" ] && ! _vestrix_cli_takes_value "$option"; then
      echo "FAIL: $option takes a value ($value) but the completion takes the next word for an operand"
      failures=$((failures + 1))
    fi
  done < <("$cli" "$command" --help | sed -n 's/^  \(--[a-z-]*\)\( [A-Z|a-z,.]*[A-Z|][A-Za-z|,.]*\)\{0,1\} .*/\1\2/p')
done
[ "$commands" -eq 15 ] || { echo "FAIL: $commands commands checked"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "completion: all cases pass, every option of $commands commands' help completed"
exit $((failures > 0))

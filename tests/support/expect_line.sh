#!/usr/bin/env bash
# Runs a program and passes only when it exits with the code given and prints a line matching
# the pattern (an extended regular expression, on standard output or error); the output is shown
# either way. CTest's own pattern check passes on the line whatever the exit code.
#   expect_line.sh CODE PATTERN -- COMMAND [ARGS...]
set -uo pipefail
expected=$1 pattern=$2
shift 2
[[ ${1:-} == -- ]] && shift
out=$("$@" 2>&1)
code=$?
printf '%s\n' "$out"
if [[ $code -ne $expected ]]; then
  echo "expect_line: the program exited with $code, expected $expected"
  exit 1
fi
if ! grep -qE -- "$pattern" <<< "$out"; then
  echo "expect_line: no line matches: $pattern"
  exit 1
fi

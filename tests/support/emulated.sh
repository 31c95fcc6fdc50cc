#!/usr/bin/env bash
# Stands in for a cross-built program in the command-line tests: runs the program beside this
# script (its name with ".exe"), or else $KESTRION_EMULATED, under $KESTRION_EMULATOR (Wine)
# with the arguments given. The console's line ends (CR LF) are read as plain line ends; the
# program's exit status is kept.
set -uo pipefail
export WINEDEBUG=-all
# Wine reads the arguments' bytes in the locale's character set: UTF-8, as the tests write them.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
*UTF-8* | *utf8*) ;;
*) export LC_ALL=C.UTF-8 ;;
esac
program="$0.exe"
[ -e "$program" ] || program=$KESTRION_EMULATED
# Standard error is passed on when the program has ended, so a caller that reads it then
# finds all of it.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$KESTRION_EMULATOR" "$program" "$@" 2>"$errors" | sed 's/\r$//'
status=${PIPESTATUS[0]}
sed 's/\r$//' "$errors" >&2
exit "$status"

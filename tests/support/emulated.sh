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
"$KESTRION_EMULATOR" "$program" "$@" 2> >(sed 's/\r$//' >&2) | sed 's/\r$//'

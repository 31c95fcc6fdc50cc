#!/usr/bin/env bash
# Stands in for a cross-built program in the command-line tests: runs $KESTRION_EMULATED
# under $KESTRION_EMULATOR (Wine) with the arguments given. The console's line ends (CR LF)
# are read as plain line ends; the program's exit status is kept.
set -uo pipefail
export WINEDEBUG=-all
"$KESTRION_EMULATOR" "$KESTRION_EMULATED" "$@" 2> >(sed 's/\r$//' >&2) | sed 's/\r$//'

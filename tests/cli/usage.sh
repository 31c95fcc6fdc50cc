#!/usr/bin/env bash
# kestrion-cli answers --help and --version and refuses what it does not know.
set -u
cli=$1
fail() { echo "FAIL: $*"; exit 1; }
[ "$("$cli" --version)" = "1.100" ] || fail "--version"
"$cli" --help | grep -q "check PROJECT_DIR" || fail "--help lists check"
"$cli" --help | grep -q "iodd FILE" || fail "--help lists iodd"
"$cli" --help | grep -q "ede PROJECT_DIR OUTFILE" || fail "--help lists ede"
"$cli" --help | grep -q "compile PROJECT_DIR \[--stddef DIR\]" || fail "--help lists compile"
"$cli" frobnicate 2>/dev/null; [ $? -eq 2 ] || fail "unknown command exits 2"
"$cli" 2>/dev/null; [ $? -eq 2 ] || fail "no command exits 2"
"$cli" --workspace 2>/dev/null; [ $? -eq 2 ] || fail "--workspace without folder exits 2"
for command in check iodd ede compile; do
  message=$("$cli" "$command" x --workspace /tmp 2>&1 >/dev/null); rc=$?
  [ $rc -eq 2 ] || fail "$command with --workspace after it exits $rc"
  [ "$message" = "kestrion-cli: --workspace goes before the command: kestrion-cli --workspace DIR $command ..." ] \
    || fail "$command with --workspace after it: $message"
done
echo ok

#!/usr/bin/env bash
# What the Debian package ships beside the programs: the kestrion-cli man page names every
# command and option --help names, the desktop entry is valid, and the drawn icons exist at
# each size with that size.
# Arguments: CLI_BINARY PACKAGING_DIR ICON_DIR ICON_SIZES (semicolon list)
set -u
cli=$1
packaging=$2
icons=$3
sizes=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

man_text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$packaging/kestrion-cli.1")
help_text=$("$cli" --help)
commands=$(sed -n '/^Commands:/,/^Options:/p' <<<"$help_text" | grep -oE '^  [a-z]+( add)?' | sed 's/^  //')
[ -n "$commands" ] || fail "no commands found in --help"
while read -r command; do
  grep -q -- "$command" <<<"$man_text" || fail "the man page does not name the command '$command'"
done <<<"$commands"
for option in $(grep -oE -- '--[a-z]+' <<<"$help_text" | sort -u); do
  grep -q -- "$option" <<<"$man_text" || fail "the man page does not name the option '$option'"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$packaging/kestrion.desktop" || fail "desktop-file-validate"
fi

for size in ${sizes//;/ }; do
  file="$icons/${size}x${size}/apps/kestrion.png"
  actual=$(python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(24)
assert d[:8]==b"\x89PNG\r\n\x1a\n"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$file" 2>/dev/null)
  [ "$actual" = "${size}x${size}" ] || fail "$file is '${actual:-missing or not a PNG}', not ${size}x${size}"
done

[ $failures -eq 0 ] && echo ok
exit $((failures > 0))

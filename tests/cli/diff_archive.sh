#!/usr/bin/env bash
# kestrion-cli diff, archive and unarchive: the differences as lines and as JSON with their
# exit status; a project written as an archive and imported again is equal to itself; a
# hostile archive and a taken name are refused with nothing written.
# Arguments: CLI_BINARY TESTS_DATA_DIR SHARED_DIR
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$tmp/ws" "$tmp/A/bin" "$tmp/A/IODD" "$tmp/PROJECTS"
printf '<Par_Gen><BACnet_DEV_IDE>1</BACnet_DEV_IDE></Par_Gen>' >"$tmp/A/ParGen.xml"
printf '<IODevice/>' >"$tmp/A/IODD/dev.xml"
cp -r "$tmp/A" "$tmp/B"
printf '<Par_Gen><BACnet_DEV_IDE>1200</BACnet_DEV_IDE></Par_Gen>' >"$tmp/B/ParGen.xml"

"$cli" --workspace "$tmp/ws" diff "$tmp/A" "$tmp/A" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 0 ] || fail "equal projects exit 0"
[ ! -s "$tmp/out" ] || fail "equal projects print nothing: $(cat "$tmp/out")"

"$cli" --workspace "$tmp/ws" diff "$tmp/A" "$tmp/B" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || fail "different projects exit 1"
[ "$(cat "$tmp/out")" = "ParGen.xml: BACnet Slave (BACnet/IP): Device Identifier: 1 -> 1200" ] ||
    fail "diff line: $(cat "$tmp/out")"

"$cli" --workspace "$tmp/ws" diff "$tmp/A" "$tmp/B" --json >"$tmp/out.json" 2>"$tmp/err"
[ $? -eq 1 ] || fail "--json exits 1 when the projects differ"
python3 - "$tmp/out.json" <<'PY' || fail "JSON output: $(cat "$tmp/out.json")"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["equal"] is False
[x] = d["differences"]
assert (x["kind"], x["file"], x["field"], x["before"], x["after"]) == \
    ("changed", "ParGen.xml", "Device Identifier", "1", "1200"), x
PY

for args in "diff $tmp/A" "diff $tmp/A $tmp/B $tmp/B" "diff $tmp/A $tmp/B --bad" \
    "diff $tmp/A $tmp/none" "archive $tmp/A" "archive $tmp/none $tmp/x.zip" \
    "unarchive $tmp/x.zip" "unarchive $tmp/x.zip $tmp/none" "unarchive $tmp/x.zip $tmp/PROJECTS --name"; do
    # shellcheck disable=SC2086
    "$cli" --workspace "$tmp/ws" $args >/dev/null 2>&1
    [ $? -eq 2 ] || fail "usage error exits 2: $args"
done

"$cli" archive "$tmp/A" "$tmp/A.zip" >"$tmp/out" 2>"$tmp/err" || fail "archive: $(cat "$tmp/err")"
"$cli" unarchive "$tmp/A.zip" "$tmp/PROJECTS" >"$tmp/out" 2>"$tmp/err" ||
    fail "unarchive: $(cat "$tmp/err")"
# The folder as the system writes paths: on Windows the last separator is a backslash.
printed=$(cat "$tmp/out")
[ "${printed//\\//}" = "$tmp/PROJECTS/A" ] || fail "unarchive prints the new folder: $printed"
"$cli" diff "$tmp/A" "$tmp/PROJECTS/A" >"$tmp/out" || fail "round trip differs: $(cat "$tmp/out")"
"$cli" diff "$tmp/A.zip" "$tmp/B" >"$tmp/out"
[ $? -eq 1 ] && grep -q "1 -> 1200" "$tmp/out" || fail "an archive compares as a project"

"$cli" unarchive "$tmp/A.zip" "$tmp/PROJECTS" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || fail "a taken name exits 1"
grep -q -- "--name" "$tmp/err" || fail "a taken name says how to go on: $(cat "$tmp/err")"
"$cli" unarchive "$tmp/A.zip" "$tmp/PROJECTS" --name Copy >/dev/null 2>&1 || fail "--name"
[ -f "$tmp/PROJECTS/Copy/IODD/dev.xml" ] || fail "--name imports under the new name"

# An archive whose entry leaves the project's folder: refused, nothing written.
python3 - "$tmp/evil.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("Kestrion_Archive.xml", "<Kestrion_Archive><Project>Evil</Project></Kestrion_Archive>")
    z.writestr("Evil/ParGen.xml", "<Par_Gen/>")
    z.writestr("Evil/../../escape.txt", "x")
PY
before=$(find "$tmp" | sort)
"$cli" unarchive "$tmp/evil.zip" "$tmp/PROJECTS" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || fail "a hostile archive exits 1"
grep -q "leaves the folder" "$tmp/err" || fail "the reason is given: $(cat "$tmp/err")"
[ "$(find "$tmp" | grep -v "$tmp/err\|$tmp/out" | sort)" = "$(echo "$before" | grep -v "$tmp/err\|$tmp/out")" ] ||
    fail "nothing written for a hostile archive"
echo ok

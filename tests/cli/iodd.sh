#!/usr/bin/env bash
# kestrion-cli iodd: the decoded model as one JSON object; a one-line reason and exit 1
# for a file that is no usable IODD.
set -euo pipefail
cli=$1 data=$2 shared=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Exact keys, order and value forms, with the standard texts resolved.
"$cli" iodd "$data/iodd/device-rules.xml" --stddef "$data/iodd/stddef" >"$tmp/out.json"
diff "$data/iodd/device-rules.json" "$tmp/out.json" || fail "full output differs"

# --simple fills file, profileRevision and identity; the rest is present and empty.
"$cli" iodd --simple "$data/iodd/device-rules.xml" --stddef "$data/iodd/stddef" >"$tmp/simple.json"
python3 - "$tmp/simple.json" <<'PY' || fail "simple output"
import json, sys
d = json.load(open(sys.argv[1]))
assert list(d) == ["file", "profileRevision", "identity", "physicalLayer", "features",
                   "variables", "processData", "events", "menus"], list(d)
assert d["profileRevision"] == "1.1", d["profileRevision"]
assert d["identity"]["deviceName"] == 'Level Sensor "L1" – Ω'
assert d["physicalLayer"] == {} and d["features"] == {}
assert d["variables"] == d["processData"] == d["events"] == d["menus"] == []
PY

# --stddef defaults to the workspace's IOLink_StaDef folder.
mkdir -p "$tmp/ws/IOLink_StaDef"
cp "$data/iodd/stddef/"*.xml "$tmp/ws/IOLink_StaDef/"
"$cli" --workspace "$tmp/ws" iodd "$data/iodd/device-rules.xml" >"$tmp/ws.json"
diff "$data/iodd/device-rules.json" "$tmp/ws.json" || fail "default stddef folder"

# Without --workspace, the folder beside the program, as the configurator does.
mkdir -p "$tmp/bin/IOLink_StaDef"
cp "$cli" "$tmp/bin/kestrion-cli"
# (A Windows build's program goes with the script that starts it under Wine.)
[ ! -e "$cli.exe" ] || cp "$cli.exe" "$tmp/bin/kestrion-cli.exe"
cp "$data/iodd/stddef/"*.xml "$tmp/bin/IOLink_StaDef/"
"$tmp/bin/kestrion-cli" iodd "$data/iodd/device-rules.xml" >"$tmp/beside.json"
diff "$data/iodd/device-rules.json" "$tmp/beside.json" || fail "stddef beside the program"

# Standard definitions missing or unreadable: the device is still printed (without the
# standard variables and events), exit 0, and stderr says what is missing and why.
mkdir -p "$tmp/nostd" "$tmp/dirstd/IOLink_StaDef/IODD-StandardDefinitions1.1.xml"
expect_note() { # workspace, expected stderr line
  "$cli" --workspace "$1" iodd "$data/iodd/device-rules.xml" >"$tmp/stdout" 2>"$tmp/stderr" \
    || fail "$1: exit $?"
  # (The Windows build joins the folders with "\\".)
  [ "$(tr '\\' / <"$tmp/stderr")" = "$2" ] || fail "$1: stderr: $(cat "$tmp/stderr")"
  python3 - "$tmp/stdout" <<'PY' || fail "$1: output"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["identity"]["vendorName"] == "Acme Sensors"
assert all(v["kind"] == "variable" for v in d["variables"]), d["variables"]
assert not any(e["standard"] for e in d["events"]), d["events"]
PY
}
expect_note "$tmp/nostd" "kestrion-cli: standard definitions IODD-StandardDefinitions1.1.xml not found in $tmp/nostd/IOLink_StaDef; standard variables and events are left out"
expect_note "$tmp/dirstd" "kestrion-cli: standard definitions $tmp/dirstd/IOLink_StaDef/IODD-StandardDefinitions1.1.xml cannot be read: Is a directory; standard variables and events are left out"
# The quick read needs none and says nothing.
"$cli" --workspace "$tmp/nostd" iodd --simple "$data/iodd/device-rules.xml" >/dev/null 2>"$tmp/stderr"
[ ! -s "$tmp/stderr" ] || fail "--simple: $(cat "$tmp/stderr")"

# A FIFO in place of the device file is refused at once, with the reason.
mkfifo "$tmp/fifo.xml"
set +e
timeout 10 "$cli" iodd "$tmp/fifo.xml" >/dev/null 2>"$tmp/stderr"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "FIFO: exit $rc"
[ "$(cat "$tmp/stderr")" = "kestrion-cli: $tmp/fifo.xml: cannot be read: not a regular file" ] \
  || fail "FIFO: $(cat "$tmp/stderr")"

# A file the user may not read says so (root reads anything: then as an unprivileged user).
# Permission bits and setpriv are Linux's: not run against the Windows build under Wine.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ -z "${KESTRION_EMULATED:-}" ] && { [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; }; then
  mkdir -p "$tmp/open/IOLink_StaDef"
  chmod 755 "$tmp" "$tmp/open" "$tmp/open/IOLink_StaDef"
  cp "$data/iodd/device-rules.xml" "$tmp/open/locked.xml"
  cp "$data/iodd/device-rules.xml" "$tmp/open/device.xml"
  cp "$data/iodd/stddef/IODD-StandardDefinitions1.1.xml" "$tmp/open/IOLink_StaDef/"
  chmod 644 "$tmp/open/device.xml"
  chmod 000 "$tmp/open/locked.xml" "$tmp/open/IOLink_StaDef/IODD-StandardDefinitions1.1.xml"
  set +e
  "${as_user[@]}" "$cli" iodd "$tmp/open/locked.xml" >/dev/null 2>"$tmp/stderr"
  rc=$?
  set -e
  [ "$rc" -eq 1 ] || fail "locked: exit $rc"
  [ "$(cat "$tmp/stderr")" = "kestrion-cli: $tmp/open/locked.xml: cannot be read: Permission denied" ] \
    || fail "locked: $(cat "$tmp/stderr")"
  "${as_user[@]}" "$cli" --workspace "$tmp/open" iodd "$tmp/open/device.xml" >/dev/null 2>"$tmp/stderr" \
    || fail "locked standard definitions: exit $?"
  [ "$(cat "$tmp/stderr")" = "kestrion-cli: standard definitions $tmp/open/IOLink_StaDef/IODD-StandardDefinitions1.1.xml cannot be read: Permission denied; standard variables and events are left out" ] \
    || fail "locked standard definitions: $(cat "$tmp/stderr")"
fi

# Bytes that are not UTF-8 are refused with where they are; a declared 8-bit encoding is read.
printf '<IODevice><ProfileBody><DeviceIdentity vendorName="A\xe9B"/></ProfileBody></IODevice>' >"$tmp/latin.xml"
set +e
"$cli" iodd --simple "$tmp/latin.xml" >/dev/null 2>"$tmp/latin.err"; [ $? -eq 1 ] || fail "invalid UTF-8 read"
set -e
grep -q "invalid UTF-8 (at byte 52)" "$tmp/latin.err" || fail "invalid UTF-8: $(cat "$tmp/latin.err")"
printf '<?xml version="1.0" encoding="ISO-8859-1"?>\n<IODevice><ProfileBody><DeviceIdentity vendorName="A\xe9B"/></ProfileBody></IODevice>' >"$tmp/latin.xml"
"$cli" iodd --simple "$tmp/latin.xml" | python3 -c 'import json,sys; assert json.load(sys.stdin)["identity"]["vendorName"] == "A\u00e9B"' \
  || fail "declared ISO-8859-1"

# --items: the lists a channel builds for the device, after "menus".
"$cli" iodd --items --stddef "$data/iodd/stddef" "$data/iodd/device-rules.xml" >"$tmp/items.json" \
  || fail "--items: exit $?"
python3 - "$tmp/items.json" <<'PY' || fail "--items output"
import json, sys
d = json.load(open(sys.argv[1]))
assert list(d)[-2:] == ["menus", "items"], list(d)
it = d["items"]
assert list(it) == ["variables", "processDataIn", "processDataOut", "events"], list(it)
v = it["variables"][0]
assert list(v) == ["index", "subIndex", "length", "access", "totalBitLength",
                   "subindexAccessSupported", "bitOffset"], list(v)
assert v == {"index": "16", "subIndex": "", "length": "512", "access": "Read Only",
             "totalBitLength": "512", "subindexAccessSupported": "0", "bitOffset": ""}, v
for part in ("processDataIn", "processDataOut"):
    for p in it[part]:
        assert list(p) == ["variableId", "subIndex", "bitLength", "bitOffset", "gradient",
                           "offset", "unitCode", "position", "bit"], list(p)
events = it["events"]
assert all(isinstance(e["code"], int) and list(e) == ["code", "position", "bit"] for e in events)
# Events follow the pin status byte, which follows the input items.
ends = [int(p["position"]) + (int(p["bitLength"] or 1) + 7) // 8 for p in it["processDataIn"]]
if events:
    assert int(events[0]["position"]) == max(ends, default=0) + 1, (events[0], ends)
PY
set +e
"$cli" iodd --simple --items "$data/iodd/device-rules.xml" >/dev/null 2>&1; [ $? -eq 2 ] || fail "--simple with --items"
set -e

# Unusable files: exit 1, one line on stderr naming the file, nothing on stdout.
echo "not xml" >"$tmp/bad.xml"
# A reason that quotes the file (here an id with line breaks) stays on one line.
printf '<IODevice xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><ProfileBody><DeviceFunction><DatatypeCollection><Datatype id="A&#10;B&#13;&#10;C" xsi:type="ArrayT" count="256"/></DatatypeCollection></DeviceFunction></ProfileBody></IODevice>' >"$tmp/newline.xml"
for f in "$tmp/bad.xml" "$tmp/missing.xml" "$data/iodd/device-bom.xml" "$tmp/newline.xml"; do
  set +e
  "$cli" iodd "$f" >"$tmp/stdout" 2>"$tmp/stderr"
  rc=$?
  set -e
  [ "$rc" -eq 1 ] || fail "$f: exit $rc"
  [ ! -s "$tmp/stdout" ] || fail "$f: output on stdout"
  [ "$(wc -l <"$tmp/stderr")" -eq 1 ] || fail "$f: stderr is not one line"
  grep -qF "$f" "$tmp/stderr" || fail "$f: stderr does not name the file"
done

# Usage errors.
set +e
"$cli" iodd >/dev/null 2>&1; [ $? -eq 2 ] || fail "no file"
"$cli" iodd a.xml b.xml >/dev/null 2>&1; [ $? -eq 2 ] || fail "two files"
"$cli" iodd a.xml --bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown option"
set -e

# Every real device file gives one JSON object.
if [ -d "$shared/iodd" ]; then
  for f in "$shared"/iodd/*.xml; do
    case "$f" in *-DE.xml) continue ;; esac
    "$cli" iodd "$f" --stddef "$shared/iodd/stddef" | python3 -c 'import json,sys; json.load(sys.stdin)' \
      || fail "$f"
  done
elif [ "${CI:-}" = true ]; then
  fail "no sample files in $shared/iodd (CI=true: they must be beside the checkout)"
fi
echo ok

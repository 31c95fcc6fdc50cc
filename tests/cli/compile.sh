#!/usr/bin/env bash
# kestrion-cli compile: both banks of the device image into the project's bin folder.
# Arguments: CLI_BINARY TESTS_DATA_DIR SHARED_DIR
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The unsigned little-endian number of N bytes at OFFSET of FILE.
number() { od -An -tu"$3" -j"$2" -N"$3" "$1" | tr -d ' '; }

p="$tmp/Plant1"
mkdir -p "$tmp/ws" "$p/IODD"
printf '<Par_Gen><BACnet_Type>0</BACnet_Type></Par_Gen>' >"$p/ParGen.xml"
printf '<IODevice><ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2" minCycleTime="2300"/></TransportLayers></CommNetworkProfile></IODevice>' \
    >"$p/IODD/dev.xml"
printf '<IO-Link><IO-Link_Channels><Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link"/><Variables><Variable Enable="True" Index="24"/></Variables></Channel><Channel><IODD_File FileName="../ParGen.xml" Pin4Mode="IO-Link"/></Channel></IO-Link_Channels></IO-Link>' \
    >"$p/IOLink_SetAccess.xml"

"$cli" --workspace "$tmp/ws" compile "$p" >"$tmp/out" 2>"$tmp/err" || fail "compile exits 0: $(cat "$tmp/err")"
# (The Windows build joins the folders with "\\".)
[ "$(tr '\\' / <"$tmp/out")" = "$p/bin/bank1.bin 2048 bytes
$p/bin/bank2.bin 67732 bytes" ] || fail "one line per bank: $(cat "$tmp/out")"
[ "$(stat -c %s "$p/bin/bank1.bin")" = 2048 ] || fail "bank1.bin size"
[ "$(stat -c %s "$p/bin/bank2.bin")" = 67732 ] || fail "bank2.bin size"
[ "$(number "$p/bin/bank1.bin" 1524 4)" = 2 ] || fail "two configured ports"
[ "$(number "$p/bin/bank2.bin" 67584 1)" = 2 ] || fail "port 1 runs at COM2"
[ "$(number "$p/bin/bank2.bin" $((67584 + 56 + 32)) 4)" = 2 ] || fail "port 2's record"
grep -q '^warning 1480: Warning Compile!! Channel #02: the IODD file "../ParGen.xml" is not read' "$tmp/err" \
    || fail "the refused copy is told on stderr: $(cat "$tmp/err")"

# A compile error: exit 1, the reason on stderr, the banks of the last compile untouched.
cp "$p/bin/bank2.bin" "$tmp/old2"
printf '<B><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="" Position="0" Length="2"/></BACnet_in_Read></B>' \
    >"$p/BACnet_Slave_SetAccess.xml"
"$cli" --workspace "$tmp/ws" compile "$p" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || fail "compile error exits 1"
grep -q "BACnet_in_Read row 1" "$tmp/err" || fail "the row is named: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "nothing printed on stdout for a failed compile"
cmp -s "$p/bin/bank2.bin" "$tmp/old2" || fail "no bank written after a compile error"

"$cli" --workspace "$tmp/ws" compile 2>/dev/null; [ $? -eq 2 ] || fail "no project exits 2"
"$cli" --workspace "$tmp/ws" compile "$p" "$p" 2>/dev/null; [ $? -eq 2 ] || fail "two projects exit 2"
"$cli" --workspace "$tmp/ws" compile "$p" --stddef 2>/dev/null; [ $? -eq 2 ] || fail "--stddef without folder exits 2"
"$cli" --workspace "$tmp/ws" compile "$tmp/none" 2>/dev/null; [ $? -eq 2 ] || fail "missing project exits 2"
[ ! -e "$tmp/none" ] || fail "nothing is made for a missing project"
echo ok

#!/usr/bin/env bash
# kestrion-cli place: the moves in words, both files written together, --dry-run writing
# nothing; exit 0 done or nothing to move, 1 refused, 2 for a usage error.
# Arguments: CLI_BINARY TESTS_DATA_DIR SHARED_DIR
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

p="$tmp/Plant1"
mkdir -p "$tmp/ws" "$p/IODD"
printf '<IODevice/>' >"$p/IODD/dev.xml"
cat >"$p/IOLink_SetAccess.xml" <<'XML'
<IO-Link><IO-Link_Channels>
<Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link"/>
<ProcessData><ProcessDataIn><PD_Record VariableId="PDI" SubIndex="" BitLength="16" Position="20" Bit="0" Name="Level"/></ProcessDataIn></ProcessData></Channel>
<Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link"/>
<ProcessData><ProcessDataIn><PD_Record VariableId="PDI" SubIndex="" BitLength="16" Position="20" Bit="0" Name="Flow"/></ProcessDataIn></ProcessData></Channel>
</IO-Link_Channels></IO-Link>
XML
cat >"$p/BACnet_Slave_SetAccess.xml" <<'XML'
<BACnet_to_Modbus><BACnet_in_Read>
<row Data_Type="Analog Input" Eng_Unit="62" Position="20" Bit="" Length="2" Swap="N" SwapWord="N" Mnemonic="Level"/>
</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>
XML
sums() { md5sum "$p/IOLink_SetAccess.xml" "$p/BACnet_Slave_SetAccess.xml"; }
before=$(sums)
expected='channel 1 process data in "Level": byte 20 bit 0 -> byte 0 bit 0
channel 2 process data in "Flow": byte 20 bit 0 -> byte 3 bit 0
read object 1 (Analog Input) "Level": byte 20 bit 0 -> byte 0 bit 0'

out=$("$cli" --workspace "$tmp/ws" place "$p" --dry-run 2>"$tmp/err") || fail "--dry-run exits 0: $(cat "$tmp/err")"
[ "$out" = "$expected" ] || fail "dry-run lines: $out"
[ "$(sums)" = "$before" ] || fail "--dry-run wrote a file"

out=$("$cli" --workspace "$tmp/ws" place "$p" 2>"$tmp/err") || fail "place exits 0: $(cat "$tmp/err")"
[ "$out" = "$expected" ] || fail "place lines: $out"
grep -q 'Position="3" Bit="0" Name="Flow"' "$p/IOLink_SetAccess.xml" || fail "channel file: $(cat "$p/IOLink_SetAccess.xml")"
grep -q 'Position="0" Bit="" Length="2"' "$p/BACnet_Slave_SetAccess.xml" || fail "object file: $(cat "$p/BACnet_Slave_SetAccess.xml")"
"$cli" --workspace "$tmp/ws" map "$p" >"$tmp/map" || fail "map after place is clean: $(cat "$tmp/map")"

# Placed: nothing moves, nothing is written.
after=$(sums)
out=$("$cli" --workspace "$tmp/ws" place "$p") || fail "nothing to move exits 0"
[ "$out" = "Nothing to move: every item has its place already." ] || fail "nothing to move: $out"
[ "$(sums)" = "$after" ] || fail "nothing to move wrote a file"

# Too much for the input area: refused with the reason, nothing written.
sed -i 's/BitLength="16" Position="3" Bit="0" Name="Flow"/BitLength="11500" Position="3" Bit="0" Name="Flow"/' "$p/IOLink_SetAccess.xml"
after=$(sums)
"$cli" --workspace "$tmp/ws" place "$p" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || fail "refused exits 1"
grep -q "Auto-place is not possible: the input area would need 1442 bytes" "$tmp/err" || fail "reason: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "no move printed when refused: $(cat "$tmp/out")"
[ "$(sums)" = "$after" ] || fail "a refusal wrote a file"

# Usage errors exit 2.
"$cli" --workspace "$tmp/ws" place 2>/dev/null; [ $? -eq 2 ] || fail "no project exits 2"
"$cli" --workspace "$tmp/ws" place "$p" "$p" 2>/dev/null; [ $? -eq 2 ] || fail "two projects exit 2"
"$cli" --workspace "$tmp/ws" place "$p" --force 2>/dev/null; [ $? -eq 2 ] || fail "an unknown option exits 2"
"$cli" --workspace "$tmp/ws" place "$tmp/none" 2>/dev/null; [ $? -eq 2 ] || fail "missing project exits 2"
echo ok

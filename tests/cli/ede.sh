#!/usr/bin/env bash
# kestrion-cli ede: the EDE file of a project, written to exactly the file named.
# Arguments: CLI_BINARY TESTS_DATA_DIR SHARED_DIR
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$tmp/ws" "$tmp/Plant1"
printf '<Par_Gen><BACnet_DEV_IDE>1001</BACnet_DEV_IDE></Par_Gen>' >"$tmp/Plant1/ParGen.xml"
printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Binary Input" Eng_Unit="95" Position="0" Bit="0" Length="" Swap="N" SwapWord="N" Mnemonic="Door contact"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>' \
    >"$tmp/Plant1/BACnet_Slave_SetAccess.xml"

"$cli" --workspace "$tmp/ws" ede "$tmp/Plant1/" "$tmp/points.txt" || fail "export exits 0"
[ -f "$tmp/points.txt" ] || fail "the file is written under exactly the name given"
head -1 "$tmp/points.txt" | grep -q $'^PROJECT_NAME; Tavrin--Plant1;;;;;;\r$' || fail "project name is the folder's"
grep -q $'^1001_Door contact_0;1001;Door contact;3;0;Door contact;95;\r$' "$tmp/points.txt" || fail "object line"
[ "$(wc -l <"$tmp/points.txt")" -eq 8 ] || fail "seven header lines and one object"

# An incomplete row: nothing written, the reason on stderr, exit 1.
printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input"/></BACnet_in_Read></BACnet_to_Modbus>' \
    >"$tmp/Plant1/BACnet_Slave_SetAccess.xml"
"$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" "$tmp/bad.csv" 2>"$tmp/err"
[ $? -eq 1 ] || fail "incomplete row exits 1"
[ ! -e "$tmp/bad.csv" ] || fail "nothing is written from an incomplete file"
grep -q "error 2165: Error EDE!! Row 1 of \[BACnet in Read\]" "$tmp/err" || fail "the row is named: $(cat "$tmp/err")"

"$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" 2>/dev/null; [ $? -eq 2 ] || fail "missing output file is a usage error"
"$cli" --workspace "$tmp/ws" ede "$tmp/none" "$tmp/x.csv" 2>/dev/null; [ $? -eq 2 ] || fail "missing project is a usage error"
echo ok

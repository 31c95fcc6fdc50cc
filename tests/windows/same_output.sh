#!/usr/bin/env bash
# The Windows kestrion-cli (under Wine) and the Linux one compile the same project into the
# same banks, byte for byte, and write the same EDE file (CR LF line ends and all; only the
# time stamp of the export may differ).
# Arguments: LINUX_CLI WINDOWS_CLI (a script that runs it) SHARED_DIR
set -u
linux=$1
windows=$2
shared=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

p="$tmp/src"
mkdir -p "$tmp/ws" "$p/IODD"
printf '<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_DEV_IDE>1001</BACnet_DEV_IDE></Par_Gen>' >"$p/ParGen.xml"
iodd=$shared/iodd/IO-Link-10-AllComplexDatatypesDevice-20240824-IODD1.1.xml
[ -f "$iodd" ] || fail "sample IODD missing: $iodd"
cp "$iodd" "$p/IODD/dev.xml"
printf '<IO-Link><IO-Link_Channels><Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link"/></Channel></IO-Link_Channels></IO-Link>' \
    >"$p/IOLink_SetAccess.xml"
printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Binary Input" Eng_Unit="95" Position="0" Bit="0" Length="1" Swap="N" SwapWord="N" Mnemonic="Door contact"/><row Data_Type="Analog Input" Eng_Unit="62" Position="4" Bit="" Length="2" Swap="N" SwapWord="N" Mnemonic="Temperatur S&#252;d"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>' \
    >"$p/BACnet_Slave_SetAccess.xml"
# The same project name for both, in folders whose names need the wide-character calls.
name="Kühlung Süd"
lin="$tmp/linux/$name"
win="$tmp/Café 漢/$name"
mkdir -p "$tmp/linux" "$tmp/Café 漢"
cp -r "$p" "$lin"
cp -r "$p" "$win"

"$linux" --workspace "$tmp/ws" compile "$lin" >/dev/null || fail "Linux compile"
"$windows" --workspace "$tmp/ws" compile "$win" >/dev/null || fail "Windows compile"
for bank in bank1.bin bank2.bin; do
    cmp "$lin/bin/$bank" "$win/bin/$bank" || fail "$bank differs"
done

"$linux" --workspace "$tmp/ws" ede "$lin" "$tmp/linux.csv" || fail "Linux EDE"
"$windows" --workspace "$tmp/ws" ede "$win" "$tmp/Café 漢/windows.csv" || fail "Windows EDE"
mv "$tmp/Café 漢/windows.csv" "$tmp/windows.csv"
grep -q $'^PROJECT_NAME; Tavrin--K\xfchlung S\xfcd;' "$tmp/windows.csv" || fail "project name in Windows-1252"
grep -q $'\r$' "$tmp/windows.csv" || fail "the Windows EDE file has CR LF line ends"
grep -q $'[^\r]$' "$tmp/windows.csv" && fail "a line of the Windows EDE file lacks its CR"
# The time stamp of the export is the only line allowed to differ.
diff <(grep -v '^TIMESTAMP' "$tmp/linux.csv") <(grep -v '^TIMESTAMP' "$tmp/windows.csv") ||
    fail "the EDE files differ"
echo "banks and EDE file identical"

#!/usr/bin/env bash
# kestrion-cli map: the findings over the internal array, as lines or as JSON; exit 0 clean,
# 1 with findings (or a file left out of the map), 2 for a usage error.
# Arguments: CLI_BINARY TESTS_DATA_DIR SHARED_DIR
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

p="$tmp/Plant1"
mkdir -p "$tmp/ws" "$p/IODD"
printf '<IODevice><ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2" minCycleTime="2300"/></TransportLayers></CommNetworkProfile></IODevice>' \
    >"$p/IODD/dev.xml"
cat >"$p/IOLink_SetAccess.xml" <<'XML'
<IO-Link><IO-Link_Channels>
<Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link" ReadPin2="Y" Pin2Pos="4" Pin2Bit="0" Pin2Mne="Door"/>
<ProcessData><processDataCondition>0</processDataCondition>
<ProcessDataIn><PD_Record VariableId="PDI" SubIndex="1" BitLength="32" Position="0" Bit="0" Name="Temperature"/></ProcessDataIn>
<ProcessDataOut><PD_Record VariableId="PDO" SubIndex="" BitLength="16" Position="0" Bit="0" Name="Setpoint"/></ProcessDataOut></ProcessData>
<Events><Event Enable="True" Code="6144" Position="5" Bit="0" Name="Overheat"/></Events></Channel>
<Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link"/>
<ProcessData><ProcessDataIn><PD_Record VariableId="PDI" SubIndex="1" BitLength="16" Position="4" Bit="0" Name="Pressure"/></ProcessDataIn></ProcessData></Channel>
</IO-Link_Channels></IO-Link>
XML
cat >"$p/BACnet_Slave_SetAccess.xml" <<'XML'
<BACnet_to_Modbus><BACnet_in_Read>
<row Data_Type="Analog Input" Eng_Unit="62" Position="0" Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic="Tank level"/>
<row Data_Type="Analog Input" Eng_Unit="62" Position="2" Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic="Half"/>
</BACnet_in_Read><BACnet_in_Write>
<row Data_Type="Analog Out" Eng_Unit="95" Position="0" Bit="" Length="2" Swap="N" SwapWord="N" Mnemonic="Set"/>
<row Data_Type="Analog Out" Eng_Unit="95" Position="1439" Bit="" Length="2" Swap="N" SwapWord="N" Mnemonic="Far"/>
</BACnet_in_Write></BACnet_to_Modbus>
XML

"$cli" --workspace "$tmp/ws" map "$p" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || fail "findings exit 1"
[ ! -s "$tmp/err" ] || fail "nothing on stderr: $(cat "$tmp/err")"
expected='warning width input byte 2 bit 0: channel 1 process data in "Temperature", read object 2 (Analog Input) "Half"
warning overlap input byte 4 bit 0: channel 1 pin 2 "Door", channel 2 process data in "Pressure"
warning overlap input byte 5 bit 0: channel 1 event 6144 "Overheat", channel 2 process data in "Pressure"
warning unused output byte 1439 bit 0: write object 2 (Analog Out) "Far"
warning beyond output byte 1439 bit 0: write object 2 (Analog Out) "Far"'
[ "$(cat "$tmp/out")" = "$expected" ] || fail "finding lines: $(cat "$tmp/out")"

"$cli" --workspace "$tmp/ws" map "$p" --json >"$tmp/out.json" 2>"$tmp/err"
[ $? -eq 1 ] || fail "--json with findings exits 1"
python3 - "$tmp/out.json" <<'PY' || fail "JSON output: $(cat "$tmp/out.json")"
import json, sys
d = json.load(open(sys.argv[1]))
assert list(d) == ["input", "output", "findings"], list(d)
for u in d["input"] + d["output"]:
    assert list(u) == ["key", "first_bit", "bits", "writes", "name"], u
assert [u["key"] for u in d["input"]] == ["io:C1:pin2", "io:C1:in:PDI:1", "io:C1:event:6144",
                                          "io:C2:in:PDI:1", "bn:read:1", "bn:read:2"]
assert [u["key"] for u in d["output"]] == ["io:C1:out:PDO:", "bn:write:1", "bn:write:2"]
assert d["input"][1] == {"key": "io:C1:in:PDI:1", "first_bit": 0, "bits": 32, "writes": True,
                         "name": 'channel 1 process data in "Temperature"'}
assert d["output"][1]["writes"] is True and d["input"][4]["writes"] is False
for f in d["findings"]:
    assert list(f) == ["kind", "area", "first_bit", "bits", "keys"], f
assert d["findings"][1] == {"kind": "overlap", "area": "input", "first_bit": 32, "bits": 1,
                            "keys": ["io:C1:pin2", "io:C2:in:PDI:1"]}
assert [(f["kind"], f["area"], f["first_bit"], f["bits"]) for f in d["findings"]] == [
    ("width", "input", 16, 16), ("overlap", "input", 32, 1), ("overlap", "input", 40, 1),
    ("unused", "output", 11512, 8), ("beyond", "output", 11512, 16)], d["findings"]
PY

# A clean project: no line, exit 0; JSON with an empty findings list.
printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="62" Position="0" Bit="" Length="4" Swap="N" Mnemonic="T"/></BACnet_in_Read><BACnet_in_Write><row Data_Type="Analog Out" Eng_Unit="95" Position="0" Bit="" Length="2" Swap="N" Mnemonic="S"/></BACnet_in_Write></BACnet_to_Modbus>' \
    >"$p/BACnet_Slave_SetAccess.xml"
sed -i 's/Position="4" Bit="0" Name="Pressure"/Position="6" Bit="0" Name="Pressure"/' "$p/IOLink_SetAccess.xml"
# Ports whose device copy is missing or lies outside the IODD folder are compiled without
# their lists: their items, all at byte 0, are no users.
for name in gone.xml ../ParGen.xml; do
    sed -i "s|</IO-Link_Channels>|<Channel><IODD_File FileName=\"$name\" Pin4Mode=\"IO-Link\"/><ProcessData><ProcessDataIn><PD_Record VariableId=\"X\" BitLength=\"8\" Position=\"0\" Bit=\"0\"/></ProcessDataIn></ProcessData></Channel></IO-Link_Channels>|" \
        "$p/IOLink_SetAccess.xml"
done
"$cli" --workspace "$tmp/ws" map "$p" >"$tmp/out" 2>"$tmp/err" || fail "clean project exits 0: $(cat "$tmp/out" "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "no line for a clean project: $(cat "$tmp/out")"
"$cli" --workspace "$tmp/ws" map --json "$p" >"$tmp/out.json" || fail "clean --json exits 0"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["findings"] == [] and len(d["input"]) == 5' \
    "$tmp/out.json" || fail "clean JSON: $(cat "$tmp/out.json")"

# A file the compile refuses is left out of the map with its reason on stderr: exit 1.
printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="62" Position="x" Length="4"/></BACnet_in_Read></BACnet_to_Modbus>' \
    >"$p/BACnet_Slave_SetAccess.xml"
"$cli" --workspace "$tmp/ws" map "$p" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || fail "a refused file exits 1"
grep -q "BACnet_in_Read row 1" "$tmp/err" || fail "the refused row is named: $(cat "$tmp/err")"

# Usage errors exit 2.
"$cli" --workspace "$tmp/ws" map 2>/dev/null; [ $? -eq 2 ] || fail "no project exits 2"
"$cli" --workspace "$tmp/ws" map "$p" "$p" 2>/dev/null; [ $? -eq 2 ] || fail "two projects exit 2"
"$cli" --workspace "$tmp/ws" map "$p" --text 2>/dev/null; [ $? -eq 2 ] || fail "an unknown option exits 2"
"$cli" --workspace "$tmp/ws" map "$tmp/none" 2>/dev/null; [ $? -eq 2 ] || fail "missing project exits 2"
echo ok

#!/usr/bin/env bash
# kestrion-cli objects: BACnet objects proposed from the process data of the IO-Link devices;
# printed, or appended to the object file with --apply, after which map and check are clean.
# Arguments: CLI_BINARY TESTS_DATA_DIR SHARED_DIR
set -u
cli=$1
shared=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -d "$shared/iodd/stddef" ] || { echo "SKIP: no $shared/iodd/stddef"; exit 0; }

mkdir -p "$tmp/ws/IOLink_StaDef"
cp "$shared"/iodd/stddef/IODD-StandardDefinitions*.xml "$tmp/ws/IOLink_StaDef/"
p="$tmp/Plant1"
mkdir -p "$p/IODD"
cat >"$p/IODD/dev.xml" <<'XML'
<IODevice xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>
<ProfileBody><DeviceIdentity vendorName="V"/><DeviceFunction>
<ProcessDataCollection><ProcessData id="P">
<ProcessDataIn id="PI" bitLength="56"><Datatype xsi:type="RecordT" bitLength="56">
<RecordItem subindex="1" bitOffset="55"><SimpleDatatype xsi:type="BooleanT"/><Name textId="T_Sw"/></RecordItem>
<RecordItem subindex="2" bitOffset="32"><SimpleDatatype xsi:type="UIntegerT" bitLength="16"/><Name textId="T_Level"/></RecordItem>
<RecordItem subindex="3" bitOffset="0"><SimpleDatatype xsi:type="StringT" fixedLength="4"/><Name textId="T_Tag"/></RecordItem>
</Datatype><Name textId="T_In"/></ProcessDataIn>
<ProcessDataOut id="PO" bitLength="8"><Datatype xsi:type="UIntegerT" bitLength="8">
<SingleValue value="0"><Name textId="T_Off"/></SingleValue><SingleValue value="1"><Name textId="T_On"/></SingleValue>
</Datatype><Name textId="T_Mode"/></ProcessDataOut>
</ProcessData></ProcessDataCollection>
<UserInterface><MenuCollection><Menu id="M"><RecordItemRef variableId="V_ProcessDataInput" subindex="2" gradient="1" unitCode="1342"/></Menu></MenuCollection></UserInterface>
</DeviceFunction></ProfileBody>
<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2"/></TransportLayers></CommNetworkProfile>
<ExternalTextCollection><PrimaryLanguage xml:lang="en">
<Text id="T_Sw" value="Switch"/><Text id="T_Level" value="Level"/><Text id="T_Tag" value="Tag"/><Text id="T_In" value="In"/>
<Text id="T_Mode" value="Mode"/><Text id="T_Off" value="off"/><Text id="T_On" value="on"/>
</PrimaryLanguage></ExternalTextCollection></IODevice>
XML
cat >"$p/IOLink_SetAccess.xml" <<'XML'
<IO-Link><IO-Link_Channels>
<Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link"/>
<ProcessData><processDataCondition>0</processDataCondition>
<ProcessDataIn>
<PD_Record VariableId="PI" SubIndex="1" BitLength="1" Gradient="1" Offset="0" UnitCode="" Position="0" Bit="0" BitOffset="55"/>
<PD_Record VariableId="PI" SubIndex="2" BitLength="16" Gradient="1" Offset="0" UnitCode="1342" Position="1" Bit="0" BitOffset="32"/>
<PD_Record VariableId="PI" SubIndex="3" BitLength="32" Gradient="1" Offset="0" UnitCode="" Position="3" Bit="0" BitOffset="0"/>
</ProcessDataIn>
<ProcessDataOut><PD_Record VariableId="PO" SubIndex="" BitLength="8" Gradient="1" Offset="0" UnitCode="-1" Position="0" Bit="0" BitOffset="0"/></ProcessDataOut>
</ProcessData></Channel>
</IO-Link_Channels></IO-Link>
XML
cat >"$p/BACnet_Slave_SetAccess.xml" <<'XML'
<BACnet_to_Modbus><BACnet_in_Read>
<row Data_Type="Analog Input" Eng_Unit="95" Position="3" Bit="" Length="4" Swap="Y" SwapWord="N" Mnemonic="Switch"/>
</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>
XML
cp "$p/BACnet_Slave_SetAccess.xml" "$tmp/before.xml"

"$cli" --workspace "$tmp/ws" objects "$p" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 0 ] || fail "proposal exit 0: $(cat "$tmp/err")"
[ ! -s "$tmp/err" ] || fail "nothing on stderr: $(cat "$tmp/err")"
expected='read row 2: Binary Input, unit 95, byte 0 bit 0, length 1, swap N, "Switch 2" <- channel 1 process data in "Switch"
read row 3: Analog Input, unit 98, byte 1 bit 0, length 2, swap Y, "Level" <- channel 1 process data in "Level"
write row 1: Multi State Output, unit 95, byte 0 bit 0, length 1, swap N, "Mode" <- channel 1 process data out "Mode"
left out channel 1 process data in "Tag": read object 1 (Analog Input) "Switch" already covers it'
[ "$(cat "$tmp/out")" = "$expected" ] || fail "proposal lines: $(cat "$tmp/out")"
cmp -s "$p/BACnet_Slave_SetAccess.xml" "$tmp/before.xml" || fail "without --apply nothing is written"

"$cli" --workspace "$tmp/ws" objects "$p" --channels 2,3 >"$tmp/out" 2>&1
[ $? -eq 0 ] && [ ! -s "$tmp/out" ] || fail "other channels propose nothing: $(cat "$tmp/out")"
for bad in "--channels 9" "--channels 1,x" "--channels" "--apply --bogus"; do
    # shellcheck disable=SC2086
    "$cli" --workspace "$tmp/ws" objects "$p" $bad >/dev/null 2>&1
    [ $? -eq 2 ] || fail "usage error for: $bad"
done

"$cli" --workspace "$tmp/ws" objects "$p" --apply >"$tmp/out" 2>"$tmp/err"
[ $? -eq 0 ] || fail "--apply exit 0: $(cat "$tmp/err")"
grep -q '^added 3 objects to ' "$tmp/out" || fail "--apply says what it added: $(cat "$tmp/out")"
grep -q 'Mnemonic="Switch 2"' "$p/BACnet_Slave_SetAccess.xml" || fail "appended rows"
"$cli" --workspace "$tmp/ws" map "$p" >"$tmp/out" 2>&1 || fail "map clean after --apply: $(cat "$tmp/out")"
"$cli" --workspace "$tmp/ws" check "$p" >"$tmp/out" 2>&1 || fail "check passes: $(cat "$tmp/out")"

# Asked again, every item is covered: nothing more to add, the file stays as it is.
cp "$p/BACnet_Slave_SetAccess.xml" "$tmp/after.xml"
"$cli" --workspace "$tmp/ws" objects "$p" --apply >"$tmp/out" 2>&1 || fail "second --apply"
[ "$(grep -c 'already covers it' "$tmp/out")" = 4 ] || fail "all covered: $(cat "$tmp/out")"
grep -q '^nothing to add$' "$tmp/out" || fail "nothing to add: $(cat "$tmp/out")"
cmp -s "$p/BACnet_Slave_SetAccess.xml" "$tmp/after.xml" || fail "nothing written the second time"

# A table with a row without Data Type before other rows: the save would keep only the rows
# above the gap, so nothing is written and the check's reason is told.
cat >"$p/BACnet_Slave_SetAccess.xml" <<'XML'
<BACnet_to_Modbus><BACnet_in_Read>
<row Data_Type="Analog Input" Eng_Unit="95" Position="3" Bit="" Length="4" Swap="Y" SwapWord="N" Mnemonic="Switch"/>
<row Data_Type="" Eng_Unit="" Position="" Bit="" Length="" Swap="N" SwapWord="N" Mnemonic=""/>
<row Data_Type="Analog Input" Eng_Unit="95" Position="20" Bit="" Length="4" Swap="Y" SwapWord="N" Mnemonic="Far"/>
</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>
XML
cp "$p/BACnet_Slave_SetAccess.xml" "$tmp/gap.xml"
"$cli" --workspace "$tmp/ws" objects "$p" --apply >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] || fail "a gap in a table: exit 1: $(cat "$tmp/out" "$tmp/err")"
grep -q 'Data Type is empty' "$tmp/err" || fail "the check's reason: $(cat "$tmp/err")"
! grep -q '^added' "$tmp/out" || fail "nothing said to be added: $(cat "$tmp/out")"
cmp -s "$p/BACnet_Slave_SetAccess.xml" "$tmp/gap.xml" || fail "a file with a gap is kept"

# An object file that is no XML is never replaced.
echo '<BACnet_to_Modbus>' >"$p/BACnet_Slave_SetAccess.xml"
"$cli" --workspace "$tmp/ws" objects "$p" --apply >/dev/null 2>&1
[ $? -eq 1 ] || fail "unreadable object file: exit 1"
[ "$(cat "$p/BACnet_Slave_SetAccess.xml")" = '<BACnet_to_Modbus>' ] || fail "unreadable file kept"
echo ok

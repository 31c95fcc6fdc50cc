#!/usr/bin/env bash
# kestrion-cli check over the project files: findings, their language and the exit status.
# Arguments: CLI_BINARY TESTS_DATA_DIR SHARED_DIR
set -uo pipefail
cli=$1
data=$2/pargen
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# expect NAME STATUS EXPECTED_STDOUT -- COMMAND...
expect() {
    local name=$1 status=$2 expected=$3
    shift 4
    local out rc
    out=$("$@" 2>"$tmp/stderr")
    rc=$?
    if [ "$rc" != "$status" ] || [ "$out" != "$expected" ]; then
        echo "FAIL $name: status $rc (expected $status)"
        echo "  stdout: $out"
        echo "  expected: $expected"
        echo "  stderr: $(cat "$tmp/stderr")"
        failures=$((failures + 1))
    else
        echo "pass $name"
    fi
}

# An empty workspace: English defaults.
mkdir -p "$tmp/ws" "$tmp/new-project"
ws=(--workspace "$tmp/ws")

expect "project without ParGen.xml uses the defaults" 0 "ok" -- \
    "$cli" "${ws[@]}" check "$tmp/new-project"

expect "first failing rule only, as text number and message" 1 \
    "error 0939: Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001" -- \
    "$cli" "${ws[@]}" check "$data/bad-port"

expect "values the dialog cannot show are warnings" 0 \
"warning 1131: Warning ParGen!! BACnet_Type holds \"7\", which is not one of its choices: \"BACnet/IP\" is used in its place
warning 1132: Warning ParGen!! WebServer_Username is longer than its field allows: it is shortened to \"adminis\"" -- \
    "$cli" "${ws[@]}" check "$data/type-out-of-list"

expect "a file that is not XML is an error" 1 \
    "error 1130: Error ParGen!! The file ParGen.xml could not be read (it is not a valid XML file): the default values are used in its place" -- \
    "$cli" "${ws[@]}" check "$data/not-xml"

# A ParGen.xml that cannot be read is reported with the system's reason, not as "not XML".
mkdir -p "$tmp/unreadable/ParGen.xml" "$tmp/fifo"
mkfifo "$tmp/fifo/ParGen.xml"
expect "a folder in place of the file says why it cannot be read" 1 \
    "error 1135: Error ParGen!! The file ParGen.xml could not be read: Is a directory" -- \
    "$cli" "${ws[@]}" check "$tmp/unreadable"
expect "a FIFO in place of the file is refused without blocking" 1 \
    "error 1135: Error ParGen!! The file ParGen.xml could not be read: not a regular file" -- \
    timeout 10 "$cli" "${ws[@]}" check "$tmp/fifo"

# The object table is checked after the parameters, with the limit their description
# setting gives.
mkdir -p "$tmp/objects"
cat >"$tmp/objects/BACnet_Slave_SetAccess.xml" <<'XML'
<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="62" Position="0" Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic=""/><row Data_Type="Analog Input" Eng_Unit="62" Position="1437" Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic=""/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>
XML
# Nothing fills what these read objects take: the map's warnings follow the errors and leave
# the exit status to them.
unfed_objects='warning unfed input byte 0 bit 0: read object 1 (Analog Input)
warning unfed input byte 1437 bit 0: read object 2 (Analog Input)
warning beyond input byte 1437 bit 0: read object 2 (Analog Input)'
expect "an object that runs past the array" 1 \
"error 2146: Error row 2!! [BACnet in Read] Too many bytes to save starting from the Position indicate
$unfed_objects" -- \
    "$cli" "${ws[@]}" check "$tmp/objects"

# A hand-edited file with an empty Data Type before objects: the rows after it would go
# unchecked and be dropped by the next save from the window, so the check names the gap.
mkdir -p "$tmp/gap"
cat >"$tmp/gap/BACnet_Slave_SetAccess.xml" <<'XML'
<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="" Eng_Unit="" Position="" Bit="" Length="" Swap="N" SwapWord="N" Mnemonic=""/><row Data_Type="Analog Input" Eng_Unit="x" Position="0" Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic=""/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>
XML
cat >"$tmp/gap/BACnet_BDT.xml" <<'XML'
<BACnet_BDT><row Enable="Y"/><row Enable="Y" IP_Address="10.0.0.1" SubNet_Mask="255.0.0.0" Port="47808" Mnemonic=""/></BACnet_BDT>
XML
expect "an empty row before data, in the object and the distribution file" 1 \
"error 2230: Error row 1!! [BACnet in Read] Data Type is empty, but this row or a row below it holds data: an empty Data Type ends the table and nothing after it would be saved. Choose a Data Type or delete the row
error 2232: Error row 1!! IP Address is empty, but this row or a row below it holds data: an empty IP Address ends the table and nothing after it would be saved. Fill in the IP Address or delete the row" -- \
    "$cli" "${ws[@]}" check "$tmp/gap"

# The IO-Link channels are checked after the parameters and before the object table.
mkdir -p "$tmp/iolink"
cp "$tmp/objects/BACnet_Slave_SetAccess.xml" "$tmp/iolink/"
cat >"$tmp/iolink/IOLink_SetAccess.xml" <<'XML'
<IO-Link><IO-Link_Channels><Channel><IODD_File FileName="" Pin4Mode="Disable"/></Channel><Channel><IODD_File FileName="" Pin4Mode="IO-Link"/></Channel></IO-Link_Channels></IO-Link>
XML
expect "an IO-Link channel without a device comes before the objects" 1 \
"error 1700: Error in Channel #02!! Must Select an IODD file for use this channel
error 2146: Error row 2!! [BACnet in Read] Too many bytes to save starting from the Position indicate
$unfed_objects" -- \
    "$cli" "${ws[@]}" check "$tmp/iolink"

expect "messages in the workspace's language" 1 \
    "error 0939: Errore BACnet!! La PORTA deve essere tra 0 e 65535, diversa da 10000 e 10001" -- \
    "$cli" --workspace "$data/workspace-italiano" check "$data/bad-port"

expect "no project folder is a usage error" 2 "" -- "$cli" "${ws[@]}" check
expect "two project folders are a usage error" 2 "" -- \
    "$cli" "${ws[@]}" check "$data/bad-port" "$data/not-xml"
expect "a missing project folder is unreadable" 2 "" -- \
    "$cli" "${ws[@]}" check "$tmp/no-such-project"
expect "a file is not a project folder" 2 "" -- \
    "$cli" "${ws[@]}" check "$data/bad-port/ParGen.xml"

# Check and compile agree: what the compile refuses the check reports first, with the row;
# what the check passes compiles. One field of a valid object changed per case. The objects
# read bytes no device fills, so a project the check passes has the map's warnings and no
# error.
agree() {
    local name=$1 expected=$2 field=$3
    local dir="$tmp/agree-$name" passes=0
    [[ "$expected" == error* ]] || passes=1
    mkdir -p "$dir"
    printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="62" Position="0" Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic=""/><row %s Swap="N" SwapWord="N" Mnemonic=""/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>' \
        "$field" >"$dir/BACnet_Slave_SetAccess.xml"
    expect "check: $name" "$([ $passes = 1 ] && echo 0 || echo 1)" "$expected" -- \
        "$cli" "${ws[@]}" check "$dir"
    "$cli" "${ws[@]}" compile "$dir" >/dev/null 2>"$tmp/compile-err"
    local rc=$? want=1
    [ $passes = 1 ] && want=0
    if [ "$rc" != "$want" ]; then
        echo "FAIL compile: $name: status $rc: $(cat "$tmp/compile-err")"
        failures=$((failures + 1))
    else
        echo "pass compile: $name"
    fi
}
agree "binary object without a Length" \
    'error 2330: Error row 2!! [BACnet in Read] Length "" is not an integer: the device image cannot be compiled' \
    'Data_Type="Binary Input" Eng_Unit="95" Position="4" Bit="0" Length=""'
agree "unit with a sign" \
    'warning unfed input byte 0 bit 0: read object 1 (Analog Input)
warning unfed input byte 4 bit 0: read object 2 (Analog Input)' \
    'Data_Type="Analog Input" Eng_Unit="+7" Position="4" Bit="" Length="4"'
agree "position with a blank" \
    'error 2134: Error row 2!! [BACnet in Read] Position must be between 0 and 1439' \
    'Data_Type="Analog Input" Eng_Unit="62" Position=" 4" Bit="" Length="4"'
agree "Integer Value longer than a record holds" \
    'error 2330: Error row 2!! [BACnet in Read] Length "300" is outside 0 to 255, the values its field in the device image holds: the device image cannot be compiled' \
    'Data_Type="Integer Value" Eng_Unit="0" Position="4" Bit="" Length="300"'

# The internal array: where the two sides meet badly the map's findings are warnings, listed
# after the checks' findings; they leave the exit status to the checks. A device copy with
# process data lists is enough: the channel file places the items.
overlap="$tmp/overlap"
mkdir -p "$overlap/IODD"
printf '<IODevice><ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2" minCycleTime="2300"/></TransportLayers></CommNetworkProfile></IODevice>' \
    >"$overlap/IODD/dev.xml"
cat >"$overlap/IOLink_SetAccess.xml" <<'XML'
<IO-Link><IO-Link_Channels>
<Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link" ReadPin2="Y" Pin2Pos="14" Pin2Bit="0" Pin2Mne="Door"/>
<ProcessData><ProcessDataIn><PD_Record VariableId="PDI" SubIndex="1" BitLength="16" Position="0" Bit="0" Name="Temperature"/></ProcessDataIn></ProcessData></Channel>
<Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link"/>
<ProcessData><ProcessDataIn><PD_Record VariableId="PDI" SubIndex="1" BitLength="8" Position="14" Bit="0" Name="Pressure"/></ProcessDataIn></ProcessData></Channel>
</IO-Link_Channels></IO-Link>
XML
overlap_line='warning overlap input byte 14 bit 0: channel 1 pin 2 "Door", channel 2 process data in "Pressure"'
expect "an overlap alone is a warning: no ok, exit 0" 0 "$overlap_line" -- \
    "$cli" "${ws[@]}" check "$overlap"
"$cli" "${ws[@]}" map "$overlap" >"$tmp/map-out" 2>&1
if [ "$(cat "$tmp/map-out")" != "$overlap_line" ]; then
    echo "FAIL map prints the same line: $(cat "$tmp/map-out")"
    failures=$((failures + 1))
fi
cp "$data/type-out-of-list/ParGen.xml" "$overlap/"
expect "the overlap comes after the checks' warnings" 0 \
"warning 1131: Warning ParGen!! BACnet_Type holds \"7\", which is not one of its choices: \"BACnet/IP\" is used in its place
warning 1132: Warning ParGen!! WebServer_Username is longer than its field allows: it is shortened to \"adminis\"
$overlap_line" -- \
    "$cli" "${ws[@]}" check "$overlap"
cp "$data/bad-port/ParGen.xml" "$overlap/"
expect "an error keeps exit 1, the overlap follows it" 1 \
"error 0939: Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001
$overlap_line" -- \
    "$cli" "${ws[@]}" check "$overlap"

# A file the compile refuses is left out of the map. The check refuses it with its own error
# and lists no finding of the map's remaining half (here every object would be "unfed").
left_out() {
    local name=$1 file=$2 content=$3
    local dir="$tmp/left-out-$name"
    mkdir -p "$dir"
    cp -r "$overlap/IODD" "$overlap/IOLink_SetAccess.xml" "$dir/"
    printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="62" Position="100" Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic="T"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>' \
        >"$dir/BACnet_Slave_SetAccess.xml"
    printf '%s' "$content" >"$dir/$file"
    "$cli" "${ws[@]}" map "$dir" >/dev/null 2>"$tmp/map-err"
    "$cli" "${ws[@]}" check "$dir" >"$tmp/check-out" 2>&1
    local rc=$?
    if ! grep -q "left out of the map" "$tmp/map-err" || [ $rc != 1 ] ||
        ! grep -q '^error ' "$tmp/check-out" ||
        grep -Eq '^warning (overlap|unfed|unused|width|beyond) ' "$tmp/check-out"; then
        echo "FAIL left out: $name: status $rc"
        echo "  map: $(cat "$tmp/map-err")"
        echo "  check: $(cat "$tmp/check-out")"
        failures=$((failures + 1))
    else
        echo "pass left out: $name"
    fi
}
left_out "ParGen.xml not XML" ParGen.xml '<ParGen'
left_out "channel file not XML" IOLink_SetAccess.xml '<IO-Link><IO-Link_Channels>'
left_out "object Position no number" BACnet_Slave_SetAccess.xml \
    '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="62" Position="x" Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic=""/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>'

[ -z "$(ls -A "$tmp/new-project")" ] || { echo "FAIL check wrote into the project"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]

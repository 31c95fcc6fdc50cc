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
expect "an object that runs past the array" 1 \
    "error 2146: Error row 2!! [BACnet in Read] Too many bytes to save starting from the Position indicate" -- \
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
error 2146: Error row 2!! [BACnet in Read] Too many bytes to save starting from the Position indicate" -- \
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
# what the check passes compiles. One field of a valid object changed per case.
agree() {
    local name=$1 expected=$2 field=$3
    local dir="$tmp/agree-$name"
    mkdir -p "$dir"
    printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="62" Position="0" Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic=""/><row %s Swap="N" SwapWord="N" Mnemonic=""/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>' \
        "$field" >"$dir/BACnet_Slave_SetAccess.xml"
    expect "check: $name" "$([ "$expected" = ok ] && echo 0 || echo 1)" "$expected" -- \
        "$cli" "${ws[@]}" check "$dir"
    "$cli" "${ws[@]}" compile "$dir" >/dev/null 2>"$tmp/compile-err"
    local rc=$? want=1
    [ "$expected" = ok ] && want=0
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
agree "unit with a sign" ok 'Data_Type="Analog Input" Eng_Unit="+7" Position="4" Bit="" Length="4"'
agree "position with a blank" \
    'error 2134: Error row 2!! [BACnet in Read] Position must be between 0 and 1439' \
    'Data_Type="Analog Input" Eng_Unit="62" Position=" 4" Bit="" Length="4"'
agree "Integer Value longer than a record holds" \
    'error 2330: Error row 2!! [BACnet in Read] Length "300" is outside 0 to 255, the values its field in the device image holds: the device image cannot be compiled' \
    'Data_Type="Integer Value" Eng_Unit="0" Position="4" Bit="" Length="300"'

[ -z "$(ls -A "$tmp/new-project")" ] || { echo "FAIL check wrote into the project"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]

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

# A ParGen.xml that is there but gives no values: nothing written, the reason on stderr,
# exit 1, as the compile refuses it; no read may hang or fill the memory.
printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Binary Input" Eng_Unit="95" Mnemonic="Door"/></BACnet_in_Read></BACnet_to_Modbus>' \
    >"$tmp/Plant1/BACnet_Slave_SetAccess.xml"
good='<Par_Gen><BACnet_DEV_IDE>777</BACnet_DEV_IDE></Par_Gen>'
while IFS='|' read -r what says; do
    rm -rf "$tmp/Plant1/ParGen.xml" "$tmp/out.csv"
    case $what in
    empty) : >"$tmp/Plant1/ParGen.xml" ;;
    truncated) printf '%s' "${good:0:30}" >"$tmp/Plant1/ParGen.xml" ;;
    appended) printf '%s<x/>' "$good" >"$tmp/Plant1/ParGen.xml" ;;
    folder) mkdir "$tmp/Plant1/ParGen.xml" ;;
    fifo) mkfifo "$tmp/Plant1/ParGen.xml" ;;
    zero) ln -s /dev/zero "$tmp/Plant1/ParGen.xml" ;;
    esac
    timeout 60 "$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" "$tmp/out.csv" 2>"$tmp/err" </dev/null
    rc=$?
    [ $rc -eq 1 ] || fail "ParGen.xml $what: exit $rc"
    [ ! -e "$tmp/out.csv" ] || fail "ParGen.xml $what: nothing is written"
    grep -q "^kestrion-cli: error 2360: Error EDE!! The file ParGen.xml could not be read (.*$says" "$tmp/err" \
        || fail "ParGen.xml $what: the reason is told: $(cat "$tmp/err")"
done <<'CASES'
empty|not well-formed XML
truncated|not well-formed XML
appended|not well-formed XML: a second root element
folder|Is a directory
fifo|not a regular file
zero|not a regular file
CASES
# No file, or no element: the device instance 1.
for pargen in none '<Par_Gen/>'; do
    rm -rf "$tmp/Plant1/ParGen.xml"
    [ "$pargen" = none ] || printf '%s' "$pargen" >"$tmp/Plant1/ParGen.xml"
    "$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" "$tmp/out.csv" || fail "ParGen.xml $pargen: exit 0"
    grep -q $'^1_Door_0;1;Door;3;0;Door;95;\r$' "$tmp/out.csv" || fail "ParGen.xml $pargen: device instance 1"
done

# Control characters in the project folder's name: "?" in the file, escaped on the terminal.
# (A Windows folder name cannot hold them: not run against the Windows build.)
if [ -z "${KESTRION_EMULATED:-}" ]; then
    odd=$'Pl\033[2Jant\tX'
    mkdir "$tmp/$odd"
    "$cli" --workspace "$tmp/ws" ede "$tmp/$odd" "$tmp/odd.csv" || fail "odd name: exit 0"
    head -1 "$tmp/odd.csv" | grep -q $'^PROJECT_NAME; Tavrin--Pl?\\[2Jant?X;;;;;;\r$' || fail "odd name: $(head -1 "$tmp/odd.csv" | od -c)"
    "$cli" --workspace "$tmp/ws" ede "$tmp/$odd/none" "$tmp/odd.csv" 2>"$tmp/err"
    grep -q 'Pl\\x1b\[2Jant\\x09X/none' "$tmp/err" || fail "odd name escaped on stderr: $(od -c "$tmp/err")"
    ! grep -q $'\033' "$tmp/err" || fail "no raw escape on stderr"
fi

# The official layout: 16 fields on every line, the companion files beside the main file.
printf '<Par_Gen><BACnet_DEV_IDE>1001</BACnet_DEV_IDE></Par_Gen>' >"$tmp/Plant1/ParGen.xml"
printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Binary Input" Eng_Unit="95" Position="12" Bit="0" Length="2" Mnemonic="Door, front"/></BACnet_in_Read><BACnet_in_Write><row Data_Type="Multi State Output" Eng_Unit="95" Position="3" Bit="0" Length="1" Mnemonic="Mode"/></BACnet_in_Write></BACnet_to_Modbus>' \
    >"$tmp/Plant1/BACnet_Slave_SetAccess.xml"
for sep in ';' ','; do
    rm -rf "$tmp/off" && mkdir "$tmp/off"
    args=(--official)
    [ "$sep" = ';' ] || args+=(--separator "$sep")
    "$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" "$tmp/off/Plant1_EDE.csv" "${args[@]}" || fail "official $sep: exit 0"
    [ "$(ls "$tmp/off" | sort | tr '\n' ' ')" = "Plant1_EDE.csv Plant1_ObjTypes.csv Plant1_StateTexts.csv Plant1_Units.csv " ] \
        || fail "official $sep: companion files: $(ls "$tmp/off")"
    main="$tmp/off/Plant1_EDE.csv"
    head -1 "$main" | grep -q "^#Engineering-Data-Exchange - B.I.G.-EU" || fail "official $sep: first line"
    grep -q "^VERSION_OF_LAYOUT${sep}2.2${sep}" "$main" || fail "official $sep: layout 2.2"
    [ "$(grep -c $'\r$' "$main")" -eq "$(wc -l <"$main")" ] || fail "official $sep: CR LF"
    [ "$(wc -l <"$main")" -eq 11 ] || fail "official $sep: eight header lines, the device and two objects"
    # Fields with the separator are quoted; an unquoted count finds 15 separators a line.
    bad=$(sed 's/"[^"]*"//g' "$main" | tr -d '\r' | awk -F"$sep" 'NF != 16' | head -1)
    [ -z "$bad" ] || fail "official $sep: not 16 fields: $bad"
    grep -q "${sep}IN 12.0 len 2"$'\r$' "$main" || fail "official $sep: read address"
    grep -q "^1001_Mode_0${sep}1001${sep}Mode${sep}14${sep}0${sep}Mode${sep}${sep}${sep}${sep}Y${sep}${sep}${sep}${sep}1${sep}95${sep}OUT 3.0 len 1"$'\r$' "$main" \
        || fail "official $sep: write object line"
    grep -q "^95${sep}no-units"$'\r$' "$tmp/off/Plant1_Units.csv" || fail "official $sep: units"
    grep -q "^14${sep}Multi-state Output"$'\r$' "$tmp/off/Plant1_ObjTypes.csv" || fail "official $sep: types"
done
grep -q '^"1001_Door, front_0",1001,"Door, front",3,' "$tmp/off/Plant1_EDE.csv" || fail "a field with the separator is quoted"
"$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" "$tmp/plain.csv" || fail "default layout: exit 0"
grep -q $'^1001_Door, front_0;1001;Door, front;3;0;Door, front;95;\r$' "$tmp/plain.csv" || fail "the default layout is unchanged"
# Refusals: a wrong separator, a separator without --official; and nothing written when
# the export fails.
"$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" "$tmp/x.csv" --official --separator '|' 2>/dev/null
[ $? -eq 2 ] || fail "a separator other than ; or , is a usage error"
"$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" "$tmp/x.csv" --separator , 2>/dev/null
[ $? -eq 2 ] || fail "--separator without --official is a usage error"
[ ! -e "$tmp/x.csv" ] || fail "nothing written on a usage error"
printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input"/></BACnet_in_Read></BACnet_to_Modbus>' \
    >"$tmp/Plant1/BACnet_Slave_SetAccess.xml"
rm -rf "$tmp/off" && mkdir "$tmp/off"
"$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" "$tmp/off/P.csv" --official 2>"$tmp/err"
[ $? -eq 1 ] || fail "official: incomplete row exits 1"
[ -z "$(ls -A "$tmp/off")" ] || fail "official: nothing written from an incomplete file: $(ls "$tmp/off")"
grep -q "error 2165" "$tmp/err" || fail "official: the reason is told"

# The check before writing: its findings are warnings on stderr, the file is written and the
# exit status stays 0, in both layouts.
printf '<Par_Gen><BACnet_DEV_IDE>4194303</BACnet_DEV_IDE></Par_Gen>' >"$tmp/Plant1/ParGen.xml"
printf '<BACnet_to_Modbus><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="62" Mnemonic="Flow temperature supply"/><row Data_Type="Analog Input" Eng_Unit="62" Mnemonic="Flow temperature return"/></BACnet_in_Read></BACnet_to_Modbus>' \
    >"$tmp/Plant1/BACnet_Slave_SetAccess.xml"
for layout in own --official; do
    rm -rf "$tmp/chk" && mkdir "$tmp/chk"
    args=()
    [ "$layout" = own ] || args=(--official)
    "$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" "$tmp/chk/c.csv" "${args[@]}" >"$tmp/outp" 2>"$tmp/err" \
        || fail "$layout: findings leave the exit status 0"
    [ -s "$tmp/chk/c.csv" ] || fail "$layout: the file is written all the same"
    [ ! -s "$tmp/outp" ] || fail "$layout: nothing on stdout"
    grep -q '^kestrion-cli: warning 2337: Warning EDE!! The device instance "4194303"' "$tmp/err" \
        || fail "$layout: device instance: $(cat "$tmp/err")"
    grep -q '^kestrion-cli: warning 2333: .*"Flow temperatu_2" would be free$' "$tmp/err" \
        || fail "$layout: names that the cut makes equal: $(cat "$tmp/err")"
done

"$cli" --workspace "$tmp/ws" ede "$tmp/Plant1" 2>/dev/null; [ $? -eq 2 ] || fail "missing output file is a usage error"
"$cli" --workspace "$tmp/ws" ede "$tmp/none" "$tmp/x.csv" 2>/dev/null; [ $? -eq 2 ] || fail "missing project is a usage error"
echo ok

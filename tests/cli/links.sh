#!/usr/bin/env bash
# kestrion-cli compile on a project with links planted in it: whatever they point to, nothing
# outside the project changes, and the IODD folder is read only when it is the project's own.
# Arguments: CLI_BINARY TESTS_DATA_DIR SHARED_DIR
set -u
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Names, kinds, link targets and contents of everything outside the project, as one hash.
outside() {
    (cd "$tmp/outside" && find . -printf '%p %y %l\n' | sort && find . -type f -exec sha256sum {} + | sort) |
        sha256sum
}

device='<IODevice><ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2" minCycleTime="2300"/></TransportLayers></CommNetworkProfile></IODevice>'
mkdir -p "$tmp/ws" "$tmp/outside/folder"
printf 'victim' >"$tmp/outside/victim.txt"
printf '%s' "$device" >"$tmp/outside/folder/dev.xml"

# link in the project | its target outside | exit status | what stderr says
while IFS='|' read -r link target status says; do
    p="$tmp/P"
    rm -rf "$p"
    mkdir -p "$p/bin" "$p/IODD"
    printf '%s' "$device" >"$p/IODD/dev.xml"
    printf '<IO-Link><IO-Link_Channels><Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link"/></Channel></IO-Link_Channels></IO-Link>' \
        >"$p/IOLink_SetAccess.xml"
    rm -rf "${p:?}/$link"
    ln -s "$tmp/outside/$target" "$p/$link"
    before=$(outside)
    "$cli" --workspace "$tmp/ws" compile "$p" >"$tmp/out" 2>"$tmp/err" </dev/null
    rc=$?
    [ "$rc" -eq "$status" ] || fail "$link: exit $rc: $(cat "$tmp/err")"
    [ -z "$says" ] || grep -q -- "$says" "$tmp/err" || fail "$link: stderr says '$says': $(cat "$tmp/err")"
    [ "$(outside)" = "$before" ] || fail "$link: something outside the project changed"
    if [ "$status" -eq 0 ]; then
        [ -f "$p/bin/bank1.bin" ] && [ ! -L "$p/bin/bank1.bin" ] || fail "$link: bank1.bin is a file of its own"
        [ -f "$p/bin/bank2.bin" ] && [ ! -L "$p/bin/bank2.bin" ] || fail "$link: bank2.bin is a file of its own"
    else
        [ ! -s "$tmp/out" ] || fail "$link: nothing is reported written"
    fi
done <<'CASES'
bin|folder|1|bin: a symbolic link in the place of the folder
bin/bank1.bin|victim.txt|0|
bin/bank2.bin|victim.txt|0|
bin/bank1.bin|gone.txt|0|
IODD|folder|0|warning 1480: .*the project's IODD folder is a symbolic link
CASES
echo ok

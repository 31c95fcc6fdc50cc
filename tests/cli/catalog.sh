#!/usr/bin/env bash
# kestrion-cli catalog: packages, files and folders added; the list sorted and searched,
# as text and JSON; hostile packages refused with nothing written. The packages are made
# here from the sample IODD files.
set -euo pipefail
cli=$1 data=$2 shared=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
iodd=$shared/iodd
if [ ! -f "$iodd/ifm-000174-20150804-IODD1.1.xml" ]; then
  [ "${CI:-}" = true ] && fail "sample IODD files missing"
  echo "sample IODD files missing: skipped"; exit 0
fi
ws=$tmp/ws
catalog=$ws/IODD_Catalog

# An empty or missing catalog lists nothing, as text and as JSON.
mkdir -p "$ws"
[ -z "$("$cli" --workspace "$ws" catalog)" ] || fail "missing catalog lists something"
[ "$("$cli" --workspace "$ws" catalog --json)" = "[]" ] || fail "missing catalog as JSON"
mkdir -p "$catalog"

python3 - "$iodd" "$tmp" <<'PY'
import io, sys, zipfile
iodd, tmp = sys.argv[1], sys.argv[2]
def read(name): return open(f"{iodd}/{name}", "rb").read()
inner = io.BytesIO()
with zipfile.ZipFile(inner, "w") as z:
    z.writestr("stego", read("STEGO-SmartSensor-CSS014-08-20190726-IODD1.1.xml"))
with zipfile.ZipFile(f"{tmp}/ifm.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("ifm-000174-20150804-IODD1.1.xml", read("ifm-000174-20150804-IODD1.1.xml"))
    z.writestr("ifm-000174-20150804-IODD1.0.1.xml", read("ifm-000174-20150804-IODD1.0.1.xml"))
    z.writestr("ifm-000174-O5D1xx-icon.png", b"\x89PNG icon")
    z.writestr("more/stego.zip", inner.getvalue())
with zipfile.ZipFile(f"{tmp}/evil.zip", "w") as z:
    z.writestr("ifm-000174-20150804-IODD1.1.xml", read("ifm-000174-20150804-IODD1.1.xml"))
    z.writestr("../../escaped.png", b"x")
PY
mkdir -p "$tmp/loose/sub"
cp "$iodd/S15C-IU.xml" "$tmp/loose/"
cp "$iodd/CGI-PD30CTDR10BPxxIO-20210501-IODD1.1.xml" "$iodd/CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-DE.xml" "$tmp/loose/sub/"

"$cli" --workspace "$ws" catalog add "$tmp/ifm.zip" "$tmp/loose" >"$tmp/add.out" || fail "add failed"
grep -qx "added ifm/more/stego/stego.xml" "$tmp/add.out" || fail "nested device: $(cat "$tmp/add.out")"
[ "$(grep -c '^added ' "$tmp/add.out")" = 5 ] || fail "five devices added: $(cat "$tmp/add.out")"
[ -f "$catalog/ifm/ifm-000174-O5D1xx-icon.png" ] || fail "icon not copied"

# The same again: duplicates, told, nothing added, exit 0.
"$cli" --workspace "$ws" catalog add "$tmp/ifm.zip" >"$tmp/again.out" || fail "duplicate add failed"
[ "$(grep -c '^already in the catalog: ' "$tmp/again.out")" = 3 ] || fail "duplicates: $(cat "$tmp/again.out")"
[ ! -e "$catalog/ifm (2)" ] || fail "duplicate package written"

# A hostile package: refused with the reason, exit 1, nothing written anywhere.
: >"$tmp/evil.err"
before=$(cd "$tmp" && find . | sort)
if "$cli" --workspace "$ws" catalog add "$tmp/evil.zip" 2>"$tmp/evil.err"; then fail "hostile package added"; fi
grep -q "refused: .*leaves the folder" "$tmp/evil.err" || fail "reason: $(cat "$tmp/evil.err")"
[ "$before" = "$(cd "$tmp" && find . | sort)" ] || fail "hostile package wrote something"

# Sorted by vendor then device; the older IODD version of a device is marked.
"$cli" --workspace "$ws" catalog >"$tmp/list.out"
cut -f1 "$tmp/list.out" | tr '\n' '|' >"$tmp/vendors"
[ "$(cat "$tmp/vendors")" = "Banner Engineering Corporation|Carlo Gavazzi|ifm electronic gmbh|ifm electronic gmbh|STEGO Elektrotechnik GmbH|" ] \
  || fail "order: $(cat "$tmp/vendors")"
grep -q "ifm/ifm-000174-20150804-IODD1.0.1.xml	(older release)" "$tmp/list.out" || fail "older release not marked"

# Search without regard to case or accents, over product ids and file names too; JSON.
[ "$("$cli" --workspace "$ws" catalog o5d152 | cut -f5 | tr '\n' ' ')" = \
  "ifm/ifm-000174-20150804-IODD1.0.1.xml ifm/ifm-000174-20150804-IODD1.1.xml " ] || fail "search by product id"
[ "$("$cli" --workspace "$ws" catalog 'stégo' 'CSS' | wc -l)" = 1 ] || fail "search with accent"
"$cli" --workspace "$ws" catalog IFM Electronic --json >"$tmp/ifm.json"
python3 - "$tmp/ifm.json" <<'PY' || fail "JSON output: $(cat "$tmp/ifm.json")"
import json, sys
rows = json.load(open(sys.argv[1]))
assert len(rows) == 2, rows
for key in ("file", "vendor", "device", "vendor_id", "device_id", "iodd_version", "release_date"):
    assert all(key in r for r in rows), key
assert rows[0]["file"] == "ifm/ifm-000174-20150804-IODD1.0.1.xml", rows[0]["file"]
assert (rows[0]["vendor_id"], rows[0]["device_id"], rows[0]["release_date"]) == ("310", "372", "2015-08-04")
assert rows[0]["superseded"] and not rows[1]["superseded"]
assert rows[1]["icon"] == "ifm/ifm-000174-O5D1xx-icon.png", rows[1]["icon"]
PY

# The workspace may also follow the command, as in "catalog --workspace DIR SEARCH".
[ "$("$cli" catalog --workspace "$ws" o5d152 --json)" = "$("$cli" --workspace "$ws" catalog o5d152 --json)" ] \
  || fail "--workspace after catalog"
"$cli" catalog add --workspace "$ws" "$tmp/ifm.zip" | grep -q '^already in the catalog: ' \
  || fail "--workspace after catalog add"

# A damaged index is rebuilt with a note, and the list stays the same.
printf 'kestrion-catalog-index\t1\nR\tbroken' >"$catalog/.kestrion-catalog-index"
"$cli" --workspace "$ws" catalog >"$tmp/rebuilt.out" 2>"$tmp/rebuilt.err"
diff "$tmp/list.out" "$tmp/rebuilt.out" || fail "rebuilt list differs"
grep -q "rebuilt" "$tmp/rebuilt.err" || fail "no note on the rebuilt index"

# Usage errors.
set +e
"$cli" --workspace "$ws" catalog add 2>/dev/null; [ $? = 2 ] || fail "add without files"
"$cli" --workspace "$ws" catalog --bogus 2>/dev/null; [ $? = 2 ] || fail "unknown option"
"$cli" catalog --json --workspace 2>/dev/null; [ $? = 2 ] || fail "--workspace without folder"
"$cli" --workspace "$ws" catalog add "$tmp/none.zip" 2>/dev/null; [ $? = 1 ] || fail "missing file"
set -e
echo ok

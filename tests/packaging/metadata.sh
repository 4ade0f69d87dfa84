#!/usr/bin/env bash
# Validates a desktop entry and its AppStream metainfo as software centres read them, and checks
# that both name the same id: the entry's file name, the metainfo's id and launchable, the icon.
#   metadata.sh DESKTOP_FILE METAINFO_FILE
set -uo pipefail
desktop=${1:?usage: $0 DESKTOP_FILE METAINFO_FILE}
metainfo=${2:?usage: $0 DESKTOP_FILE METAINFO_FILE}
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# Hints count too: desktop-file-validate prints nothing for a clean entry.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[[ -z $out ]] || fail "desktop-file-validate: $out"
# --strict fails on anything above pedantic; the pedantic hints are caught from the report.
out=$(appstreamcli validate --pedantic --strict --no-net "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $out"
if grep -qE '^[EWIP]: ' <<<"$out"; then fail "appstreamcli validate: $out"; fi
out=$(appstream-util validate-strict --nonet "$metainfo" 2>&1) ||
    fail "appstream-util validate-strict: $out"

id=$(basename "$desktop" .desktop)
grep -qx "Icon=$id" "$desktop" || fail "$desktop does not name the icon $id"
/usr/bin/python3 - "$metainfo" "$id" <<'PY' || status=1
import sys
import xml.etree.ElementTree as ET

path, app_id = sys.argv[1:]
root = ET.parse(path).getroot()
problems = []
if root.findtext("id") != app_id:
    problems.append(f"id is {root.findtext('id')!r}, the desktop entry is {app_id}.desktop")
if root.findtext("launchable[@type='desktop-id']") != app_id + ".desktop":
    problems.append(f"the launchable is not {app_id}.desktop")
# Catalogues cut longer summaries and captions short.
for e in root.iter():
    if e.tag in ("summary", "caption") and len(e.text or "") >= 50:
        problems.append(f"<{e.tag}> is {len(e.text)} characters: {e.text}")
if not root.findtext("url[@type='homepage']"):
    problems.append("no <url type=\"homepage\">")
for p in problems:
    print("FAIL:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
exit $status

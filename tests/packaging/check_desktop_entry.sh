#!/bin/sh
# Checks the desktop entry: it starts the program and names the icon the program installs, it is
# named after the AppStream id, which the metainfo launches and the window gives the compositor as its
# app id, its name and comment are in Russian and Chinese too, and it passes desktop-file-validate.
# Without the validator the test is skipped (exit 77).
# Usage: check_desktop_entry.sh ENTRY PROGRAM ICON METAINFO APP_ID_HEADER
set -u
entry=$1
program=$2
icon=$3
metainfo=$4
app_id_header=$5

fail=0
expect() {
    if ! grep -qx "$1" "$entry"; then
        echo "$entry: missing the line '$1'"
        fail=1
    fi
}
expect "Type=Application"
expect "Exec=$program"
expect "Icon=$icon"
expect "Terminal=false"
for language in ru zh_CN; do
    for key in Name Comment; do
        grep -q "^$key\[$language\]=." "$entry" || { echo "$entry: no $key[$language]"; fail=1; }
    done
    for tag in name summary; do
        grep -q "<$tag xml:lang=\"$language\">" "$metainfo" || { echo "$metainfo: no $tag in $language"; fail=1; }
    done
done
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ -n "$id" ] || { echo "$metainfo: no <id>"; exit 1; }
[ "$(basename "$entry")" = "$id.desktop" ] || { echo "$entry is not named $id.desktop"; fail=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    { echo "$metainfo does not launch $id.desktop"; fail=1; }
grep -q "\"$id\"" "$app_id_header" || { echo "$app_id_header does not give the window the app id $id"; fail=1; }
[ $fail -eq 0 ] || exit 1

if ! command -v desktop-file-validate >/dev/null 2>&1; then
    echo "[  SKIPPED ] desktop-file-validate is not installed (package desktop-file-utils)"
    exit 77
fi
# The entry is kept free of every finding, hints included (a hint such as a missing main category
# hides the program in some menus).
report=$(desktop-file-validate "$entry" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$report" ]; then
    echo "$report"
    exit 1
fi
echo "$entry is valid"

#!/bin/sh
# Checks the desktop entry: it starts the program and names the icon the program installs, and it
# passes desktop-file-validate. Without the validator the test is skipped (exit 77).
# Usage: check_desktop_entry.sh ENTRY PROGRAM ICON
set -u
entry=$1
program=$2
icon=$3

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

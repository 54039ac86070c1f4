#!/bin/sh
# Checks that a manual page names every command and option the program's own help names: each
# option (--name, -x) of `PROGRAM --help`, and for korvexctl each command of its command list, each
# subcommand of `korvexctl COMMAND --help` (as "COMMAND SUB"), each option there and each setting of
# `korvexctl set --help`. Prints every one missing and fails.
# Usage: check_man_pages.sh PROGRAM PAGE
set -u
program=$1
page=$2
name=$(basename "$program")

# The page as text: roff escapes for dashes and fonts removed, macros' dots kept (harmless here).
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(em/-/g' -e 's/\\&//g' "$page")
missing=0
need() { # need TERM WHERE
    if ! printf '%s\n' "$text" | grep -qE -- "(^|[^A-Za-z0-9-])$(printf '%s' "$1" | sed 's/[.+]/\\&/g')([^A-Za-z0-9-]|$)"; then
        echo "$page lacks '$1' ($2)"
        missing=1
    fi
}
# The options a help text names: a dash not inside a word, then a letter.
options_of() {
    printf '%s\n' "$1" | grep -oE -- '(^|[^A-Za-z0-9-])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[^-]*//' | sort -u
}

help=$(QT_QPA_PLATFORM=offscreen "$program" --help 2>&1) || { echo "$program --help failed"; exit 1; }
for option in $(options_of "$help"); do need "$option" "$name --help"; done

if [ "$name" = korvexctl ]; then
    commands=$(printf '%s\n' "$help" | sed -n '/^Commands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
    [ -n "$commands" ] || { echo "no commands found in $name --help"; exit 1; }
    for command in $commands; do
        need "$command" "a command of $name --help"
        sub_help=$("$program" "$command" --help 2>&1) || { echo "$name $command --help failed"; exit 1; }
        for option in $(options_of "$sub_help"); do need "$option" "$name $command --help"; done
        for sub in $(printf '%s\n' "$sub_help" | grep -oE "korvexctl $command [a-z][a-z-]*" | awk '{ print $3 }' | sort -u); do
            need "$command $sub" "$name $command --help"
        done
        if [ "$command" = set ]; then
            # A setting leads a line indented by two spaces or is a switch ("ripple on|off"); a
            # function with a value is written "name:VALUE".
            for setting in $( (printf '%s\n' "$sub_help" | grep -oE '^  [a-z][a-z-]*' | sed 's/^ *//'
                printf '%s\n' "$sub_help" | grep -oE '[a-z][a-z-]* on\|off' | awk '{ print $1 }'
                printf '%s\n' "$sub_help" | grep -oE '[a-z][a-z-]*:[A-Z]' | sed 's/:.*//') | sort -u); do
                need "$setting" "$name set --help"
            done
        fi
    done
fi
[ $missing -eq 0 ] || exit 1
echo "$page names every command and option of $name's help"

#!/bin/sh
# Checks the shell completions of korvexctl against the tool's own help: bash completes every command
# of `korvexctl --help`, every subcommand of `korvexctl COMMAND --help` and every setting of
# `korvexctl set --help` (run in bash for real); the zsh and fish completions name every command and
# subcommand, and parse when those shells are installed.
# Usage: check_completions.sh KORVEXCTL COMPLETIONS_DIR
set -u
ctl=$1
dir=$2
fail=0

help=$("$ctl" --help)
commands=$(printf '%s\n' "$help" | sed -n '/^Commands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
[ -n "$commands" ] || { echo "no commands in korvexctl --help"; exit 1; }

# What bash offers for a command line ending in a space or a partial word.
offers() {
    bash --norc --noprofile -c '
        . "$1"
        read -r -a COMP_WORDS <<<"$2"
        case $2 in *" ") COMP_WORDS+=("") ;; esac
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _korvexctl
        printf "%s\n" "${COMPREPLY[@]}"' sh "$dir/korvexctl.bash" "$1"
}
expect() { # expect LINE WORD
    if ! offers "$1" | grep -qx -- "$2"; then
        echo "bash: 'korvexctl ...' line '$1' does not offer '$2'"
        fail=1
    fi
}

for command in $commands; do
    expect "korvexctl " "$command"
    for shell_file in _korvexctl korvexctl.fish; do
        grep -qw -- "$command" "$dir/$shell_file" || { echo "$shell_file lacks the command $command"; fail=1; }
    done
    for sub in $("$ctl" "$command" --help | grep -oE "korvexctl $command [a-z][a-z-]*" | awk '{ print $3 }' | sort -u); do
        expect "korvexctl $command " "$sub"
        expect "korvexctl --json --data-dir /tmp $command " "$sub"
        for shell_file in _korvexctl korvexctl.fish; do
            grep -qw -- "$sub" "$dir/$shell_file" || { echo "$shell_file lacks $command $sub"; fail=1; }
        done
    done
done
for setting in $("$ctl" set --help | grep -oE '^  [a-z][a-z-]*( |$)' | sort -u); do
    expect "korvexctl set " "$setting"
done
# Every option of the help's option list (its first column), and firmware's --images.
for option in $(printf '%s\n' "$help" | grep -E '^  -' | sed -E 's/^  //; s/  .*$//' | tr ',' '\n' |
    sed -E 's/^ +//; s/[[ ].*$//') --images; do
    expect "korvexctl -" "$option"
done
expect "korvexctl set angle-snap " on
expect "korvexctl language " ru

if command -v zsh >/dev/null 2>&1; then
    zsh -n "$dir/_korvexctl" || { echo "_korvexctl does not parse"; fail=1; }
fi
if command -v fish >/dev/null 2>&1; then
    fish --no-execute "$dir/korvexctl.fish" || { echo "korvexctl.fish does not parse"; fail=1; }
fi
[ $fail -eq 0 ] || exit 1
echo "the completions offer every command, subcommand and setting of korvexctl's help"

# bash completion for korvexctl
_korvexctl() {
    local cur prev words cword
    _init_completion 2>/dev/null || {
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    }
    local options="--simulate --simulate= --sim-control --trace --data-dir --json -y --yes -h --help -V --version --images --"
    local commands="devices status profile apply set reset macro udev-rules doctor pair firmware language config watch"
    case $prev in
        --trace | --sim-control | --data-dir | --images)
            case $prev in
                --trace | --sim-control) COMPREPLY=($(compgen -f -- "$cur")) ;;
                *) COMPREPLY=($(compgen -d -- "$cur")) ;;
            esac
            return
            ;;
    esac
    # The command is the first word that is no option and no option's value.
    local i command="" sub="" after=0
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --) after=1 ;;
            --trace | --sim-control | --data-dir | --images) ((i++)) ;;
            -*) [ $after -eq 1 ] && { [ -z "$command" ] && command=${words[i]} || { [ -z "$sub" ] && sub=${words[i]}; }; } ;;
            *) if [ -z "$command" ]; then command=${words[i]}; elif [ -z "$sub" ]; then sub=${words[i]}; fi ;;
        esac
    done
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    case $command in
        "") COMPREPLY=($(compgen -W "$commands help" -- "$cur")) ;;
        help) [ -z "$sub" ] && COMPREPLY=($(compgen -W "$commands" -- "$cur")) ;;
        profile)
            if [ -z "$sub" ]; then
                COMPREPLY=($(compgen -W "list show select add rename remove export import programs" -- "$cur"))
            elif [ "$sub" = export ] || [ "$sub" = import ] || [ "$sub" = programs ]; then
                COMPREPLY=($(compgen -f -- "$cur"))
            fi
            ;;
        set)
            [ -z "$sub" ] && COMPREPLY=($(compgen -W "dpi-level dpi dpi-enable dpi-color rate lift debounce angle-snap motion-sync ripple sleep motion-wake button lighting" -- "$cur"))
            case $sub in
                angle-snap | motion-sync | ripple | motion-wake) COMPREPLY=($(compgen -W "on off" -- "$cur")) ;;
                rate) COMPREPLY=($(compgen -W "125 250 500 1000 2000 4000 8000" -- "$cur")) ;;
                lift) COMPREPLY=($(compgen -W "1 2 7" -- "$cur")) ;;
            esac
            ;;
        macro)
            [ -z "$sub" ] && COMPREPLY=($(compgen -W "list export import" -- "$cur")) || COMPREPLY=($(compgen -f -- "$cur"))
            ;;
        firmware) [ -z "$sub" ] && COMPREPLY=($(compgen -W "update" -- "$cur")) ;;
        language) [ -z "$sub" ] && COMPREPLY=($(compgen -W "en ru zh" -- "$cur")) ;;
        config)
            if [ -z "$sub" ]; then
                COMPREPLY=($(compgen -W "show-all-sections autostart" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "on off" -- "$cur"))
            fi
            ;;
        apply) COMPREPLY=($(compgen -f -- "$cur")) ;;
    esac
}
complete -F _korvexctl korvexctl

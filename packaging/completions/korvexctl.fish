# fish completion for korvexctl
set -l commands devices status profile apply set reset macro udev-rules doctor pair firmware language config watch help

complete -c korvexctl -f
complete -c korvexctl -l simulate -d 'use the simulated mouse (wired, receiver, ble)'
complete -c korvexctl -l sim-control -r -F -d 'commands for the simulated mouse from a FIFO'
complete -c korvexctl -l trace -r -F -d "write the simulated mouse's packet trace"
complete -c korvexctl -l data-dir -r -a '(__fish_complete_directories)' -d 'use DIR as the data folder'
complete -c korvexctl -l json -d 'print one JSON object'
complete -c korvexctl -s y -l yes -d 'answer yes to the questions'
complete -c korvexctl -s h -l help -d 'print the usage'
complete -c korvexctl -s V -l version -d 'print the version'
complete -c korvexctl -l images -r -a '(__fish_complete_directories)' -d 'the folder of the firmware images'

complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a devices -d 'connections, device nodes and access'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a status -d 'connection, link, battery, sensor'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a profile -d 'the five profiles'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a apply -d 'import a profile file and send it all'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a set -d 'change the current profile'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a reset -d 'factory reset'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a macro -d 'the macro library'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a udev-rules -d 'print the udev rule'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a doctor -d 'check access to the mouse'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a pair -d 'pair the mouse with its receiver'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a firmware -d 'firmware checksums and update'
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a language -d "the window's language"
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a watch -d "the running window's state, one line per change"
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a config -d "the window's settings"
complete -c korvexctl -n "not __fish_seen_subcommand_from $commands" -a help -d 'the usage of a command'

complete -c korvexctl -n '__fish_seen_subcommand_from profile' -a 'list show select add rename remove export import programs'
complete -c korvexctl -n '__fish_seen_subcommand_from profile; and __fish_seen_subcommand_from export import programs' -F
complete -c korvexctl -n '__fish_seen_subcommand_from set' -a 'dpi-level dpi dpi-enable dpi-color rate lift debounce angle-snap motion-sync ripple sleep motion-wake button lighting'
complete -c korvexctl -n '__fish_seen_subcommand_from angle-snap motion-sync ripple motion-wake show-all-sections autostart' -a 'on off'
complete -c korvexctl -n '__fish_seen_subcommand_from macro' -a 'list export import'
complete -c korvexctl -n '__fish_seen_subcommand_from macro; and __fish_seen_subcommand_from export import' -F
complete -c korvexctl -n '__fish_seen_subcommand_from firmware' -a update
complete -c korvexctl -n '__fish_seen_subcommand_from language' -a 'en ru zh'
complete -c korvexctl -n '__fish_seen_subcommand_from config' -a 'show-all-sections autostart'
complete -c korvexctl -n '__fish_seen_subcommand_from apply' -F
complete -c korvexctl -n '__fish_seen_subcommand_from help' -a "$commands"

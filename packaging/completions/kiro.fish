# fish completion for kiro
set -l commands devices info check areas update favorites catalog log doctor help

complete -c kiro -f
complete -c kiro -l lang -x -a '0\tJapanese 1\tEnglish 2\tKorean 3\t"simplified Chinese" 4\t"traditional Chinese" ja en ko zh-Hans zh-Hant zh-CN zh-TW' -d 'Language of texts and lists'
complete -c kiro -l json -d 'One JSON object of results on standard output'
complete -c kiro -s y -l yes -d 'Update without asking'
complete -c kiro -l device -r -F -d 'The device to use when several are attached'
complete -c kiro -l verbose -d 'With a failure, also its context'
complete -c kiro -l record -r -F -d 'Write the session to a file, for a problem report'
complete -c kiro -l redact -d 'With --record: zeros for the serial and the log'
complete -c kiro -l version -d 'Print the version'
complete -c kiro -s h -l help -d 'Print the usage'

complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a devices -d 'Matching devices found'
complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a info -d 'The connected device'
complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a check -d 'Tool version against the service'
complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a areas -d 'The area list'
complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a update -d 'Update course or system data'
complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a favorites -d 'Favourite slots'
complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a catalog -d 'Walk the course catalogue'
complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a log -d 'Save the location log'
complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a doctor -d 'Check device access and the update host'
complete -c kiro -n "not __fish_seen_subcommand_from $commands" -a help -d 'What a command takes'

complete -c kiro -n "__fish_seen_subcommand_from update; and not __fish_seen_subcommand_from course system" -a course -d 'Course data of one area'
complete -c kiro -n "__fish_seen_subcommand_from update; and not __fish_seen_subcommand_from course system" -a system -d 'System data'
complete -c kiro -n "__fish_seen_subcommand_from favorites; and not __fish_seen_subcommand_from update" -a update -d 'Put courses into slots and write them'
complete -c kiro -n "__fish_seen_subcommand_from log; and not __fish_seen_subcommand_from save" -a save -d 'Save the location log to a file'
complete -c kiro -n "__fish_seen_subcommand_from save" -F
complete -c kiro -n "__fish_seen_subcommand_from save" -s f -l force -d 'Replace an existing file'
complete -c kiro -n "__fish_seen_subcommand_from course system; or __fish_seen_subcommand_from favorites; and __fish_seen_subcommand_from update" -s f -l force -d 'Also a device without the identity mark'

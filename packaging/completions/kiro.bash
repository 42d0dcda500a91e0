# bash completion for kiro
_kiro()
{
    local cur prev words cword
    _init_completion || return

    local global='--lang --json --yes -y --device --verbose --record --redact --version --help -h'
    local commands='devices info check areas update favorites catalog log doctor help'

    case $prev in
        --lang)
            COMPREPLY=($(compgen -W '0 1 2 3 4 ja en ko zh-Hans zh-Hant ja-JP en-US ko-KR zh-CN zh-TW' -- "$cur"))
            return
            ;;
        --device | --record)
            _filedir
            return
            ;;
    esac

    # The command and its subcommand, wherever the global options stand.
    local i command='' sub=''
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --lang | --device | --record) ((i++)) ;;
            -*) ;;
            *)
                if [[ -z $command ]]; then
                    command=${words[i]}
                elif [[ -z $sub ]]; then
                    sub=${words[i]}
                fi
                ;;
        esac
    done

    if [[ $cur == -* ]]; then
        local own=''
        [[ $command == log || $command == update || $sub == update ]] && own='--force -f'
        COMPREPLY=($(compgen -W "$global $own" -- "$cur"))
        return
    fi

    case $command in
        '') COMPREPLY=($(compgen -W "$commands" -- "$cur")) ;;
        update) [[ -z $sub ]] && COMPREPLY=($(compgen -W 'course system' -- "$cur")) ;;
        favorites) [[ -z $sub ]] && COMPREPLY=($(compgen -W 'update' -- "$cur")) ;;
        help) [[ -z $sub ]] && COMPREPLY=($(compgen -W "${commands% help}" -- "$cur")) ;;
        log)
            if [[ -z $sub ]]; then
                COMPREPLY=($(compgen -W 'save' -- "$cur"))
            elif [[ $sub == save ]]; then
                _filedir kvt
            fi
            ;;
    esac
} &&
    complete -F _kiro kiro

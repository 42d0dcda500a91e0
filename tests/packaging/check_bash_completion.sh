#!/usr/bin/env bash
# Runs the bash completion of kiro on command lines and compares what it offers.
# Usage: check_bash_completion.sh COMPLETION_FILE
set -uo pipefail
source /usr/share/bash-completion/bash_completion
source "$1"

failures=0
# The line up to the cursor, then the words that must be offered, in order.
check() {
    local line=$1 want=$2
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _kiro kiro "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got="${COMPREPLY[*]}"
    if [ "$got" != "$want" ]; then
        echo "FAIL: '$line' offers '$got', expected '$want'" >&2
        failures=$((failures + 1))
    fi
}

check 'kiro ' 'devices info check areas update favorites catalog log doctor help'
check 'kiro d' 'devices doctor'
check 'kiro update ' 'course system'
check 'kiro --json --lang 2 update s' 'system'
check 'kiro --lang ' '0 1 2 3 4 ja en ko zh-Hans zh-Hant ja-JP en-US ko-KR zh-CN zh-TW'
check 'kiro --lang z' 'zh-Hans zh-Hant zh-CN zh-TW'
check 'kiro --device /dev/hidraw0 up' 'update'
check 'kiro update system --f' '--force'
check 'kiro favorites ' 'update'
check 'kiro log ' 'save'
check 'kiro log save --f' '--force'
check 'kiro --y' '--yes'
check 'kiro --v' '--verbose --version'
check 'kiro info ' ''
check 'kiro help ' 'devices info check areas update favorites catalog log doctor'
check 'kiro help l' 'log'

[ "$failures" = 0 ] && echo "bash completion: every line as expected"
exit $((failures > 0))

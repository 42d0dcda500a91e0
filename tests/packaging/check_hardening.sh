#!/usr/bin/env bash
# Checks that each program is built as Debian's hardened packages are: a position-independent
# program, a read-only relocation table bound at start (full RELRO), the stack protector and
# fortified libc calls. Usage: check_hardening.sh PROGRAM...
set -euo pipefail

status=0
fail() { echo "FAIL: $1: $2" >&2; status=1; }

for program in "$@"; do
    header=$(readelf --file-header --wide "$program")
    segments=$(readelf --program-headers --wide "$program")
    dynamic=$(readelf --dynamic --wide "$program")
    symbols=$(readelf --dyn-syms --wide "$program")
    grep -Eq 'Type: +DYN' <<<"$header" || fail "$program" "not position-independent"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "$program" "no RELRO segment"
    grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" ||
        fail "$program" "symbols bound lazily (no BIND_NOW)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program" "no stack protector"
    grep -Eq '__[a-z_]+_chk(@|$| )' <<<"$symbols" || fail "$program" "no fortified libc call"
done
exit $status

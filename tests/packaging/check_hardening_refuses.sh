#!/usr/bin/env bash
# The hardening check itself: it must pass a program built with the flags and refuse one built
# without each of them. Usage: check_hardening_refuses.sh CHECK CXX
set -euo pipefail
check=$1 cxx=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fixed-size buffer filled from outside: the stack protector guards it, and fortification
# turns the copy into a checked one.
cat >"$work/probe.cpp" <<'SOURCE'
#include <cstdio>
#include <cstring>
int main(int argc, char** argv)
{
    char buffer[64];
    std::strcpy(buffer, argc > 1 ? argv[1] : "");
    std::printf("%s\n", buffer);
}
SOURCE
hardened=(-O2 -fPIE -pie -fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wl,-z,relro -Wl,-z,now)
"$cxx" "${hardened[@]}" "$work/probe.cpp" -o "$work/hardened"
"$check" "$work/hardened" || { echo "FAIL: a hardened program is refused" >&2; exit 1; }

# Each weaker build is refused for its own reason alone.
while IFS='|' read -r name flags reason; do
    read -ra extra <<<"$flags"
    "$cxx" "${hardened[@]}" "${extra[@]}" "$work/probe.cpp" -o "$work/$name"
    if said=$("$check" "$work/$name" 2>&1); then
        echo "FAIL: a program built $name passes" >&2
        exit 1
    fi
    [ "$said" = "FAIL: $work/$name: $reason" ] || {
        echo "FAIL: a program built $name is refused with: $said" >&2
        exit 1
    }
done <<'CASES'
without-pie|-no-pie -fno-PIE|not position-independent
without-relro|-Wl,-z,norelro|no RELRO segment
with-lazy-binding|-Wl,-z,lazy|symbols bound lazily (no BIND_NOW)
without-stack-protector|-fno-stack-protector|no stack protector
without-fortification|-U_FORTIFY_SOURCE|no fortified libc call
CASES
echo "the hardening check passes the hardened program and refuses each weaker one"

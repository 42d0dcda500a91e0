#!/usr/bin/env bash
# scripts/lint on a throw-away tree that holds this project's .clang-format and .clang-tidy:
# it passes clean sources and refuses a format drift and each kind of finding, naming it.
# Usage: check_lint_refuses.sh SOURCE_ROOT CXX
set -euo pipefail
project=$1 cxx=$2
lint=$project/scripts/lint

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/tree build=$work/build
# A record of its own, so that no source of the tree counts as found clean before.
export KIRO_LINT_CACHE=$work/clean
mkdir -p "$root/src" "$build"
cp "$project/.clang-format" "$project/.clang-tidy" "$root/"

fail() { echo "FAIL: $*" >&2; exit 1; }

# compile_database FILE...: how the throw-away build compiles each source (seeing the folder
# include_root too, when set).
compile_database() {
    local entries=()
    for file in "$@"; do
        entries+=("{\"directory\": \"$build\", \"file\": \"$root/src/$file\", \"command\": \"$cxx -std=c++20 ${include_root:+-I$include_root }-c $root/src/$file -o $file.o\"}")
    done
    local IFS=,
    echo "[${entries[*]}]" >"$build/compile_commands.json"
}

cat >"$root/src/clean.cpp" <<'SOURCE'
#include <string>

int Length(const std::string& text)
{
    return static_cast<int>(text.size());
}
SOURCE
compile_database clean.cpp
"$lint" format "$root" >/dev/null || fail "a formatted tree is refused"
"$lint" tidy "$root" "$build" >/dev/null || fail "a clean source is refused"
# Found clean once, it is not checked again: an unchanged source passes from the record.
[ -n "$(ls "$KIRO_LINT_CACHE")" ] || fail "no record of the clean source"

printf 'int  Sloppy( ){return 0;}\n' >"$root/src/sloppy.cpp"
said=$("$lint" format "$root" 2>&1) && fail "a badly formatted file passes the format check"
[[ $said == *src/sloppy.cpp* ]] || fail "the format check does not name the file: $said"
rm "$root/src/sloppy.cpp"

# Each case: a source with one finding, and the check that must name it.
check_finding() {
    local name=$1 check=$2
    cat >"$root/src/$name.cpp"
    compile_database clean.cpp "$name.cpp"
    said=$("$lint" tidy "$root" "$build" 2>&1) && fail "$name passes clang-tidy"
    [[ $said == *"[$check"[],]* ]] || fail "$name is not refused by $check: $said"
    rm "$root/src/$name.cpp"
}

check_finding copy performance-unnecessary-value-param <<'SOURCE'
#include <string>

int Length(std::string text)
{
    return static_cast<int>(text.size());
}
SOURCE

check_finding division bugprone-integer-division <<'SOURCE'
double Half(int whole)
{
    return whole / 2;
}
SOURCE

check_finding branches readability-function-cognitive-complexity <<'SOURCE'
int Tangled(int a, int b, int c)
{
    int n = 0;
    for (int i = 0; i < a; ++i) {
        for (int j = 0; j < b; ++j) {
            for (int k = 0; k < c; ++k) {
                if (i == j) {
                    if (j == k) {
                        n += i > 2 ? 1 : 2;
                    } else if (k > i) {
                        n -= j < 3 ? 1 : 3;
                    }
                }
            }
        }
    }
    return n;
}
SOURCE
# A folder's header, included through its wall (a link in the build tree), is checked too,
# and its finding named where the header is.
mkdir -p "$root/src/folder" "$build/walls/kiro_folder/folder"
cat >"$root/src/folder/length.h" <<'SOURCE'
#pragma once
#include <string>

inline int Length(std::string text)
{
    return static_cast<int>(text.size());
}
SOURCE
ln -s "$root/src/folder/length.h" "$build/walls/kiro_folder/folder/length.h"
printf '#include "folder/length.h"\n\nint Three()\n{\n    return Length("abc");\n}\n' \
    >"$root/src/folder/three.cpp"
include_root=$build/walls/kiro_folder compile_database clean.cpp folder/three.cpp
said=$("$lint" tidy "$root" "$build" 2>&1) && fail "a finding in a header passes clang-tidy"
[[ $said == *"$root/src/folder/length.h:"*"[performance-unnecessary-value-param"[],]* ]] ||
    fail "the finding in a header is not named where the header is: $said"
rm -r "$root/src/folder"

# Sources that compile alike are checked together; two that define the same name cannot be,
# and are still checked, each in full: the finding in the second is named.
cat >"$root/src/helper_a.cpp" <<'SOURCE'
static int Helper()
{
    return 1;
}

int First()
{
    return Helper();
}
SOURCE
cat >"$root/src/helper_b.cpp" <<'SOURCE'
#include <string>

static int Helper()
{
    return 2;
}

int Second(std::string text)
{
    return Helper() + static_cast<int>(text.size());
}
SOURCE
compile_database clean.cpp helper_a.cpp helper_b.cpp
said=$("$lint" tidy "$root" "$build" 2>&1) && fail "a finding beside a clashing name passes clang-tidy"
[[ $said == *"helper_b.cpp:"*"[performance-unnecessary-value-param"[],]* ]] ||
    fail "the finding beside a clashing name is not named: $said"
[[ $said != *clang-diagnostic-error* ]] || fail "sources checked together do not compile: $said"
rm "$root/src/helper_a.cpp" "$root/src/helper_b.cpp"

# A build that compiles sources in units (CMake's unity build) names only the unit in its
# compile commands: the sources it includes are checked, and a finding is named in its source.
cat >"$root/src/in_unit.cpp" <<'SOURCE'
#include <string>

int InUnit(std::string text)
{
    return static_cast<int>(text.size());
}
SOURCE
mkdir -p "$build/Unity"
unit=$build/Unity/unity_0_cxx.cxx
printf '/* generated by CMake */\n\n#include "%s"\n\n#include "%s"\n\n' \
    "$root/src/clean.cpp" "$root/src/in_unit.cpp" >"$unit"
echo "[{\"directory\": \"$build\", \"file\": \"$unit\", \"command\": \"$cxx -std=c++20 -c $unit -o unit.o\"}]" \
    >"$build/compile_commands.json"
said=$("$lint" tidy "$root" "$build" 2>&1) && fail "a finding in a unit's source passes clang-tidy"
[[ $said == *"in_unit.cpp:"*"[performance-unnecessary-value-param"[],]* ]] ||
    fail "the finding in a unit's source is not named: $said"
rm "$root/src/in_unit.cpp"

echo "scripts/lint passes clean sources and refuses a format drift and each finding"

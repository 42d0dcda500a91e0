#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it as a user's machine and the
# archive's checker would: contents, dependencies, maintainer scripts, stripped programs,
# lintian without errors, and that the unpacked tool runs.
# Usage: check_package.sh BUILD_DIR EXPECTED_LIST
set -euo pipefail
build=$1 expected=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# As scripts/package sets it: time stamps from the last commit, not from the build.
export SOURCE_DATE_EPOCH=1700000000
(cd "$build" && cpack -G DEB -B "$out" >/dev/null) || fail "cpack"
debs=("$out"/*.deb)
[ ${#debs[@]} = 1 ] || fail "expected one package, got: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = kiro ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Suggests)" = "usbutils, acl" ] || fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"

# A second package from the same tree is the same, byte for byte.
again=$out/again
mkdir "$again"
sleep 1  # a time stamp taken from the clock would now differ
(cd "$build" && cpack -G DEB -B "$again" >/dev/null) || fail "cpack again"
cmp "$deb" "$again/$(basename "$deb")" || fail "two package builds differ"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libhidapi-hidraw0 libcurl4 zlib1g libqt6widgets6 libutf8proc2 libc6; do
    [[ $depends == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done
[[ ", $depends," == *", qt6-translations-l10n,"* ]] || fail "Depends lacks Qt's translations: $depends"

contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub("^\\./", "", $6); print $6 }' | sort)
diff -u <(sort "$expected") <(echo "$contents") || fail "package contents (- expected, + packaged)"

control=$out/control
dpkg-deb -e "$deb" "$control"
for script in postinst postrm; do
    [ -x "$control/$script" ] || fail "$script missing or not executable"
    grep -q 'udevadm trigger --subsystem-match=hidraw' "$control/$script" || fail "$script does not trigger hidraw"
done

root=$out/root
dpkg-deb -x "$deb" "$root"
for program in "$root"/usr/bin/*; do
    if readelf -S "$program" | grep -q -e '\.debug_' -e '\.symtab'; then
        fail "$program is not stripped"
    fi
done
# The whole help is read: grep -q would leave kiro writing into a closed pipe.
"$root/usr/bin/kiro" --help | grep doctor >/dev/null || fail "the packaged kiro does not run"

lintian --fail-on error --tag-display-limit 0 "$deb" >&2 || fail "lintian"
echo "package $(basename "$deb") as expected"

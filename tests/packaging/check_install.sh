#!/usr/bin/env bash
# Installs the tool's component into a staging root and checks what landed there: exactly the
# expected files, with their modes, the folders' modes, the programs' hardening, and each file
# valid for the program that reads it.
# Usage: check_install.sh BUILD_DIR EXPECTED_LIST VERSION [HARDENING_CHECK]
set -euo pipefail
build=$1 expected=$2 version=$3 hardening=${4:-}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# The strictest umask an installing user might have: the modes must not follow it.
(umask 077 && DESTDIR=$stage cmake --install "$build" --prefix /usr --component tool >/dev/null)

fail() { echo "FAIL: $*" >&2; exit 1; }

actual=$(cd "$stage" && find . -type f -printf '%P\n' | sort)
if ! diff -u <(sort "$expected") <(echo "$actual"); then
    fail "the staged install holds other files than expected (- expected, + staged)"
fi
if links=$(cd "$stage" && find . ! -type f ! -type d -printf '%P\n') && [ -n "$links" ]; then
    fail "unexpected non-regular files: $links"
fi

while read -r file; do
    mode=$(stat -c %a "$stage/$file")
    case $file in
        usr/bin/*) want=755 ;;
        *) want=644 ;;
    esac
    [ "$mode" = "$want" ] || fail "$file has mode $mode, not $want"
done <"$expected"
folders=$(cd "$stage" && find usr -type d ! -perm 755 -printf '%P (%m) ')
[ -z "$folders" ] || fail "folders not of mode 755: $folders"

if [ -n "$hardening" ]; then
    "$hardening" "$stage/usr/bin/kiro" "$stage/usr/bin/kiro-tool" || fail "programs not hardened"
fi

desktop=$stage/usr/share/applications/io.parvela.kiro.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
for lang in ja ko zh_CN zh_TW; do
    for key in Name Comment Keywords; do
        grep -q "^$key\[$lang\]=" "$desktop" || fail "desktop entry has no $key[$lang]"
    done
done
grep -qx 'Exec=kiro-tool' "$desktop" || fail "desktop entry does not start kiro-tool"
# Docks group the window with its launcher by the window's class.
grep -qx 'StartupWMClass=kiro-tool' "$desktop" || fail "desktop entry names no window class"

metainfo=$stage/usr/share/metainfo/io.parvela.kiro.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >&2 || fail "metainfo"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "newest release in the metainfo is $newest, the project is $version"
grep -q '<launchable type="desktop-id">io.parvela.kiro.desktop</launchable>' "$metainfo" ||
    fail "metainfo launches another desktop entry"

# The rule must reach only the device's hidraw node, through the seat, never by a wide mode.
rule=$stage/usr/lib/udev/rules.d/70-io.parvela.kiro.rules
rules=$(grep -v '^#' "$rule" | grep -v '^$')
[ "$(echo "$rules" | wc -l)" = 1 ] || fail "the udev rule file holds more than one rule"
for part in 'SUBSYSTEM=="hidraw"' 'ATTRS{idVendor}=="0483"' 'ATTRS{idProduct}=="5750"' \
    'TAG+="uaccess"'; do
    [[ $rules == *"$part"* ]] || fail "udev rule lacks $part"
done
[[ $rules != *MODE* && $rules != *GROUP* ]] || fail "udev rule sets a mode or group"

for page in kiro kiro-tool; do
    man_file=$stage/usr/share/man/man1/$page.1.gz
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
    LC_ALL=C.UTF-8 man -l "$man_file" 2>/dev/null | grep -q '^NAME' || fail "man page $page does not render"
done

zsh -n "$stage"/usr/share/zsh/*/_kiro || fail "zsh completion"
fish --no-execute "$stage/usr/share/fish/vendor_completions.d/kiro.fish" || fail "fish completion"
echo "staged install of ${version}: $(echo "$actual" | wc -l) files as expected"

#!/usr/bin/env bash
# The Debian package as a user meets it: installed with apt-get, the program
# started from its desktop entry's command in the login shell of a new user on
# a virtual X server, a run timed by keys, the help opened with F1; then purged,
# and none of its files may be left.
#
#   tests/package/installed-package.sh build/kelvaro_<version>_<arch>.deb
#
# Needs root (or sudo): it installs and purges the package and makes and
# removes a throw-away user account. The package must not be installed before.
set -euo pipefail

deb=$(realpath "${1:?usage: $0 build/kelvaro_<version>_<arch>.deb}")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
user=kelvaro-probe-$$
work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=""

fail() {
    echo "package test: $*" >&2
    exit 1
}

cleanup() {
    set +e
    [ -n "$xvfb_pid" ] && $sudo kill "$xvfb_pid" 2>/dev/null
    if id "$user" >/dev/null 2>&1; then
        $sudo pkill -KILL -u "$user"
        sleep 0.5
        $sudo userdel -r "$user" 2>/dev/null
    fi
    if dpkg-query -W -f='${Status}' kelvaro 2>/dev/null | grep -q "ok installed"; then
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kelvaro >/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

as_user() {
    $sudo runuser -u "$user" -- "$@"
}

# Waits up to 30 s for a command to succeed.
wait_for() {
    local tries=0
    until "$@" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 150 ] || return 1
        sleep 0.2
    done
}

if dpkg-query -W -f='${Status}' kelvaro 2>/dev/null | grep -q "ok installed"; then
    trap - EXIT
    fail "kelvaro is installed already; purge it before the test"
fi

# ---- install ----
# What apt brings along for the package (its dependencies and recommendations)
# goes again at the end, so the test leaves the machine as it found it.
dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort > "$work/packages-before"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb"
version=$(dpkg-query -W -f='${Version}' kelvaro)
dpkg -L kelvaro > "$work/files"
for f in /usr/bin/kelvaro /usr/bin/kelvaro-barrier /usr/lib/kelvaro/kelvaro /usr/lib/kelvaro/kelvaro-barrier \
    /usr/lib/kelvaro/libkelvaro_sound.so /usr/lib/kelvaro/kelvaro-hilfe.html /usr/lib/kelvaro/10.wav \
    /usr/lib/kelvaro/Beispiel-Starterliste.txt /usr/lib/kelvaro/kelvaro.doc /usr/lib/kelvaro/kelvaro-office.py \
    /usr/share/kelvaro/media/chimes.wav /usr/share/kelvaro/media/ding.wav /usr/share/kelvaro/media/chord.wav \
    /usr/share/kelvaro/media/start.wav /usr/share/kelvaro/media/ringout.wav \
    /usr/share/applications/kelvaro.desktop /usr/share/icons/hicolor/scalable/apps/kelvaro.svg \
    /usr/share/metainfo/org.example.kelvaro.metainfo.xml \
    /usr/share/man/man1/kelvaro.1.gz /usr/share/man/man1/kelvaro-barrier.1.gz \
    /usr/share/man/de/man1/kelvaro.1.gz /usr/share/man/de/man1/kelvaro-barrier.1.gz \
    /usr/share/doc/kelvaro/copyright /usr/share/doc/kelvaro/changelog.gz; do
    grep -qx "$f" "$work/files" || fail "the package lacks $f"
    [ -e "$f" ] || fail "$f is not on the disk"
done
zcat /usr/share/man/man1/kelvaro.1.gz | grep -q "\"kelvaro $version\"" || fail "the manual page does not name version $version"

# ---- a new user starts the program from the menu's command ----
$sudo useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/kelvaro.desktop | head -n 1 | sed 's/ %[fFuUick]//g')
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
# A stand-in for the desktop's opener: it notes what the program asks it to show.
as_user mkdir -p "$home/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "$HOME/opened"\n' | as_user tee "$home/bin/xdg-open" >/dev/null
as_user chmod 755 "$home/bin/xdg-open"

as_user Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp > "$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
display=":$(head -n 1 "$work/display")"

$sudo runuser -l "$user" -c "DISPLAY=$display PATH=\$HOME/bin:\$PATH exec $exec_line" > "$work/program.log" 2>&1 &
x() {
    as_user env DISPLAY="$display" xdotool "$@"
}
window=$(as_user env DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --name "^kelvaro $version\$" | head -n 1) \
    || { cat "$work/program.log" >&2; fail "no window \"kelvaro $version\" shown"; }
[ -n "$window" ] || fail "no window \"kelvaro $version\" shown"
echo "window \"kelvaro $version\" shown"

# A run as the operator times it: start number, F5, F9, F12.
x windowfocus --sync "$window"
x mousemove --window "$window" 752 262 click 1
x type --delay 20 4711
x key F5
sleep 1.5
x key F9
sleep 0.3
x key F12
journal="$home/.local/share/kelvaro/kelvaro.journal"
entered() {
    $sudo grep -qP '^C\t.*\t4711\t.*\t\d+,\d\d\t' "$journal"
}
wait_for entered || { $sudo cat "$journal" >&2 || true; fail "the timed run did not reach the results journal"; }
echo "run 4711 timed by keys and entered"
# KELVARO_PACKAGE_SHOT=file.png keeps a picture of the screen with the entered run.
if [ -n "${KELVARO_PACKAGE_SHOT:-}" ]; then
    sleep 0.5
    as_user env DISPLAY="$display" import -window root "$home/shot.png"
    $sudo cat "$home/shot.png" > "$KELVARO_PACKAGE_SHOT"
fi

# F1 asks the desktop to show the help page beside the program.
x windowfocus --sync "$window" key F1
help_opened() {
    $sudo grep -qx "/usr/lib/kelvaro/kelvaro-hilfe.html\|file:///usr/lib/kelvaro/kelvaro-hilfe.html" "$home/opened"
}
wait_for help_opened || { $sudo cat "$home/opened" >&2 || true; fail "F1 did not open /usr/lib/kelvaro/kelvaro-hilfe.html"; }
echo "F1 opened the help page"

# The simulated light-barrier tool runs from the user's shell too (no line open: 3).
status=0
$sudo runuser -l "$user" -c "kelvaro-barrier probe on" >/dev/null 2>&1 || status=$?
[ $status -eq 3 ] || fail "kelvaro-barrier answered $status, not 3 (no program has the line open)"

$sudo pkill -KILL -u "$user" || true
sleep 0.5
if grep -q "nicht gefunden\|not found\|No such file" "$work/program.log"; then
    cat "$work/program.log" >&2
    fail "the installed program missed a file"
fi
$sudo userdel -r "$user" 2>/dev/null || true
$sudo kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

# ---- purge: nothing of the package is left ----
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kelvaro
dpkg-query -W -f='${Status}' kelvaro 2>/dev/null | grep -q "ok installed" && fail "kelvaro is still installed"
left=0
while read -r f; do
    if [ -e "$f" ] && [ ! -d "$f" ]; then
        echo "left behind: $f" >&2
        left=1
    fi
done < "$work/files"
for d in /usr/lib/kelvaro /usr/share/kelvaro /usr/share/doc/kelvaro; do
    [ ! -e "$d" ] || { echo "left behind: $d" >&2; left=1; }
done
ls /var/lib/dpkg/info/kelvaro.* >/dev/null 2>&1 && { echo "left behind: /var/lib/dpkg/info/kelvaro.*" >&2; left=1; }
[ $left -eq 0 ] || fail "the purge left files behind"
echo "purged; nothing of kelvaro $version is left"

dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort > "$work/packages-after"
apt-mark showauto | sort > "$work/auto"
brought=$(comm -13 "$work/packages-before" "$work/packages-after" | comm -12 - "$work/auto")
if [ -n "$brought" ]; then
    echo "removing what the package brought along:" $brought
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $brought > "$work/purge-brought.log" \
        || { cat "$work/purge-brought.log" >&2; fail "could not remove what the package brought along"; }
fi

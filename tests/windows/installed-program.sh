#!/usr/bin/env bash
# The Windows installer tried under Wine as a new user would, in a Wine prefix of its own and on a
# virtual X server: a silent install (/S), the installed program started from its folder alone
# (no Qt or MinGW of the build machine in reach), its window found by its title, a run timed by
# keys and entered, the results page written, the settings written to the registry at the end and
# read back at the next start, a run started and stopped by simulated light barriers driven by the
# installed kelvaro-barrier.exe; then a silent uninstall that leaves the user's settings.
#
#   tests/windows/installed-program.sh build-win/Kelvaro-<version>-setup.exe
# KELVARO_WINDOWS_SHOT=file.png keeps a picture of the screen with the entered run.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 Kelvaro-<version>-setup.exe" >&2; exit 2; }
setup_exe=$(realpath "$1")
version=$(basename "$setup_exe" | sed -nE 's/^Kelvaro-(.*)-setup\.exe$/\1/p')
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
work=$(mktemp -d)
xvfb=""
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    [ -n "${KELVARO_WINDOWS_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "installed-program: $*" >&2
    [ -n "${KELVARO_WINDOWS_SHOT:-}" ] && import -window root "${KELVARO_WINDOWS_SHOT%.png}-failed.png"
    [ -f "$work/program.log" ] && tail -n 20 "$work/program.log" >&2
    exit 1
}
wait_for() { # up to 30 s
    for _ in $(seq 150); do "$@" && return 0; sleep 0.2; done
    return 1
}

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > /dev/null 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
"$wine" wineboot -i > /dev/null 2>&1
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
reg_query() { "$wine" reg query "$1" 2>/dev/null | tr -d '\r'; }

# ---- silent install ----
"$wine" "$setup_exe" /S > /dev/null 2>&1
installed="$user_dir/AppData/Local/Programs/Kelvaro"
for file in lib/kelvaro/kelvaro.exe lib/kelvaro/Qt6Core.dll lib/kelvaro/Qt6Widgets.dll \
    lib/kelvaro/platforms/qwindows.dll lib/kelvaro/libstdc++-6.dll lib/kelvaro/translations/qtbase_de.qm \
    lib/kelvaro/kelvaro-barrier.exe lib/kelvaro/Qt6Network.dll \
    lib/kelvaro/10.wav lib/kelvaro/kelvaro-hilfe.html lib/kelvaro/kelvaro.doc share/kelvaro/media/start.wav \
    Uninstall.exe; do
    wait_for test -f "$installed/$file" || fail "the installer did not install $file"
done
wait_for test -f "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kelvaro.lnk" \
    || fail "no start-menu entry"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvaro'
reg_query "$uninstall_key" | grep -q "DisplayName.*Kelvaro $version" || fail "no uninstall entry"
echo "installed into $installed with a start-menu entry and an uninstall entry"

# ---- the installed program, started as the start menu starts it ----
exe_windows='C:\users\'"$(id -un)"'\AppData\Local\Programs\Kelvaro\lib\kelvaro\kelvaro.exe'
mkdir -p "$work/documents"
start_program() {
    (cd "$work/documents" && exec "$wine" "$exe_windows") > "$work/program.log" 2>&1 &
    program=$!
    window=""
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name "^kelvaro $version\$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || fail "no window \"kelvaro $version\" shown"
}
end_program() { # the operator's end: Alt+F4, "Beenden?" answered with Ja
    xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null || true
    sleep 1
    xdotool key Return 2>/dev/null || true
    for _ in $(seq 150); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
    ! kill -0 "$program" 2>/dev/null || fail "the program did not end"
    program=""
}

start_program
echo "window \"kelvaro $version\" shown"
eval "$(xdotool getwindowgeometry --shell "$window")"
x0=$X y0=$Y

# A run as the operator times it: the start number, F5, F9, F12.
xdotool windowfocus --sync "$window"
xdotool mousemove $((x0 + 752)) $((y0 + 262)) click 1
xdotool type --delay 40 4711
xdotool key F5
sleep 1.5
xdotool key F9
sleep 0.3
xdotool key F12
journal="$user_dir/AppData/Local/kelvaro/kelvaro.journal"
entered() { grep -qaP '^C\t.*\t4711\t.*\t\d+,\d\d\t' "$journal" 2>/dev/null; }
wait_for entered || fail "the timed run did not reach the results journal $journal"
echo "run 4711 timed by keys and entered"
if [ -n "${KELVARO_WINDOWS_SHOT:-}" ]; then
    sleep 0.5
    import -window root "$KELVARO_WINDOWS_SHOT"
fi

# Strg+H writes the results page into the working folder (and asks the system to show it).
sleep 1
xdotool windowfocus --sync "$window" key ctrl+h
page="$work/documents/kelvaro.html"
# The page shows places, names and times: the run has place 1.
wait_for grep -q '<tr><td>1<td>' "$page" 2>/dev/null || fail "Strg+H did not write the results page $page"
echo "results page written with the run in first place"
sleep 2
# A message that no browser could be started (a bare Wine has none) is closed with its OK.
if [ "$(xdotool search --onlyvisible --name "kelvaro" 2>/dev/null | wc -l)" -gt 1 ]; then
    xdotool key Return
    sleep 0.5
fi
end_program

# The settings went to the registry at the end.
settings_key='HKCU\Software\kelvaro'
reg_query "$settings_key" | grep -q "REG_" || fail "no settings in $settings_key"
echo "settings written to $settings_key: $(reg_query "$settings_key" | grep -c REG_) values"

# ---- read back at the next start: a changed window size is taken ----
"$wine" reg add "$settings_key" /v Width /t REG_DWORD /d 900 /f > /dev/null 2>&1
start_program
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -ge 880 ] && [ "$WIDTH" -le 900 ] || fail "the stored width 900 was not read back (window $WIDTH wide)"
echo "settings read back at the next start (window $WIDTH pixels wide)"
end_program

# ---- a run started and stopped by simulated light barriers ----
# The port table in the registry, as an operator sets it up for a rehearsal: COM5 and COM6 are
# simulated lines; the start barrier on COM5, the stop barrier on COM6, both on "Ein", no countdown.
"$wine" reg add "$settings_key\\Ports" /v COM5 /t REG_SZ /d sim:start /f > /dev/null 2>&1
"$wine" reg add "$settings_key\\Ports" /v COM6 /t REG_SZ /d sim:ziel /f > /dev/null 2>&1
for setting in Port1=5 Port2=6 Alg1=0 Alg2=0 Timer=0; do
    "$wine" reg add "$settings_key" /v "${setting%=*}" /t REG_DWORD /d "${setting#*=}" /f > /dev/null 2>&1
done
barrier_exe='C:\users\'"$(id -un)"'\AppData\Local\Programs\Kelvaro\lib\kelvaro\kelvaro-barrier.exe'
now_ms() { echo $(($(date +%s%N) / 1000000)); }
drive() { # kelvaro-barrier LINE pulse 5: exits 0 once the program has stamped both edges
    for _ in $(seq 20); do
        "$wine" "$barrier_exe" "$1" pulse 5 > /dev/null 2>&1 && return 0
        sleep 0.5 # the program may not have opened its lines yet
    done
    return 1
}
start_program
xdotool windowfocus --sync "$window"
xdotool mousemove $((x0 + 752)) $((y0 + 262)) click 1
xdotool type --delay 40 4712
xdotool key F2 # the start barrier armed
sleep 0.5
before_start=$(now_ms)
drive start || fail "kelvaro-barrier.exe could not drive the start line"
after_start=$(now_ms)
sleep 1.5 # past the second in which the barriers are locked after a signal
xdotool windowfocus --sync "$window" key F3 # the stop barrier armed
sleep 0.5
before_stop=$(now_ms)
drive ziel || fail "kelvaro-barrier.exe could not drive the stop line"
after_stop=$(now_ms)
sleep 0.5
xdotool windowfocus --sync "$window" key F12
# The row's cells follow its number: Team, Ort, Teamer, Z.-Pkt, Straf, Hind., Punkte, Zeit, Platz.
barrier_run() {
    grep -aP '^C\t.*\t4712\t' "$journal" 2>/dev/null | tail -n 1 \
        | awk -F'\t' '{ for (i = 1; i <= NF; ++i) if ($i == "4712") { print $(i + 8); exit } }' \
        | grep -xP '\d+,\d\d' | tr -d ','
}
wait_for test -n "$(barrier_run)" || fail "the run timed by the simulated barriers did not reach the journal"
[ -n "${KELVARO_WINDOWS_SHOT:-}" ] && import -window root "${KELVARO_WINDOWS_SHOT%.png}-barriers.png"
hundredths=$((10#$(barrier_run)))
# The run lasts from the start edge to the stop edge: within what the two drives took.
low=$(((before_stop - after_start) / 10 - 1)) high=$(((after_stop - before_start) / 10 + 1))
[ "$hundredths" -ge "$low" ] && [ "$hundredths" -le "$high" ] \
    || fail "the barrier run took $hundredths/100 s, not between $low and $high"
echo "run 4712 started and stopped by kelvaro-barrier.exe: $hundredths/100 s (edges between $low and $high)"
end_program

# ---- silent uninstall: the program goes, the user's settings stay ----
"$wine" "$installed/Uninstall.exe" /S > /dev/null 2>&1
wait_for test ! -e "$installed/lib/kelvaro/kelvaro.exe" || fail "the uninstaller left the program"
wait_for test ! -e "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kelvaro.lnk" \
    || fail "the uninstaller left the start-menu entry"
! reg_query "$uninstall_key" | grep -q DisplayName || fail "the uninstaller left its entry"
reg_query "$settings_key" | grep -q "REG_" || fail "the uninstaller took the user's settings"
echo "uninstalled; the settings stay"

#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what a Linux
# user gets: the command on the PATH, the shipped data, the encoder link, the
# menu entry, icon, AppStream data and man page; then starts the installed
# program with a fresh home and checks that it keeps its files there.
#
#   install_test.sh BUILD_DIR SOURCE_DIR APP_ID
set -uo pipefail
build="$1" source="$2" app_id="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/usr"
private="$prefix/lib/lumora"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_file() { [ -f "$1" ] || fail "missing $1"; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  fail "cmake --install"
  exit 1
}

# The command and the private folder beside its data.
[ -L "$prefix/bin/lumora" ] || fail "bin/lumora is not a link"
[ "$(readlink -f "$prefix/bin/lumora")" = "$(readlink -f "$private/lumora")" ] ||
  fail "bin/lumora does not lead to lib/lumora/lumora"
[ -x "$private/lumora" ] || fail "lib/lumora/lumora is not executable"
# The preview player is loaded from beside the program on the first play.
[ -f "$private/liblumora_preview.so" ] || fail "lib/lumora/liblumora_preview.so is missing"
for name in Preferences.ini Clipstream.html installed-copy; do expect_file "$private/$name"; done
shipped=$(find "$source/data/Profiles" -name '*.apf' | wc -l)
installed=$(find "$private/Profiles" -name '*.apf' | wc -l)
[ "$shipped" -gt 0 ] && [ "$installed" -eq "$shipped" ] ||
  fail "installed $installed profiles of $shipped"
[ "$(readlink "$private/durodu.dll")" = /usr/bin/ffmpeg ] ||
  fail "durodu.dll links to '$(readlink "$private/durodu.dll")', not /usr/bin/ffmpeg"

# Menu entry, icon, AppStream data, man page.
entry="$prefix/share/applications/$app_id.desktop"
expect_file "$entry"
grep -qx 'Exec=lumora %F' "$entry" || fail "the entry does not run 'lumora %F'"
for type in video/x-msvideo video/mpeg video/mp4 video/x-ms-wmv video/quicktime application/vnd.ms-asf; do
  grep -q "^MimeType=.*$type;" "$entry" || fail "the entry does not open $type"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
else
  echo "note: desktop-file-validate not found; entry not validated"
fi
expect_file "$prefix/share/icons/hicolor/scalable/apps/lumora.svg"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
expect_file "$metainfo"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate $metainfo"; }
else
  echo "note: appstreamcli not found; metainfo not validated"
fi
manpage="$prefix/share/man/man1/lumora.1.gz"
expect_file "$manpage"
if command -v man >/dev/null; then
  shown="$(MANWIDTH=80 man -l "$manpage" 2>"$work/man.log")" || fail "man -l $manpage"
elif command -v groff >/dev/null; then
  shown="$(gzip -dc "$manpage" | groff -man -Tutf8 2>"$work/man.log")" || fail "groff $manpage"
else
  shown="$(gzip -dc "$manpage")"
fi
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "the man page gives warnings"; }
for word in --convert --profile --dry-run --jobs "EXIT STATUS"; do
  grep -q -- "$word" <<<"$shown" || fail "the man page does not tell $word"
done

# The installed program keeps each user's files in their data home, laid out
# from the installed ones, and leaves the installed folder as it was. It is
# ended like a close (SIGTERM, once it handles that), so it saves its
# preferences on the way out.
home="$work/home"
mkdir -p "$home"
before="$(cd "$private" && find . -printf '%p %s %T@\n' | sort)"
HOME="$home" QT_QPA_PLATFORM=offscreen env -u XDG_DATA_HOME "$prefix/bin/lumora" \
  >"$work/run.log" 2>&1 &
pid=$!
# Once the program itself (not the shell about to start it) catches SIGTERM.
handles_term() {
  [ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$private/lumora")" ] &&
    (( 0x$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status") & (1 << (15 - 1)) ))
}
while kill -0 "$pid" 2>/dev/null && ! handles_term 2>/dev/null; do sleep 0.1; done
kill -TERM "$pid" 2>/dev/null
wait "$pid"
status=$?
# 128 + SIGTERM is how the program tells it was ended by that signal.
[ "$status" -eq 143 ] || { cat "$work/run.log" >&2; fail "the installed program ended with status $status"; }
user="$home/.local/share/lumora"
expect_file "$user/Preferences.ini"
grep -q "^Profile=" "$user/Preferences.ini" ||
  fail "the program did not save its preferences in $user"
[ "$(find "$user/Profiles" -name '*.apf' | wc -l)" -eq "$shipped" ] || fail "the user's profiles are not all there"
[ "$(readlink "$user/durodu.dll")" = "$private/durodu.dll" ] || fail "the user's durodu.dll does not link to the installed one"
[ "$(readlink "$user/Clipstream.html")" = "$private/Clipstream.html" ] || fail "the help page is not found from $user"
after="$(cd "$private" && find . -printf '%p %s %T@\n' | sort)"
[ "$before" = "$after" ] || fail "the installed folder changed: $(diff <(echo "$before") <(echo "$after"))"

# Installed again elsewhere, with the first install still there: the user's
# links follow the install that runs.
# The version shown is the installed one, not the one the user's copy of
# Preferences.ini was made with.
installed_version="$(sed -n 's/^Version=\([^\r]*\).*/\1/p' "$private/Preferences.ini")"
sed -i 's/^Version=.*/Version=0.9\r/' "$user/Preferences.ini"
moved="$work/opt"
cmake --install "$build" --prefix "$moved" >"$work/install-moved.log" 2>&1 || fail "cmake --install elsewhere"
HOME="$home" env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$moved/bin/lumora" --version >"$work/moved.log" 2>&1 || fail "the moved install did not start"
grep -q " $installed_version\$" "$work/moved.log" ||
  fail "the version shown is '$(cat "$work/moved.log")', not the installed $installed_version"
for name in durodu.dll Clipstream.html; do
  [ "$(readlink "$user/$name")" = "$moved/lib/lumora/$name" ] ||
    fail "the user's $name still links to $(readlink "$user/$name")"
done

# The installed program's terminal mode, on a machine without a display:
# a first start lays out the user's folder and the clip is converted.
terminal_home="$work/terminal-home"
mkdir -p "$terminal_home" "$work/out"
ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=10:duration=1 -pix_fmt yuv420p "$work/clip.avi" ||
  fail "no clip could be made"
if ! HOME="$terminal_home" env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$prefix/bin/lumora" --convert --profile "Quick Copy - Same Streams MP4" --output "$work/out" \
  "$work/clip.avi" >"$work/terminal.log" 2>&1; then
  cat "$work/terminal.log" >&2
  fail "the installed terminal mode did not convert the clip"
fi
expect_file "$terminal_home/.local/share/lumora/Preferences.ini"
expect_file "$work/out/clip.mp4"

# A data home that is a file leaves no room for the user's folder: the
# terminal says so and works from the installed profiles.
touch "$work/not-a-folder"
XDG_DATA_HOME="$work/not-a-folder" HOME="$terminal_home" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$prefix/bin/lumora" --list-profiles >"$work/list.out" 2>"$work/list.err" ||
  fail "--list-profiles without a user's folder ended with $?"
grep -q "Quick Copy - Same Streams MP4" "$work/list.out" || fail "--list-profiles did not list the installed profiles"
grep -q "$work/not-a-folder/lumora/" "$work/list.err" ||
  fail "nothing says the user's folder can't be made: '$(cat "$work/list.err")'"

[ "$failures" -eq 0 ] && echo "install layout and user folder: ok"
exit "$((failures > 0))"

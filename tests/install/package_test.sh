#!/usr/bin/env bash
# Builds the Debian package from the finished build and checks that it
# depends on the encoder and the Qt 6 libraries and holds the program's files.
#
#   package_test.sh BUILD_DIR APP_ID
set -uo pipefail
build="$1" app_id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "note: dpkg-dev is not installed; no package built"
  exit 0
fi
(cd "$build" && cpack -G DEB -B "$work" --config CPackConfig.cmake) >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB"
  exit 1
}
package="$(find "$work" -maxdepth 1 -name 'lumora_*.deb' | head -n 1)"
[ -n "$package" ] || { fail "no lumora_*.deb made"; exit 1; }
echo "made $(basename "$package")"

depends="$(dpkg-deb -f "$package" Depends)"
echo "Depends: $depends"
for dependency in ffmpeg libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libqt6svg6; do
  grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" || fail "the package does not depend on $dependency"
done
dpkg-deb -I "$package" >/dev/null || fail "dpkg-deb -I"

contents="$(dpkg-deb -c "$package")"
listed() { grep -Eq "$1" <<<"$contents" || fail "the package does not hold $2"; }
listed ' \./usr/bin/lumora -> \.\./lib/lumora/lumora$' "usr/bin/lumora"
listed '^-rwx.* \./usr/lib/lumora/lumora$' "the executable"
listed ' \./usr/lib/lumora/durodu\.dll -> /usr/bin/ffmpeg$' "the encoder link"
listed ' \./usr/lib/lumora/Preferences\.ini$' "Preferences.ini"
listed ' \./usr/lib/lumora/Clipstream\.html$' "the help page"
listed ' \./usr/lib/lumora/installed-copy$' "the installed-copy marker"
listed ' \./usr/lib/lumora/Profiles/.*\.apf$' "the profiles"
listed " \./usr/share/applications/$app_id\.desktop$" "the desktop entry"
listed ' \./usr/share/icons/hicolor/scalable/apps/lumora\.svg$' "the icon"
listed " \./usr/share/metainfo/$app_id\.metainfo\.xml$" "the AppStream data"
listed ' \./usr/share/man/man1/lumora\.1\.gz$' "the man page"
# Nothing of the tests, benchmarks or tools.
if grep -Ev ' \./usr/(bin|lib/lumora|share/(applications|icons|metainfo|man))(/|$| )' <<<"$contents" |
   grep -Ev ' \./((usr|usr/lib|usr/share)/)?$'; then
  fail "the package holds files outside the program's places (above)"
fi

[ "$failures" -eq 0 ] && echo "Debian package: ok"
exit "$((failures > 0))"

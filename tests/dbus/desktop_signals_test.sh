#!/usr/bin/env bash
# The real D-Bus messages on a private session bus: the launcher entry's
# progress signal and the notification call.
set -uo pipefail
sender="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
log="$work/monitor.log"

dbus-run-session -- bash -c '
  dbus-monitor --session "type=signal,interface=com.canonical.Unity.LauncherEntry" \
    "type=method_call,interface=org.freedesktop.Notifications" >"$1" 2>&1 &
  monitor=$!
  # Until the monitor listens: it reports its own name first.
  for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.05; done
  QT_QPA_PLATFORM=offscreen "$2"
  sleep 0.3
  kill "$monitor"
' _ "$log" "$sender" || { echo "the private bus could not be run"; exit 1; }

failures=0
expect() {
  grep -q -- "$1" "$log" || { echo "not on the bus: $1"; failures=$((failures + 1)); }
}
expect "interface=com.canonical.Unity.LauncherEntry; member=Update"
expect "string \"application://example.lumorasoft.lumora.desktop\""
expect "string \"progress\""
expect "double 0.42"
expect "string \"progress-visible\""
expect "interface=org.freedesktop.Notifications; member=Notify"
expect "string \"Conversion finished\""
expect "string \"2 completed, 1 failed\""
[ "$failures" -eq 0 ] || { cat "$log"; exit 1; }
echo "desktop signals: ok"

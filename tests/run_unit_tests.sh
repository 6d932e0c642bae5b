#!/usr/bin/env bash
# Runs the rule tests so that their permission and locale cases bite:
# with a decimal-comma locale available, and as an unprivileged user when
# started as root (root reads and writes files whatever their permissions).
# ctest makes the locale once (make_test_locale.sh) and gives its folder as
# LOCPATH; run by hand, the locale is made for this run.
set -euo pipefail
tests="$1"
shift
run=("$tests" "$@")
unprivileged=(setpriv --reuid=65534 --regid=65534 --clear-groups)
# Only when the unprivileged user can reach the build (a checkout under /root can't be).
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && "${unprivileged[@]}" test -x "$tests" 2>/dev/null; then
  run=("${unprivileged[@]}" env HOME=/tmp "${run[@]}")
fi
# Listing the tests needs no locale.
if [ -n "${LOCPATH:-}" ] || [[ " $* " == *" --gtest_list_tests "* ]]; then
  exec "${run[@]}"
fi
locales="$(mktemp -d)"
trap 'rm -rf "$locales"' EXIT
bash "$(dirname "${BASH_SOURCE[0]}")/make_test_locale.sh" "$locales"
LOCPATH="$locales" "${run[@]}"

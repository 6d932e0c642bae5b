#!/usr/bin/env bash
# Makes the decimal-comma locale the rule tests run under (see
# run_unit_tests.sh) in FOLDER, once for a whole ctest run. Without the
# locale sources nothing is made and the tests that need it say so.
set -euo pipefail
folder="$1"
mkdir -p "$folder"
chmod 755 "$folder"
if command -v localedef >/dev/null && [ -d /usr/share/i18n/locales ]; then
  localedef -i de_DE -f UTF-8 "$folder/de_DE.UTF-8" >/dev/null 2>&1 || true
fi

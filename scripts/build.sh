#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
# LUMORA_WERROR=1 makes every compiler warning an error (CI sets it).
werror=OFF
if [ "${LUMORA_WERROR:-0}" = 1 ]; then
  werror=ON
fi
cmake -S "$root" -B "$root/build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_WERROR="$werror" >/dev/null
cmake --build "$root/build" -j"$(nproc)"

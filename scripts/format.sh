#!/usr/bin/env bash
# Reformats every C++ file of the project in place with clang-format and the
# repository's .clang-format. "--check" changes nothing and lists the files
# that would change.
#
#   bash scripts/format.sh [--check]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (Debian: apt-get install clang-format)." >&2
  exit 1
fi
mapfile -d '' files < <(find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = "--check" ]; then
  status=0
  for file in "${files[@]}"; do
    if ! clang-format --style=file "$file" | cmp -s - "$file"; then
      echo "$file"
      status=1
    fi
  done
  exit "$status"
fi
clang-format --style=file -i "${files[@]}"

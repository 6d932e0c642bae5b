#!/usr/bin/env bash
# Builds the rule and core tests (and the program and fake encoder they run)
# with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/,
# then runs them. Any finding fails, in the test binaries and in every program
# they start: address and leak reports go to files, so one in a child whose
# output a test reads is not lost; an undefined-behaviour finding (always
# printed on stderr) aborts, so a child's shows as a crash.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitize"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_SANITIZE=ON >/dev/null
cmake --build "$build" --target unit_tests core_tests -j"$(nproc)"

reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
chmod 1777 "$reports"   # the rule tests run as an unprivileged user when started as root
common="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="$common:log_path=$reports/report:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="$common"

status=0
(cd "$build" && ctest -j"$(nproc)" -R 'unit_tests|core_tests' --output-on-failure) || status=$?
if compgen -G "$reports/report*" >/dev/null; then
  cat "$reports"/report* >&2
  echo "The sanitizers reported the findings above." >&2
  status=1
fi
exit "$status"

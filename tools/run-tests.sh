#!/usr/bin/env bash
# Builds Orbrix once with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# in that build, under a virtual X screen with Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-tests
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORBRIX_SANITIZE=ON
cmake --build "$build" -j "$jobs"

export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
# Alerts answer at once with their closing button instead of waiting for someone to click.
export ORBRIX_ALERT_ANSWER=cancel
# The leak checker does not follow the thread-local blocks of libraries loaded at run time: with
# Mesa's it reads a stale block and its tracer dies at exit on a loaded machine. Our own
# thread-locals sit in the executable's static block, which it still scans.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0

# A failed test runs once more; a test that fails twice fails the run, and the first failure's
# output stays in the log either way.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs" --repeat until-pass:2

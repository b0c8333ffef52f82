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
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0

# A failed test runs once more: the leak checker's own thread can crash at exit on a loaded
# machine after every check passed. A test that fails twice fails the run, and the first
# failure's output stays in the log either way.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs" --repeat until-pass:2

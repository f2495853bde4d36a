#!/usr/bin/env bash
# Every test: the layer table of the includes, the warning-clean build with its unit and end-to-end
# tests, the format and naming checks, and the whole suite again under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer. Ends with one summary line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
failed=0
passed=0
step() {
  local name=$1; shift
  echo "=== $name"
  if "$@"; then passed=$((passed + 1)); echo "=== $name: ok"; else failed=$((failed + 1)); echo "=== $name: FAILED"; fi
}

sources() { git ls-files '*.cpp' '*.h' | grep -vE '^(build|third_party)/'; }

build_and_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCOLVANTA_WERROR=ON "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs" &&
    (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

step "layers" python3 scripts/check_layers.py
step "build and tests" build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "format" bash -c "$(declare -f sources); sources | xargs clang-format --dry-run --Werror"
# The browser host compiles only with Emscripten's headers, which the desktop build has not.
step "naming" bash -c "$(declare -f sources); sources | grep '\.cpp$' | grep -vE '^(tests|bench|fuzz|platform/host/web)/' | xargs -P $jobs -n 8 clang-tidy -p build --quiet 2>/dev/null"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
step "sanitizers" build_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DCOLVANTA_SANITIZE=ON -DCOLVANTA_BENCH=OFF
if [ -x fuzz/run-fuzzers.sh ]; then
  step "fuzzers" fuzz/run-fuzzers.sh --seconds 20
fi

echo "checks: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

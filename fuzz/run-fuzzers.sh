#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each one on its seed corpus.
#
#   fuzz/run-fuzzers.sh --seconds N [--runs N] [--jobs J] [--build DIR] [TARGET...]
#
# --seconds: how long each target runs (each of its jobs); --runs: stop a target once its jobs
# have tried this many inputs together (with --seconds as well, whichever comes first); --jobs:
# processes per target, sharing one working corpus. The committed seeds in fuzz/corpus/<target>
# are only read; what the fuzzer finds goes to DIR/corpus/<target>, and an input that fails to
# DIR/artifacts/. Ends with one line per target: the inputs run and whether they ran clean.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=20
runs=0
jobs=1
build=build-fuzz
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    -*) echo "run-fuzzers: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=(registry_file high_score_file stored_game script picture_files statistics_file challenge_token
           settings_file)
fi

cc=$(command -v clang-14 || command -v clang)
cxx=$(command -v clang++-14 || command -v clang++)
if [ -z "$cc" ] || [ -z "$cxx" ]; then
  echo "run-fuzzers: clang is not installed (Debian: clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi
if [ ! -f "$build/build.ninja" ]; then
  CC=$cc CXX=$cxx cmake -S fuzz -B "$build" -G Ninja >/dev/null || exit 1
fi
names=()
for target in "${targets[@]}"; do names+=("${target}_fuzz"); done
cmake --build "$build" --target "${names[@]}" || exit 1

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

failed=0
summary=()
for target in "${targets[@]}"; do
  binary=$build/${target}_fuzz
  corpus=$build/corpus/$target
  logs=$build/logs/$target
  mkdir -p "$corpus" "$logs" "$build/artifacts"
  rm -f "$logs"/*.log "$build/artifacts/$target"-*
  started=$SECONDS
  options=(-max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=2 -max_len=4096
           -artifact_prefix="$build/artifacts/$target-")
  if [ "$runs" -gt 0 ]; then
    options+=(-runs=$(((runs + jobs - 1) / jobs)))
  fi
  pids=()
  for ((job = 0; job < jobs; job++)); do
    "$binary" "${options[@]}" "$corpus" "fuzz/corpus/$target" >"$logs/$job.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do
    wait "$pid" || status=1
  done
  inputs=0
  for log in "$logs"/*.log; do
    # A job's log can hold its final stats more than once; the last line counts.
    count=$(grep -a 'stat::number_of_executed_units' "$log" | awk '{n = $2} END {print n}')
    inputs=$((inputs + ${count:-0}))
  done
  if [ $status -eq 0 ]; then
    summary+=("fuzz $target: $inputs inputs in $((SECONDS - started)) s ($jobs jobs), clean")
  else
    failed=1
    summary+=("fuzz $target: $inputs inputs, FAILED (see $logs)")
    # The failing input again, with the target's own messages (closed above to keep logs small).
    for artifact in "$build/artifacts/$target"-*; do
      [ -f "$artifact" ] || continue
      echo "=== $target: $artifact"
      "$binary" "$artifact" 2>&1 | tail -40
    done
  fi
done
printf '%s\n' "${summary[@]}"
exit $failed

#!/usr/bin/env bash
# Installs what the tests need, builds from scratch and runs every test: the tests of the
# ordinary build, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz
# target for a bounded time (when clang is present), and the Debian package's checks.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${TEST_PACKAGES[@]}"

jobs=$(nproc)
fuzz_seconds=${QUILLMERE_FUZZ_SECONDS:-60}
export QT_QPA_PLATFORM=offscreen
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

# Runs ctest in build directory $1 with the further arguments, keeping its closing counts.
run_ctest() {
  local build=$1
  shift
  ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" | tee -a "$summary"
  return "${PIPESTATUS[0]}"
}

echo "== Build and tests"
rm -rf build-test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_WARNINGS_AS_ERRORS=ON
cmake --build build-test -j "$jobs"
run_ctest build-test

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
rm -rf build-asan
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_WARNINGS_AS_ERRORS=ON \
  -DQUILLMERE_ENABLE_ASAN=ON -DQUILLMERE_ENABLE_UBSAN=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp run_ctest build-asan

if command -v clang++ >/dev/null; then
  echo "== Fuzzing, ${fuzz_seconds} s a target"
  rm -rf build-fuzz
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMERE_BUILD_APP=OFF -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_FUZZ=ON \
    -DQUILLMERE_ENABLE_ASAN=ON -DQUILLMERE_ENABLE_UBSAN=ON
  cmake --build build-fuzz -j "$jobs" --target fuzz_decrypt fuzz_codec fuzz_cli_stream \
    fuzz_cli_arguments
  mkdir -p build-fuzz/crashes
  for target in decrypt codec cli_stream cli_arguments; do
    corpus=build-fuzz/corpus-$target
    cp -r "tests/fuzz/corpus/${target#cli_}" "$corpus"
    # Cipher texts long enough for several batches of the widest engine form (512 blocks).
    max_len=4096
    [[ $target == decrypt ]] && max_len=40000
    # A crash leaves its reproducer in build-fuzz/crashes and fails the run.
    build-fuzz/tests/fuzz/fuzz_$target -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -max_len=$max_len \
      -artifact_prefix=build-fuzz/crashes/$target- "$corpus" 2>&1 |
      grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec|ERROR|SUMMARY|Test unit written' |
      sed "s/^/fuzz_$target: /"
    if [[ ${PIPESTATUS[0]} -ne 0 ]]; then
      echo "fuzz_$target found a failure; its reproducer is in build-fuzz/crashes/" >&2
      exit 1
    fi
    echo "Fuzz: fuzz_$target ran ${fuzz_seconds} s without a failure" >>"$summary"
  done
else
  echo "== clang++ not found: the fuzz targets are not run"
fi

echo "== Debian package"
packaging/check-package.sh build-test
echo "Package: the Debian package passed its checks" >>"$summary"

passed=0
while read -r _ _ _ failed _ _ _ _ total; do
  passed=$((passed + total - failed))
done < <(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$summary")
passed=$((passed + $(grep -cE '^(Fuzz|Package): ' "$summary")))
echo "Quillmere: $passed passed, 0 failed"

#!/usr/bin/env bash
# Installs what the tests need, checks the C++ files' format, builds from scratch and runs every
# test: the tests of the ordinary build (the long ones included), the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a bounded time (when clang
# is present), and the Debian package's checks. Each build is a preset of CMakePresets.json.
#
# Every random test of the run draws from QUILLMERE_TEST_SEED, printed at the start; setting it
# replays the run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${TEST_PACKAGES[@]}"

jobs=$(nproc)
fuzz_seconds=${QUILLMERE_FUZZ_SECONDS:-45}
export QT_QPA_PLATFORM=offscreen
export QUILLMERE_TEST_SEED=${QUILLMERE_TEST_SEED:-$(od -An -N8 -tu8 /dev/urandom | tr -d ' ')}
echo "== Random tests draw from QUILLMERE_TEST_SEED=$QUILLMERE_TEST_SEED"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

# Configures preset $1 from scratch and builds it, with the further arguments.
build_preset() {
  local preset=$1
  shift
  rm -rf "build-$preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs" "$@"
}

# Runs the tests of preset $1, keeping ctest's closing counts.
run_ctest() {
  ctest --preset "$1" -j "$jobs" | tee -a "$summary"
  return "${PIPESTATUS[0]}"
}

# The generated S-box circuits are as their generator writes them, which a test checks.
echo "== Format of the C++ files (clang-format)"
git ls-files -z '*.cpp' '*.h' ':!cipher/SBox*Circuits.h' | xargs -0 clang-format --dry-run --Werror
echo "Format: every C++ file is as clang-format writes it" >>"$summary"

echo "== Build and tests"
build_preset test
run_ctest test

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
build_preset asan
run_ctest asan

if command -v clang++ >/dev/null; then
  echo "== Fuzzing, ${fuzz_seconds} s a target"
  build_preset fuzz --target fuzz_decrypt fuzz_codec fuzz_cli_stream fuzz_cli_arguments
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

echo "== Debian package: dpkg-buildpackage twice, lintian, the bytes of both builds"
packaging/check-package.sh
echo "Package: the Debian package passed its checks" >>"$summary"

passed=0
while read -r _ _ _ failed _ _ _ _ total; do
  passed=$((passed + total - failed))
done < <(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$summary")
passed=$((passed + $(grep -cE '^(Format|Fuzz|Package): ' "$summary")))
echo "Quillmere: $passed passed, 0 failed"

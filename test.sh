#!/usr/bin/env bash
# Installs what the tests need, checks the C++ files' format, builds from scratch and runs every
# test: the tests of the ordinary build (the long ones included), the offline page's tests (its
# core under Node against quillmere-cli, its engine forms against the known answers under Node,
# the page in Chromium, Firefox and WebKit), the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzz target for a bounded time (when clang is present), and the
# Debian package's checks, the page included. Each build is a preset of CMakePresets.json.
#
# Every random test of the run draws from QUILLMERE_TEST_SEED, printed at the start; setting it
# replays the run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/ensure-packages.sh "${TEST_PACKAGES[@]}"
# Debian's nodejs leaves npm to a package of its own; a nodejs that carries npm conflicts with it.
command -v npm >/dev/null || scripts/ensure-packages.sh npm
# The page's browser tests drive Debian's browsers with npm's puppeteer-core, at the version
# tests/web/package-lock.json names, without the browser of its own it would download.
if [[ ! -d tests/web/node_modules/puppeteer-core ]]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web --no-audit --no-fund
fi

jobs=$(nproc)
fuzz_seconds=${QUILLMERE_FUZZ_SECONDS:-45}
export QT_QPA_PLATFORM=offscreen
export QUILLMERE_TEST_SEED=${QUILLMERE_TEST_SEED:-$(od -An -N8 -tu8 /dev/urandom | tr -d ' ')}
echo "== Random tests draw from QUILLMERE_TEST_SEED=$QUILLMERE_TEST_SEED"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Every check adds to these; a failed check does not stop the run, so the last line counts them all.
passed=0
failed=0
skipped=0
count() {
  passed=$((passed + $1))
  failed=$((failed + $2))
}

# Runs a command that is one check, and counts it.
check_one() {
  if "$@"; then count 1 0; else count 0 1; fi
}

# Counts the closing line 'N passed, M failed' of a command's output, or one failure when the
# command printed none.
count_closing_line() {
  local line
  line=$(grep -E '[0-9]+ passed, [0-9]+ failed' "$log" | tail -1 || true)
  if [[ $line =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
    count "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
  else
    count 0 1
  fi
}

# Configures preset $1 from scratch and builds it, with the further arguments.
build_preset() {
  local preset=$1
  shift
  rm -rf "build-$preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs" "$@"
}

# Runs the tests of preset $1 and counts them from ctest's closing line.
run_ctest() {
  ctest --preset "$1" -j "$jobs" | tee "$log" || true
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    # A test that needs what this run cannot give (a second user, for one) skips with one line;
    # ctest lists it as (Skipped) and counts it as passed.
    local skips
    skips=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
    count $((BASH_REMATCH[2] - BASH_REMATCH[1] - skips)) "${BASH_REMATCH[1]}"
    skipped=$((skipped + skips))
  else
    count 0 1
  fi
}

# Every tracked C++ file is as clang-format writes it.
check_format() {
  git ls-files -z '*.cpp' '*.h' ':!cipher/SBox*Circuits.h' ':!codec/CodePageTableData.cpp' |
    xargs -0 clang-format --dry-run --Werror
}

# No tracked file keeps the markers of a merge conflict left unresolved.
check_no_conflict_markers() {
  ! git grep -nE '^(<{7}|>{7})( |$)|^={7}$'
}

# Every tracked C++ file passes clang-tidy with .clang-tidy: the naming convention and the chosen
# bugprone and performance checks, each file with the flags of the build that compiles it (the
# test build, the fuzz build's clang, Emscripten's for the page's calls), in parallel. The
# compiler's own warnings are the builds' business, and GCC's scheduling flags mean nothing to
# clang. The generated code-page table is left out, as from clang-format.
check_tidy() {
  local databases status=0 build file
  databases=$(mktemp -d)
  for build in test fuzz web; do
    mkdir "$databases/$build"
    sed 's/ -fschedule-insns//g; s/ -fsched-pressure//g' "build-$build/compile_commands.json" \
      >"$databases/$build/compile_commands.json" || status=1
  done
  local -A files=()
  # Each file goes with the first build that compiles it: the WebAssembly forms of the engine, for
  # one, only the page's build does.
  while IFS= read -r file; do
    local found=""
    for build in test fuzz web; do
      if grep -qF "/$file\"" "$databases/$build/compile_commands.json"; then
        found=$build
        break
      fi
    done
    if [[ -z $found ]]; then
      echo "clang-tidy: no build compiles $file" >&2
      status=1
      continue
    fi
    files[$found]+="$file"$'\n'
  done < <(git ls-files '*.cpp' ':!codec/CodePageTableData.cpp')
  local emscripten
  emscripten=$(em++ --cflags | sed -E 's/-mllvm [^ ]+//g; s/-fignore-exceptions//')
  for build in test fuzz web; do
    local extra=(--extra-arg=-Wno-error --extra-arg=-Wno-unknown-warning-option)
    if [[ $build == web ]]; then
      for file in $emscripten; do extra+=("--extra-arg=$file"); done
    fi
    printf '%s' "${files[$build]}" |
      xargs -d '\n' -P "$jobs" -n 4 clang-tidy-14 --quiet -p "$databases/$build" "${extra[@]}" \
        2> >(grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2) || status=1
  done
  rm -r "$databases"
  return "$status"
}

echo "== Format of the C++ files (clang-format), no conflict markers"
check_one check_format
check_one check_no_conflict_markers

echo "== Build and tests"
build_preset test
run_ctest test

echo "== The offline page: its core and its engine forms under Node, and the page in Chromium, Firefox and WebKit"
build_preset web --target quillmere_page quillmere_web_folder engine_known_answers \
  engine_known_answers_simd128
page=build-web/web/quillmere.html
for known_answers in "engine_known_answers portable" "engine_known_answers_simd128 wasm-simd128 portable"; do
  read -r program forms <<<"$known_answers"
  node "build-web/tests/web/$program.js" tests/data/des-kat.txt $forms | tee "$log" || true
  count_closing_line
done
node tests/web/core-test.js "$page" build-test/cli/quillmere-cli | tee "$log" || true
count_closing_line
node tests/web/page-test.js "$page" build-test/cli/quillmere-cli | tee "$log" || true
count_closing_line

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
build_preset asan
run_ctest asan

if command -v clang++ >/dev/null; then
  echo "== Fuzzing, ${fuzz_seconds} s a target"
  source tests/fuzz/targets.sh
  build_preset fuzz --target "${FUZZ_TARGETS[@]/#/fuzz_}"
  mkdir -p build-fuzz/crashes
  for target in "${FUZZ_TARGETS[@]}"; do
    corpus=build-fuzz/corpus-$target
    cp -r "tests/fuzz/corpus/$(fuzz_corpus_name "$target")" "$corpus"
    # A crash leaves its reproducer in build-fuzz/crashes and fails the run. The executions a
    # target ran stay in the log, to show how far it reached.
    set +e
    build-fuzz/tests/fuzz/fuzz_$target -max_total_time="$fuzz_seconds" $(fuzz_arguments "$target") \
      -artifact_prefix=build-fuzz/crashes/$target- "$corpus" 2>&1 |
      grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec|ERROR|SUMMARY|Test unit written' |
      sed "s/^/fuzz_$target: /" | tee "build-fuzz/fuzz_$target.log"
    fuzz_status=${PIPESTATUS[0]}
    set -e
    if ((fuzz_status != 0)); then
      echo "fuzz_$target found a failure; its reproducer is in build-fuzz/crashes/" >&2
      count 0 1
      continue
    fi
    executions=$(grep -oE 'number_of_executed_units: *[0-9]+' "build-fuzz/fuzz_$target.log" |
      grep -oE '[0-9]+$' || true)
    echo "fuzz_$target ran ${fuzz_seconds} s, ${executions:-?} executions, without a failure"
    count 1 0
  done
else
  echo "== clang++ not found: the fuzz targets are not run"
fi

echo "== clang-tidy on every tracked C++ file"
check_one check_tidy

echo "== Debian package: dpkg-buildpackage twice, lintian, the bytes of both builds"
check_one packaging/check-package.sh

echo "Quillmere: $passed passed, $failed failed, $skipped skipped"
((failed == 0))

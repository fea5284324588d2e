#!/usr/bin/env bash
# How fast each fuzz target runs in two fuzz builds (the fuzz preset's build-fuzz/), side by side:
# for every target, the two builds' copies run at the same time, two at a time, each on its own
# copy of the target's seed corpus from this tree, with the same libFuzzer seed and the arguments
# test.sh gives it. Prints a table of executions and executions a second, and the ratio B/A. A
# target that build A lacks runs alone.
#
# Usage: bench/fuzz-rates.sh BUILD_A BUILD_B [SECONDS [TARGET...]]
#   SECONDS a target, default 480; the TARGETs named as in tests/fuzz/targets.sh, default all.
#   e.g. an older commit's fuzz build in a worktree as A, this tree's build-fuzz as B.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/fuzz/targets.sh
(($# >= 2)) || { sed -n '/^# Usage/,/^#   e.g./s/^# \{0,1\}//p' "$0" >&2; exit 2; }
build_a=$1
build_b=$2
seconds=${3:-480}
targets=("${@:4}")
((${#targets[@]})) || targets=("${FUZZ_TARGETS[@]}")

work=$(mktemp -d)
trap '[[ -e $work/keep ]] || rm -rf "$work"' EXIT

# Runs target $2 of build $1 for $seconds and prints its executions. A run that stops on a
# finding prints libFuzzer's report on standard error, and the folder with the input stays.
run_target() {
  local build=$1 target=$2 corpus
  corpus=$(mktemp -d "$work/corpus-XXXXXX")
  cp -r "tests/fuzz/corpus/$(fuzz_corpus_name "$target")/." "$corpus"
  if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -seed=1 \
    $(fuzz_arguments "$target") -artifact_prefix="$corpus-" "$corpus" >"$corpus.log" 2>&1; then
    touch "$work/keep"
    { echo "fuzz_$target of $build stopped early (its input and log are in $work):"
      tail -n 40 "$corpus.log"; } >&2
    return 1
  fi
  grep -oE 'number_of_executed_units: *[0-9]+' "$corpus.log" | grep -oE '[0-9]+$'
}

printf '| target | A runs | A runs/s | B runs | B runs/s | B/A |\n|---|---|---|---|---|---|\n'
for target in "${targets[@]}"; do
  [[ -x $build_b/tests/fuzz/fuzz_$target ]] || continue
  : >"$work/a"
  a_run=
  if [[ -x $build_a/tests/fuzz/fuzz_$target ]]; then
    run_target "$build_a" "$target" >"$work/a" &
    a_run=$!
  fi
  b=$(run_target "$build_b" "$target") || { wait; exit 1; }
  [[ -z $a_run ]] || wait "$a_run"
  a=$(cat "$work/a")
  if [[ -n $a ]]; then
    awk -v t="$target" -v a="$a" -v b="$b" -v s="$seconds" \
      'BEGIN { printf "| fuzz_%s | %d | %d | %d | %d | %.1f× |\n", t, a, a / s, b, b / s, b / a }'
  else
    printf '| fuzz_%s | — | — | %d | %d | — |\n' "$target" "$b" $((b / seconds))
  fi
done

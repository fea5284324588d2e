#!/usr/bin/env bash
# Whether a fuzz target grows in memory from run to run: each target of a fuzz build (the fuzz
# preset's build-fuzz/) runs for SECONDS on its own copy of its seed corpus from this tree, with the
# arguments test.sh gives it, all targets at once, each on a processor of its own. Prints a table of
# the resident memory libFuzzer reports once it has loaded the corpus, halfway through the run's
# executions and at the end, and the peak that /usr/bin/time saw: a target that keeps nothing from
# run to run levels off (the sanitizer's quarantine of freed memory fills first) and holds, where
# one that grows goes on rising from halfway to the end. A run that libFuzzer stops
# (-rss_limit_mb, 2048 MB) fails the script.
#
# Usage: bench/fuzz-memory.sh BUILD [SECONDS [TARGET...]]
#   SECONDS a target, default 300; the TARGETs named as in tests/fuzz/targets.sh, default all.
#   e.g. bench/fuzz-memory.sh build-fuzz 1200 cli_arguments
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/fuzz/targets.sh
(($# >= 1)) || { sed -n '/^# Usage/,/^#   e.g./s/^# \{0,1\}//p' "$0" >&2; exit 2; }
build=$1
seconds=${2:-300}
targets=("${@:3}")
((${#targets[@]})) || targets=("${FUZZ_TARGETS[@]}")
[[ -x /usr/bin/time ]] || { echo "fuzz-memory: needs /usr/bin/time (Debian's time)" >&2; exit 2; }

work=$(mktemp -d)
trap '[[ -e $work/keep ]] || rm -rf "$work"' EXIT

# Runs target $1 for $seconds; its libFuzzer log and /usr/bin/time's report go to $work/$1.*.
run_target() {
  local target=$1 corpus=$work/$1.corpus
  mkdir "$corpus"
  cp -r "tests/fuzz/corpus/$(fuzz_corpus_name "$target")/." "$corpus"
  if ! /usr/bin/time -v -o "$work/$target.time" "$build/tests/fuzz/fuzz_$target" \
    -max_total_time="$seconds" -seed=1 -rss_limit_mb=2048 $(fuzz_arguments "$target") \
    -artifact_prefix="$corpus-" "$corpus" >"$work/$target.log" 2>&1; then
    touch "$work/keep"
    { echo "fuzz_$target stopped early (its input and log are in $work):"
      tail -n 40 "$work/$target.log"; } >&2
    return 1
  fi
}

runs=()
for target in "${targets[@]}"; do
  run_target "$target" &
  runs+=($!)
done
failed=0
for run in "${runs[@]}"; do wait "$run" || failed=1; done
((failed == 0)) || exit 1

# The rss figure of libFuzzer's first line that holds $2 in log $1, in MB.
rss_at() { grep -m1 "$2" "$1" | grep -oE 'rss: [0-9]+Mb' | grep -oE '[0-9]+'; }
# The rss figure of the last status line of log $1 at or before execution $2, in MB.
rss_by() {
  sed -nE 's/^#([0-9]+)[[:space:]].* rss: ([0-9]+)Mb.*/\1 \2/p' "$1" |
    awk -v n="$2" '$1 <= n { rss = $2 } END { print rss }'
}

printf '| target | runs | RSS once loaded | RSS halfway | RSS at the end | peak RSS |\n'
printf '|---|---|---|---|---|---|\n'
for target in "${targets[@]}"; do
  log=$work/$target.log
  runs=$(grep -oE 'number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
  peak=$(grep -oE 'Maximum resident set size \(kbytes\): [0-9]+' "$work/$target.time" |
    grep -oE '[0-9]+$')
  printf '| fuzz_%s | %d | %s MB | %s MB | %s MB | %d MB |\n' "$target" "$runs" \
    "$(rss_at "$log" INITED)" "$(rss_by "$log" $((runs / 2)))" "$(rss_at "$log" DONE)" \
    $((peak / 1024))
done

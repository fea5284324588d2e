#!/usr/bin/env bash
# The window's goals as ratios, before and after a change, measured in one run on one core:
#   a 64 MiB Encrypt click / quillmere-cli --raw encrypt of the same code-page bytes   (goal <= 25)
#   the window's peak memory over paste and Encrypt / the text                         (goal <= 4)
#   a key typed mid-text in a 64 MiB text / the same key in a 1 MiB text               (goal <= 2)
# Each tree gets its own build of bench_window_goals (bench/gui/goals, this tree's source) and of
# its quillmere-cli, in BUILD_ROOT/NAME; every figure comes from a process of its own, pinned to
# core $QUILLMERE_BENCH_CORE (default 2) with taskset.
#
# Usage: bench/gui/window-goals.sh BEFORE_TREE [AFTER_TREE [MIB]]
#   AFTER_TREE defaults to this tree, MIB to 64. For the tree before a commit:
#     git worktree add ../before COMMIT && bench/gui/window-goals.sh ../before
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
before=$(cd "$1" && pwd)
after=$(cd "${2:-$here}" && pwd)
mebibytes=${3:-64}
core=${QUILLMERE_BENCH_CORE:-2}
build_root=${BUILD_ROOT:-$here/build-window-goals}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen QUILLMERE_KEY=580
mkdir -m 700 "$XDG_RUNTIME_DIR"
pinned=(taskset -c "$core")

build() {  # tree name
  cmake -S "$here/bench/gui/goals" -B "$build_root/$2" -DQUILLMERE_TREE="$1" \
    -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build_root/$2" -j8 --target bench_window_goals quillmere-cli >/dev/null
}

# The median wall time in ms of five runs of quillmere-cli --raw encrypt, after one untimed run.
cli_ms() {
  local times=() start end
  "${pinned[@]}" "$1" --raw encrypt <"$work/text" >/dev/null
  for run in 1 2 3 4 5; do
    start=${EPOCHREALTIME/[.,]/}
    "${pinned[@]}" "$1" --raw encrypt <"$work/text" >/dev/null
    end=${EPOCHREALTIME/[.,]/}
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[3] / 1000 }'
}

figure() {  # output key
  awk -v key="$2" '$1 == key { print $2 }' <<<"$1"
}

declare -A result
for name in before after; do
  tree=${!name}
  build "$tree" "$name"
  goals=$build_root/$name/bench_window_goals
  cli=$build_root/$name/quillmere/cli/quillmere-cli
  [[ -f $work/text ]] || "$goals" text "$mebibytes" "$work/text"
  encrypt=$("${pinned[@]}" "$goals" encrypt "$mebibytes")
  small=$("${pinned[@]}" "$goals" key 1)
  large=$("${pinned[@]}" "$goals" key "$mebibytes")
  result[$name.cli]=$(cli_ms "$cli")
  result[$name.click]=$(figure "$encrypt" encrypt_ms)
  result[$name.peak]=$(figure "$encrypt" peak_rss_mib)
  result[$name.key1]=$(figure "$small" median_key_ms)
  result[$name.keyN]=$(figure "$large" median_key_ms)
  result[$name.first1]=$(figure "$small" first_key_ms)
  result[$name.firstN]=$(figure "$large" first_key_ms)
done

row() {  # label format before-expression after-expression goal
  printf "%-44s %12s %12s %8s\n" "$1" \
    "$(awk "BEGIN { printf \"$2\", $3 }")" "$(awk "BEGIN { printf \"$2\", $4 }")" "$5"
}
echo "one core ($core), $mebibytes MiB of chat text in code page 936"
printf "%-44s %12s %12s %8s\n" "" before after goal
row "quillmere-cli --raw encrypt, ms" "%.1f" "${result[before.cli]}" "${result[after.cli]}" ""
row "Encrypt click, ms" "%.0f" "${result[before.click]}" "${result[after.click]}" ""
row "Encrypt click / cli --raw encrypt" "%.1fx" "${result[before.click]} / ${result[before.cli]}" \
  "${result[after.click]} / ${result[after.cli]}" "<= 25"
row "peak memory, MiB" "%.0f" "${result[before.peak]}" "${result[after.peak]}" ""
row "peak memory / text" "%.2fx" "${result[before.peak]} / $mebibytes" \
  "${result[after.peak]} / $mebibytes" "<= 4"
row "key mid-text, 1 MiB, median ms (first)" "%s" "\"${result[before.key1]} (${result[before.first1]})\"" \
  "\"${result[after.key1]} (${result[after.first1]})\"" ""
row "key mid-text, $mebibytes MiB, median ms (first)" "%s" \
  "\"${result[before.keyN]} (${result[before.firstN]})\"" "\"${result[after.keyN]} (${result[after.firstN]})\"" ""
row "key, $mebibytes MiB / 1 MiB (medians)" "%.1fx" "${result[before.keyN]} / ${result[before.key1]}" \
  "${result[after.keyN]} / ${result[after.key1]}" "<= 2"
row "key, $mebibytes MiB / 1 MiB (first keys)" "%.1fx" "${result[before.firstN]} / ${result[before.first1]}" \
  "${result[after.firstN]} / ${result[after.first1]}" ""

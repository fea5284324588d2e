#!/usr/bin/env bash
# Start-up to the first showing of the window: Quillmere's start-up (bench_quillmere_startup, the
# program's own RunProject1) against a bare Qt Widgets window of the same size (bench_bare_window).
# Each run is a new process, timed from its launch to the first expose of its window; the two
# programs alternate, after one warm-up run each (so the file cache is warm for both). Runs on an
# Xvfb X server of its own, or on Qt's offscreen platform when Xvfb is missing.
#
# Usage: bench/gui/startup.sh [BUILD_DIR] [RUNS]   (defaults: build-bench, 21)
# Build first:  cmake --preset bench
#               cmake --build --preset bench --target bench_bare_window bench_quillmere_startup
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private-session.sh"

build=${1:-build-bench}
runs=${2:-21}
bare=$build/bench/gui/bench_bare_window
quillmere=$build/bench/gui/bench_quillmere_startup
for program in "$bare" "$quillmere"; do
  [[ -x $program ]] || { echo "startup.sh: $program is not built" >&2; exit 1; }
done

begin_private_session

if command -v Xvfb >/dev/null; then
  start_xvfb "$work" || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
  export QT_QPA_PLATFORM=xcb
  platform="Xvfb ($DISPLAY)"
else
  export QT_QPA_PLATFORM=offscreen
  platform="offscreen (Xvfb is not installed)"
fi

# Runs $1 once and prints the microseconds from its launch to its window's first expose.
time_to_shown() {
  local output
  output=$(BENCH_LAUNCH_US=${EPOCHREALTIME/./} "$1")
  [[ $output =~ shown_us=([0-9]+) ]] || { echo "startup.sh: $1 showed no window" >&2; exit 1; }
  echo "${BASH_REMATCH[1]}"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

time_to_shown "$bare" >/dev/null
time_to_shown "$quillmere" >/dev/null
for _ in $(seq "$runs"); do
  time_to_shown "$bare" >>"$work/bare"
  time_to_shown "$quillmere" >>"$work/quillmere"
done

bare_median=$(median <"$work/bare")
quillmere_median=$(median <"$work/quillmere")
echo "platform: $platform, $runs runs each"
awk -v bare="$bare_median" -v quillmere="$quillmere_median" 'BEGIN {
  printf "bare Qt window:    median %6.1f ms to the first showing\n", bare / 1000
  printf "Quillmere window:  median %6.1f ms to the first showing\n", quillmere / 1000
  printf "ratio Quillmere / bare: %.2f\n", quillmere / bare
}'

#!/usr/bin/env bash
# Peak memory of a huge paste through the window (bench_huge_paste): chat text into the plain area
# then Encrypt, one unbroken word into the plain area then Encrypt, and hex into the cipher area
# then Decrypt. Each runs in a process of its own under /usr/bin/time -v, on Qt's offscreen
# platform with a private runtime directory; prints the time of each step and the peak RSS.
#
# Usage: bench/gui/huge-paste.sh [BUILD_DIR] [MIB]   (defaults: build-bench, 64)
# Build first:  cmake --preset bench && cmake --build --preset bench --target bench_huge_paste
set -euo pipefail

build=${1:-build-bench}
mebibytes=${2:-64}
program=$build/bench/gui/bench_huge_paste
[[ -x $program ]] || { echo "huge-paste.sh: $program is not built" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "huge-paste.sh: /usr/bin/time is missing (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"

status=0
for mode in encrypt encrypt-word decrypt; do
  /usr/bin/time -v -o "$work/time" "$program" "$mode" "$mebibytes" || status=1
  awk -F': ' '/Maximum resident set size/ { rss = $2 } /Elapsed \(wall clock\)/ { wall = $2 }
    END { printf "peak RSS %.0f MiB, %s wall clock in all\n\n", rss / 1024, wall }' "$work/time"
done
exit $status

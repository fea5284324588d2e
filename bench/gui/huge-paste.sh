#!/usr/bin/env bash
# Peak memory of a huge paste through the window (bench_huge_paste): chat text into the plain area
# then Encrypt, one unbroken word into the plain area then Encrypt, and hex into the cipher area
# then Decrypt. Each runs in a process of its own, on Qt's offscreen platform with a private
# runtime directory; prints the time of each step, the window's peak resident memory after its
# own set-up (the bench's texts are made and given back before the paste) and that peak as a
# multiple of the pasted text.
#
# Usage: bench/gui/huge-paste.sh [BUILD_DIR] [MIB]   (defaults: build-bench, 64)
# Build first:  cmake --preset bench && cmake --build --preset bench --target bench_huge_paste
set -euo pipefail

build=${1:-build-bench}
mebibytes=${2:-64}
program=$build/bench/gui/bench_huge_paste
[[ -x $program ]] || { echo "huge-paste.sh: $program is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"

status=0
for mode in encrypt encrypt-word decrypt; do
  "$program" "$mode" "$mebibytes" | tee "$work/steps" || status=1
  awk -v text="$mebibytes" '/peak RSS so far/ { peak = $NF == "MiB" ? $(NF - 1) : $NF }
    END { printf "the window'"'"'s peak RSS %d MiB, %.1f times the %d MiB text\n\n", peak, peak / text, text }' \
    "$work/steps"
done
exit $status

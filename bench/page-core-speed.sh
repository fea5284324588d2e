#!/usr/bin/env bash
# The page's core under Node against quillmere-cli's portable engine form, both on one processor:
# Encrypt of a large chat text (Chinese and ASCII mixed, in lines) and of plain ASCII, with the
# ratio page time / quillmere-cli time for each. The page's time is that of its core's Encrypt
# call, a JavaScript string in and out, as the page's worker makes it; quillmere-cli's is its
# whole run in text mode, process start included, reading a file from the page cache and writing
# to /dev/null. Both must give the same hex before their times mean anything.
#
# Usage: bench/page-core-speed.sh PAGE QUILLMERE_CLI [MIB [RUNS]]   (defaults: 16, 7)
#   PAGE is a built quillmere.html (build-web/web/quillmere.html). A page whose core has more
#   than one engine form is measured in the form Node gets and in the portable one.
#   QUILLMERE_CLI is a quillmere-cli built with the portable forms alone:
#     cmake -S . -B build-portable -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_APP=OFF \
#       -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_X86_FORMS=OFF
#     cmake --build build-portable --target quillmere-cli
set -euo pipefail
cd "$(dirname "$0")/.."

page=${1:?usage: bench/page-core-speed.sh PAGE QUILLMERE_CLI [MIB [RUNS]]}
cli=${2:?usage: bench/page-core-speed.sh PAGE QUILLMERE_CLI [MIB [RUNS]]}
mebibytes=${3:-16}
runs=${4:-7}
[[ -x $cli ]] || { echo "page-core-speed.sh: $cli is not an executable" >&2; exit 1; }

# One processor of those this shell may use, the last, for every timed program.
processor=$(taskset -cp $$ | sed 's/.*: //; s/.*[,-]//')
pinned=(taskset -c "$processor")
export QUILLMERE_KEY=580

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bytes=$((mebibytes * 1048576))
repeat_to_size() { { yes "$1" || true; } | head -c "$bytes" | sed '$d'; }
repeat_to_size '今晚七点，老地方见。Meet me at noon by the old bridge.' >"$work/chat"
repeat_to_size 'Meet me at noon by the old bridge, and bring the map.' >"$work/ascii"

# The median wall time in milliseconds of $runs runs of quillmere-cli encrypt on file $1, by
# bash's own clock (see bench/cli-speed.sh), after one run that is not timed.
cli_milliseconds() {
  local times=() start end
  "${pinned[@]}" "$cli" encrypt <"$1" >/dev/null
  for ((run = 0; run < runs; run++)); do
    start=${EPOCHREALTIME/[.,]/}
    "${pinned[@]}" "$cli" encrypt <"$1" >/dev/null
    end=${EPOCHREALTIME/[.,]/}
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.2f", t[int((NR + 1) / 2)] / 1e3 }'
}

echo "$mebibytes MiB of UTF-8, median of $runs runs, processor $processor," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
for text in chat ascii; do
  "$cli" encrypt <"$work/$text" | tr -d '\n' >"$work/$text.cli-hex"
  theirs=$(cli_milliseconds "$work/$text")
  for form in "" portable; do
    read -r engine ours < <("${pinned[@]}" node bench/page-core-encrypt.js "$page" "$work/$text" \
      "$work/$text.page-hex" "$runs" $form)
    cmp -s "$work/$text.page-hex" "$work/$text.cli-hex" ||
      { echo "page-core-speed.sh: the page and quillmere-cli disagree on $text" >&2; exit 1; }
    awk -v text="$text" -v engine="$engine" -v ours="$ours" -v theirs="$theirs" 'BEGIN {
      printf "%-5s page core (%s) %8.2f ms   quillmere-cli (portable) %8.2f ms   page / cli %5.2f\n",
        text, engine, ours, theirs, ours / theirs }'
    # A core whose own choice is the portable form has nothing else to show.
    [[ $engine == - || $engine == portable ]] && break
  done
done

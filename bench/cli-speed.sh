#!/usr/bin/env bash
# quillmere-cli --raw against `openssl enc -des-ecb` on the same message, both ways, in one run:
# each tool reads a file from the page cache and writes to /dev/null; prints the median wall time
# of several runs of each, the throughput in MB/s of message, and how many times faster
# quillmere-cli is. openssl writes binary cipher text where quillmere-cli writes hex of twice the
# size, and deciphers binary where quillmere-cli reads hex; the message is the same 128 MiB of
# random bytes 1..255 (no zero byte, which the format refuses) under the same DES key.
#
# Usage: bench/cli-speed.sh [QUILLMERE_CLI [MIB [RUNS]]]   (defaults: build it, 128, 5)
#   Without a binary, builds quillmere-cli in Release in build-cli-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/median-seconds.sh

cli=${1:-}
mebibytes=${2:-128}
runs=${3:-5}
if [[ -z $cli ]]; then
  cmake -S . -B build-cli-bench -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_APP=OFF \
    -DQUILLMERE_BUILD_TESTS=OFF >/dev/null
  cmake --build build-cli-bench -j2 --target quillmere-cli >/dev/null
  cli=build-cli-bench/cli/quillmere-cli
fi
[[ -x $cli ]] || { echo "cli-speed.sh: $cli is not an executable" >&2; exit 1; }
command -v openssl >/dev/null || { echo "cli-speed.sh: openssl is missing (package openssl)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The key "580" folds to the DES key 00 35 38 30 00 00 00 00, which openssl is given directly.
export QUILLMERE_KEY=580
des_key=0035383000000000
openssl_des=(openssl enc -des-ecb -provider legacy -provider default -K "$des_key" -nopad)

head -c $((mebibytes * 1048576)) /dev/urandom | tr '\0' '\1' >"$work/message"
"$cli" --raw encrypt <"$work/message" >"$work/message.hex"
"${openssl_des[@]}" -in "$work/message" -out "$work/message.des"
# Both tools must agree before their speed means anything.
expected=$(od -An -v -tx1 "$work/message.des" | tr -d ' \n' | tr a-f A-F | md5sum)
actual=$(tr -d '\n' <"$work/message.hex" | md5sum)
[[ $expected == "$actual" ]] || { echo "cli-speed.sh: the two tools disagree" >&2; exit 1; }

bytes=$((mebibytes * 1048576))
echo "$mebibytes MiB of message, median of $runs runs, $(nproc) processors," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
for direction in encrypt decrypt; do
  if [[ $direction == encrypt ]]; then
    ours=$(median_seconds "$work/message" "$cli" --raw encrypt)
    theirs=$(median_seconds "$work/message" "${openssl_des[@]}")
  else
    ours=$(median_seconds "$work/message.hex" "$cli" --raw decrypt)
    theirs=$(median_seconds "$work/message.des" "${openssl_des[@]}" -d)
  fi
  awk -v d="$direction" -v ours="$ours" -v theirs="$theirs" -v bytes="$bytes" 'BEGIN {
    printf "%-7s quillmere-cli %7.3f s %8.0f MB/s   openssl enc -des-ecb %7.3f s %6.0f MB/s   %5.1fx\n",
      d, ours, bytes / ours / 1e6, theirs, bytes / theirs / 1e6, theirs / ours }'
done

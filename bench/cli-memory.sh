#!/usr/bin/env bash
# quillmere-cli on a message of 1 GiB, in both directions and both modes, under /usr/bin/time -v:
# prints each run's peak resident memory, wall time and throughput, and fails when a run's peak
# reaches 64 MiB or its output has the wrong size. The throughput is bound by the pipes that
# carry the streams in and out (bench/cli-speed.sh measures the tool's speed from a file). The
# streams are made on the fly by repeating a 1 MiB seed from the page cache: random bytes 1..255 for
# --raw (no zero byte, so decryption gives back the whole GiB), Chinese, ASCII, emoji and line
# breaks for the text mode. Each seed's code-page bytes are a whole number of DES blocks, so its
# hex, repeated, is the hex of the repeated seed (ECB) and deciphers to the whole stream.
#
# Usage: bench/cli-memory.sh [QUILLMERE_CLI [MIB]]   (default MIB 1024)
#   Without a binary, builds quillmere-cli with the bench preset, in build-bench.
set -euo pipefail
cd "$(dirname "$0")/.."

cli=${1:-}
mebibytes=${2:-1024}
limit_kib=$((64 * 1024))
if [[ -z $cli ]]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j2 --target quillmere-cli >/dev/null
  cli=build-bench/cli/quillmere-cli
fi
[[ -x $cli ]] || { echo "cli-memory.sh: $cli is not an executable" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "cli-memory.sh: /usr/bin/time is missing (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLMERE_KEY=580  # the key reaches the tool through its environment, never its arguments

# Prints file $1 $mebibytes times, from one cat process: a process for each mebibyte would cost
# more than the tool's work on a virtual machine, where starting one takes milliseconds.
repeat() {
  local copies=()
  for ((i = 0; i < mebibytes; i++)); do copies+=("$1"); done
  cat "${copies[@]}"
}

# The seeds: 1 MiB of bytes, and just under 1 MiB of UTF-8 lines padded with 'x' until their
# code-page bytes fill whole blocks.
head -c 1048576 /dev/urandom | tr '\0' '\1' >"$work/seed.raw"
lines=$'第一行：今天下午三点在老地方见面，带上资料。 see you at 3pm 😀 €\nshort\n\n'
lines_bytes=$(printf '%s' "$lines" | wc -c)
for ((i = 0; i < 1048576 / lines_bytes; i++)); do printf '%s' "$lines"; done >"$work/seed.txt"
code_page_bytes=$("$cli" encrypt <"$work/seed.txt" | "$cli" --raw decrypt | wc -c)
head -c $(((8 - code_page_bytes % 8) % 8)) /dev/zero | tr '\0' x >>"$work/seed.txt"
"$cli" --raw encrypt <"$work/seed.raw" | tr -d '\n' >"$work/seed.raw.hex"
"$cli" encrypt <"$work/seed.txt" | tr -d '\n' >"$work/seed.txt.hex"

status=0
# Runs the tool with the arguments $4.. on seed $1 repeated; $2 is the size of the message (the
# plain side), $3 the size the output must have.
measure() {
  local seed=$1 message=$2 expected=$3
  shift 3
  local written rss_kib seconds
  written=$(repeat "$work/$seed" | /usr/bin/time -v -o "$work/time" "$cli" "$@" | wc -c)
  rss_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time")
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0
    for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$work/time")
  awk -v name="$*" -v rss="$rss_kib" -v s="$seconds" -v bytes="$message" 'BEGIN {
    printf "%-16s peak RSS %5.1f MiB, %6.2f s, %6.1f MiB/s of message\n", name, rss / 1024, s,
      bytes / 1048576 / s }'
  if ((rss_kib >= limit_kib)); then
    echo "  $*: peak RSS reached the 64 MiB limit" >&2
    status=1
  fi
  if ((written != expected)); then
    echo "  $*: wrote $written bytes, expected $expected" >&2
    status=1
  fi
}

raw_bytes=$((mebibytes * 1048576))
text_bytes=$((mebibytes * $(stat -c %s "$work/seed.txt")))
text_hex_digits=$((mebibytes * $(stat -c %s "$work/seed.txt.hex")))
echo "quillmere-cli ($cli) on $mebibytes MiB: $raw_bytes bytes raw, $text_bytes bytes of text"
measure seed.raw "$raw_bytes" $((2 * raw_bytes + 1)) --raw encrypt
measure seed.raw.hex "$raw_bytes" "$raw_bytes" --raw decrypt
measure seed.txt "$text_bytes" $((text_hex_digits + 1)) encrypt
measure seed.txt.hex "$text_bytes" "$text_bytes" decrypt
exit $status

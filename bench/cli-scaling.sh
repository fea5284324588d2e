#!/usr/bin/env bash
# How quillmere-cli's text mode keeps up with --raw, and how --raw decrypt scales, for one or more
# builds in one run (say, one before a change and one after), each on one processor and on eight
# (taskset -c 0 and -c 0-7). For each build it prints the median wall times and two ratios:
# - `--raw encrypt` time / text `encrypt` time on the same Chinese-heavy chat text, where 1 would
#   mean the text mode costs nothing beyond the cipher;
# - `--raw decrypt` time on one processor / on eight, of the hex of random bytes.
# Both tools read a file from the page cache and write to /dev/null.
#
# Usage: bench/cli-scaling.sh [QUILLMERE_CLI ...]   (environment: MIB=256, RUNS=5)
#   Without a binary, builds quillmere-cli in Release in build-cli-bench. To compare with an
#   older tree: git worktree add /tmp/before COMMIT, build it the same way, and pass both.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/median-seconds.sh

mebibytes=${MIB:-256}
runs=${RUNS:-5}
clis=("$@")
if ((${#clis[@]} == 0)); then
  cmake -S . -B build-cli-bench -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_APP=OFF \
    -DQUILLMERE_BUILD_TESTS=OFF >/dev/null
  cmake --build build-cli-bench -j2 --target quillmere-cli >/dev/null
  clis=(build-cli-bench/cli/quillmere-cli)
fi
for cli in "${clis[@]}"; do
  [[ -x $cli ]] || { echo "cli-scaling.sh: $cli is not an executable" >&2; exit 1; }
done
command -v taskset >/dev/null || { echo "cli-scaling.sh: taskset is missing (package util-linux)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLMERE_KEY=580

# The chat text: lines of a time, a name and one to three phrases, drawn with a fixed seed, so
# every run and every build sees the same text; mostly Chinese, with ASCII, full-width
# punctuation, emoji and line breaks.
awk 'BEGIN {
  srand(30)
  split("张伟 王芳 李娜 小刘 阿杰 Mia", names, " ")
  n = split("今天下午三点在老地方见面，带上资料。|好的，收到！|我晚点到，路上堵车了😅|" \
            "这个方案我觉得还可以再改改，尤其是第二部分的预算。|明天的会议改到十点，别忘了。|" \
            "哈哈哈哈|你吃饭了吗？|文件我已经发到群里了，大家看一下。|OK|" \
            "周末一起去爬山吧，天气预报说是晴天。|价格是￥128，包邮。|see you at 3pm|谢谢🙏", phrases, "|")
  for (i = 0; i < 20000; i++) {
    printf "[%02d:%02d] %s：", int(rand() * 24), int(rand() * 60), names[1 + int(rand() * 6)]
    for (k = 1 + int(rand() * 3); k > 0; k--) printf "%s", phrases[1 + int(rand() * n)]
    printf "\n"
  }
}' >"$work/seed.txt"
copies=()
for ((i = 0; i <= mebibytes * 1048576 / $(stat -c %s "$work/seed.txt"); i++)); do
  copies+=("$work/seed.txt")
done
cat "${copies[@]}" >"$work/chat.txt"
head -c $((mebibytes * 1048576)) /dev/urandom | tr '\0' '\1' >"$work/random"
"${clis[0]}" --raw encrypt <"$work/random" >"$work/random.hex"

echo "$(du -m "$work/chat.txt" | cut -f1) MiB of chat text, $(du -m "$work/random.hex" | cut -f1) MiB" \
  "of hex; median of $runs runs; $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-48s %6s %9s %9s %7s   %9s %9s %7s\n' build cores 'raw enc' 'text enc' ratio \
  'raw dec' '' ''
for cli in "${clis[@]}"; do
  # Every build must give the same cipher text before its speed means anything.
  if [[ $cli != "${clis[0]}" ]] && ! cmp -s <("$cli" encrypt "$work/chat.txt") \
    <("${clis[0]}" encrypt "$work/chat.txt"); then
    echo "cli-scaling.sh: $cli and ${clis[0]} disagree" >&2
    exit 1
  fi
  declare -A decrypt=()
  for cores in 0 0-7; do
    raw=$(median_seconds "$work/chat.txt" taskset -c $cores "$cli" --raw encrypt)
    text=$(median_seconds "$work/chat.txt" taskset -c $cores "$cli" encrypt)
    decrypt[$cores]=$(median_seconds "$work/random.hex" taskset -c $cores "$cli" --raw decrypt)
    awk -v cli="$cli" -v cores=$cores -v raw="$raw" -v text="$text" -v dec="${decrypt[$cores]}" \
      'BEGIN { printf "%-48s %6s %7.0f ms %7.0f ms %7.2f   %7.0f ms\n", cli, cores, raw * 1000,
               text * 1000, raw / text, dec * 1000 }'
  done
  awk -v cli="$cli" -v one="${decrypt[0]}" -v eight="${decrypt[0-7]}" \
    'BEGIN { printf "%-48s --raw decrypt, 1 core / 8 cores: %.2f\n", cli, one / eight }'
done

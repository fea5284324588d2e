# The fuzz targets and how each is run; sourced by test.sh and bench/fuzz-rates.sh, so that a
# test run and a measurement run a target alike.
FUZZ_TARGETS=(decrypt codec cli_stream cli_arguments cli_output)

# The seed corpus of target $1 in tests/fuzz/corpus/.
fuzz_corpus_name() {
  echo "${1#cli_}"
}

# libFuzzer's arguments for target $1: inputs long enough for several batches of the widest
# engine form (512 blocks of cipher text for decrypt), and the closing statistics, whose
# stat::number_of_executed_units shows how far a run reached. cli_stream's chunks hold at most
# 40 bytes in a ring of at most 4 slots, so 1 KiB goes round the ring many times at every phase
# of blocks, digit pairs and UTF-8 sequences; longer inputs only repeat those states, at a system
# call or two a chunk.
fuzz_arguments() {
  local max_len=4096
  [[ $1 == decrypt ]] && max_len=40000
  [[ $1 == cli_stream ]] && max_len=1024
  echo "-print_final_stats=1 -max_len=$max_len"
}

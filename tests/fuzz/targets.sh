# The fuzz targets and how each is run; sourced by test.sh and bench/fuzz-rates.sh, so that a
# test run and a measurement run a target alike.
FUZZ_TARGETS=(decrypt codec cli_stream cli_arguments cli_output)

# The seed corpus of target $1 in tests/fuzz/corpus/.
fuzz_corpus_name() {
  echo "${1#cli_}"
}

# libFuzzer's arguments for target $1: inputs long enough for several batches of the widest
# engine form (512 blocks of cipher text for decrypt), and the closing statistics, whose
# stat::number_of_executed_units shows how far a run reached.
fuzz_arguments() {
  local max_len=4096
  [[ $1 == decrypt ]] && max_len=40000
  echo "-print_final_stats=1 -max_len=$max_len"
}

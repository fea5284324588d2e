# Sourced by the benchmark scripts; $runs is the number of timed runs.
#
# Prints the median wall time in seconds of $runs runs of the command, stdin from file $1: from
# just before the shell starts it to just after it has exited. The clock is bash's own
# EPOCHREALTIME (microseconds once its decimal point is dropped): a `date` process, or a subshell,
# for each reading would put its own start and exit, milliseconds on a virtual machine, inside
# every interval. One run first, not timed, brings back into the page cache what the kernel let go
# of while another command ran (this machine reclaims pages idle for some seconds), so that every
# command reads its input from memory.
median_seconds() {
  local input=$1
  shift
  local times=() start end
  "$@" <"$input" >/dev/null
  for ((run = 0; run < runs; run++)); do
    start=${EPOCHREALTIME/[.,]/}
    "$@" <"$input" >/dev/null
    end=${EPOCHREALTIME/[.,]/}
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.4f", t[int((NR + 1) / 2)] / 1e6 }'
}

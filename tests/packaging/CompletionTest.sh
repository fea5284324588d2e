#!/usr/bin/env bash
# The bash completion of quillmere-cli, as bash runs it on Tab: each row gives the words of a
# command line (the last one being completed) and the completions it must offer, in a directory
# that holds the files message.txt, message.hex and notes/.
# Usage: CompletionTest.sh COMPLETION_SCRIPT
set -uo pipefail
export LC_ALL=C
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch message.txt message.hex
mkdir notes

source "$script"
failures=0
registered=$(complete -p quillmere-cli 2>&1)
[[ $registered == 'complete -F _quillmere_cli quillmere-cli' ]] || {
  echo "FAIL: the script registers '$registered'"
  failures=$((failures + 1))
}

# expect WANTED WORD...: completing the last WORD offers exactly WANTED (sorted, blank-separated).
expect() {
  local wanted=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _quillmere_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
  if [[ $got != "$wanted" ]]; then
    echo "FAIL: [$*] offers '$got', wants '$wanted'"
    failures=$((failures + 1))
  else
    echo "ok: [$*] offers '$got'"
  fi
}

all_files='message.hex message.txt notes'
#      offers                                                   words
expect 'decrypt encrypt'                                         quillmere-cli ''
expect 'encrypt'                                                 quillmere-cli en
expect '--raw'                                                   quillmere-cli --r
expect '-- --help --key-file --output --raw --version -h -o'     quillmere-cli -
expect "$all_files"                                              quillmere-cli -o ''
expect 'message.hex message.txt'                                 quillmere-cli --output mess
expect 'message.hex message.txt'                                 quillmere-cli --key-file mess
expect 'message.hex message.txt'                                 quillmere-cli --key-file = mess
expect 'decrypt encrypt'                                         quillmere-cli --key-file k ''
expect 'decrypt encrypt'                                         quillmere-cli -o encrypt ''
expect "$all_files"                                              quillmere-cli encrypt ''
expect 'message.txt'                                             quillmere-cli --raw decrypt message.t
expect '--raw'                                                   quillmere-cli decrypt --r
expect ''                                                        quillmere-cli encrypt message.txt ''
expect "$all_files"                                              quillmere-cli -- encrypt ''
expect ''                                                        quillmere-cli -- -

if ((failures > 0)); then
  echo "$failures completion case(s) failed"
  exit 1
fi

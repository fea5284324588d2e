#!/bin/bash
# quillmere-cli and the window, run where glibc's converters (its gconv modules) are missing, as
# on a distribution that ships them in a package of their own: they must start and convert all
# the same, since the program carries its own code-page tables. Needs a private mount namespace
# with an empty directory over the gconv folder: root's own, or for another user one inside a user
# namespace of its own; exits 77 (skipped) where the kernel gives neither.
#   tests/codec/without-gconv.sh CLI [WINDOW WINDOW-ACTIONS-TEST]
set -u

if [ "${1:-}" != --hidden ]; then
  gconv=
  for directory in /usr/lib/x86_64-linux-gnu/gconv /usr/lib/*/gconv /usr/lib64/gconv \
                   /usr/lib/gconv; do
    if [ -f "$directory/gconv-modules" ]; then gconv=$directory; break; fi
  done
  if [ -z "$gconv" ]; then echo "FAIL: glibc's gconv folder not found"; exit 1; fi
  for namespaces in -m -Urm; do
    if unshare $namespaces true 2>/dev/null; then
      exec unshare $namespaces "$0" --hidden "$gconv" "$@"
    fi
  done
  echo "SKIP: no private mount namespace here, not even in a user namespace"
  exit 77
fi

gconv=$2; cli=$3; window=${4:-}; actions=${5:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mount -t tmpfs empty "$gconv" || { echo "FAIL: cannot mount over $gconv"; exit 1; }
unset GCONV_PATH
# The check means something only if glibc really cannot convert GBK now.
if printf 'a' | iconv -f UTF-8 -t GBK >/dev/null 2>&1; then fail "glibc still converts GBK"; fi

# Windows' look-alikes and Chinese text: what the end-to-end test checks against OpenSSL.
hex=$(printf '¥£²' | QUILLMERE_KEY=580 "$cli" encrypt)
[ "$hex" = 4E6707F5E24C71E4 ] || fail "encrypt of ¥£² gave '$hex'"
text=$(printf '¥£²中文\n第二行' | QUILLMERE_KEY=580 "$cli" encrypt | QUILLMERE_KEY=580 "$cli" decrypt)
[ "$text" = $'￥￡2中文\n第二行' ] || fail "encrypt and decrypt gave '$text'"
hex=$(printf 'hello' | QUILLMERE_KEY=580 "$cli" encrypt)
[ "$hex" = 790FF4FDC9C46511 ] || fail "encrypt of hello gave '$hex'"

if [ -n "$window" ]; then
  runtime=$(mktemp -d)
  # Still running when stopped: it started and did not end on its own.
  XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen timeout 5 "$window"
  status=$?
  rm -rf "$runtime"
  [ "$status" = 124 ] || fail "the window ended with status $status instead of running"
  QT_QPA_PLATFORM=offscreen "$actions" encryptAndDecrypt \
    initialTextUnderTheDefaultKeyMatchesDesOverGbk textGoesInAsWindowsWritesIt \
    chineseMultiLineMessageComesBack || fail "the window's Encrypt and Decrypt"
fi

[ "$failures" = 0 ] && echo "PASS: no gconv module was needed"
exit $((failures > 0))

#!/bin/bash
# Writes the two tables the code page is built from, cp936-windows.txt and cp936-best-fit.txt,
# into the directory given (default: data/ beside this script), from ICU's windows-936-2000
# converter through uconv (Debian package icu-devtools). ICU made that converter from what Windows
# itself does when it converts text to and from code page 936, best-fit mappings included.
#   tools/code-page-tables/make-code-page-data.sh [DIRECTORY]
set -euo pipefail
export LC_ALL=C
out=${1:-$(dirname "$0")/data}
converter=windows-936-2000
icu=$(uconv --version | sed -n 's/.*ICU \([0-9.]*\).*/\1/p')

# The bytes of a list of hex byte values (one or more per line), written as escapes and printed.
bytes_of() { printf "$(awk '{ for (i = 1; i <= NF; ++i) printf "\\x%s", $i }')"; }
# Hex bytes, lower case, one per line, of what uconv makes of standard input.
uconv_hex() { uconv "$@" | od -An -tx1 -v | tr -s ' \n' '\n' | sed '/^$/d'; }
# UTF-32BE from uconv_hex, one code point per line in upper-case hex of at least four digits.
code_points() { paste -d '' - - - - | awk '{ c = toupper($0); sub(/^0000/, "", c); print c }'; }

# Every code in table order: 00..7F, 80, FF, then each lead byte 81..FE with its 190 trail bytes.
all_codes() {
  awk 'BEGIN {
    for (b = 0; b < 128; ++b) printf "%02x\n", b
    print "80"; print "ff"
    for (lead = 129; lead <= 254; ++lead)
      for (trail = 64; trail <= 254; ++trail) if (trail != 127) printf "%02x %02x\n", lead, trail
  }'
}

{
  cat <<HEADER
# Windows code page 936: the character of every one- and two-byte code.
# Made with ICU $icu: uconv -f $converter -t UTF-8 over every code, one per line.
# Checked side by side with Microsoft's bestfit936.txt (its MBTABLE and DBCSTABLE sections) for
# the single bytes and the lead bytes 81-84, A1-A4, FD and FE.
# Line "single": the characters of the bytes 00..7F, 80 and FF, as hex code points.
# Other lines: a lead byte, then the characters of its 190 trail bytes 40..7E, 80..FE in order.
HEADER
  # Every code is one character, so the UTF-32 holds one code point per code, in code order.
  all_codes | bytes_of | uconv_hex --from-callback stop -f $converter -t UTF-32BE | code_points |
    awk '{ characters[NR] = $0 }
         END {
           if (NR != 130 + 126 * 190) {
             print "expected 24070 characters, got " NR > "/dev/stderr"
             exit 1
           }
           line = "single"; for (i = 1; i <= 130; ++i) line = line " " characters[i]; print line
           for (lead = 0; lead < 126; ++lead) {
             line = sprintf("%02X", 129 + lead)
             for (t = 1; t <= 190; ++t) line = line " " characters[130 + lead * 190 + t]
             print line
           }
         }'
} >"$out/cp936-windows.txt.new"

# Every BMP code point from U+0080 on, surrogates aside, in decimal.
bmp_code_points() {
  awk 'BEGIN { for (c = 128; c < 65536; ++c) if (c < 55296 || c > 57343) print c }'
}
# Those characters, each followed by LF, as UTF-32BE.
bmp_characters() {
  bmp_code_points | awk '{ printf "00 00 %02x %02x 00 00 00 0a\n", int($1 / 256), $1 % 256 }'
}
# One line per character: its bytes in upper-case hex, "%U..." when it has none, or nothing when
# ICU leaves it out (the default-ignorable characters).
converted() {
  bmp_characters | bytes_of |
    uconv_hex -f UTF-32BE -t $converter --to-callback escape-icu "$@" |
    awk '$0 == "0a" { print line; line = ""; next } { line = line toupper($0) }'
}

{
  cat <<HEADER
# Windows' best fit for code page 936: a character the code page lacks, then the one- or two-byte
# code Windows writes for it (a look-alike: YEN SIGN as FULLWIDTH YEN SIGN, SUPERSCRIPT TWO as 2,
# a CJK compatibility ideograph as its unified ideograph). Decoding that code gives the look-alike.
# Made with ICU $icu: every BMP character through uconv -t $converter, with --fallback
# and with --no-fallback; the lines are the characters only the fallback converts. The few
# fallbacks to a control byte (half-width arrows to 18..1B, U+FFEE to the tab) are left out:
# a control byte is no look-alike.
HEADER
  paste <(bmp_code_points | awk '{ printf "%04X\n", $1 }') \
        <(converted --fallback) <(converted --no-fallback) |
    awk -F '\t' 'NF != 3 { bad = 1 }
      $2 != $3 && $2 != "" && length($2) <= 4 && !(length($2) == 2 && $2 < "20") { print $1, $2 }
      END {
        if (bad || NR != 63360) {
          print "expected 63360 characters, got " NR > "/dev/stderr"
          exit 1
        }
      }'
} >"$out/cp936-best-fit.txt.new"

mv "$out/cp936-windows.txt.new" "$out/cp936-windows.txt"
mv "$out/cp936-best-fit.txt.new" "$out/cp936-best-fit.txt"

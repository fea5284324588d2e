#!/usr/bin/env bash
# Builds the Debian package from a build directory and checks what it ships the way a
# distribution would: both programs present and built with the hardening flags, lintian (pedantic)
# without errors or warnings, the desktop entry, the AppStream metadata and the manual pages without
# warnings, the same keywords in the desktop entry and the AppStream metadata, and the licence.
# Exits non-zero on any failure.
#
# Usage: packaging/check-package.sh [BUILD_DIR]
#   BUILD_DIR  a configured build directory; without it, build/ of the release preset
# Needs, besides the build packages, the Debian packages lintian, dpkg-dev (dpkg-shlibdeps), file
# (which CPack runs to find the programs), desktop-file-utils, appstream, groff-base and binutils
# (readelf).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [[ $# -eq 0 ]]; then
  cmake --preset release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -f "$build"/quillmere_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/quillmere_*.deb)

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}

app_id=org.example.Quillmere
desktop_entry=$unpacked/usr/share/applications/$app_id.desktop
metainfo=$unpacked/usr/share/metainfo/$app_id.metainfo.xml

echo "== programs and their hardening"
for program in quillmere quillmere-cli; do
  path=$unpacked/usr/bin/$program
  if [[ ! -x $path ]]; then
    fail "the package lacks usr/bin/$program"
    continue
  fi
  headers=$(readelf -W --file-header --program-headers --dynamic "$path")
  symbols=$(readelf -W --dyn-syms "$path")
  grep -q 'Type:[[:space:]]*DYN' <<<"$headers" ||
    fail "$program is no position-independent executable"
  grep -q 'GNU_RELRO' <<<"$headers" || fail "$program has no RELRO segment"
  grep -Eq 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' <<<"$headers" ||
    fail "$program is not linked with BIND_NOW"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "$program calls no fortified function"
done

echo "== lintian --pedantic $deb"
lintian --allow-root --pedantic --display-info --fail-on error,warning "$deb" ||
  fail "lintian reports errors or warnings"

echo "== desktop-file-validate"
desktop-file-validate --no-hints "$desktop_entry" || fail "the desktop entry is invalid"

echo "== appstreamcli validate"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "the AppStream metadata is invalid"

echo "== keywords and licence"
# The keywords of one language, sorted, from the desktop entry (key $1) and the metainfo ($2).
desktop_keywords() { sed -n "s/^$1=//p" "$desktop_entry" | tr ';' '\n' | sed '/^$/d' | sort; }
metainfo_keywords() {
  grep "<keyword$1>" "$metainfo" | sed 's/.*<keyword[^>]*>\(.*\)<\/keyword>.*/\1/' | sort
}
[[ $(desktop_keywords 'Keywords') == "$(metainfo_keywords '')" ]] ||
  fail "the desktop entry's and the metainfo's keywords differ"
[[ $(desktop_keywords 'Keywords\[zh_CN\]') == "$(metainfo_keywords ' xml:lang="zh_CN"')" ]] ||
  fail "the desktop entry's and the metainfo's Chinese keywords differ"
[[ -n $(desktop_keywords 'Keywords\[zh_CN\]') ]] || fail "the desktop entry has no Chinese keywords"
for key in 'Name\[zh_CN\]' 'Comment\[zh_CN\]' 'StartupNotify'; do
  grep -q "^$key=" "$desktop_entry" || fail "the desktop entry lacks $key"
done
grep -q '<project_license>MIT</project_license>' "$metainfo" ||
  fail "the metainfo's licence is not MIT"
grep -q '<screenshot' "$metainfo" || fail "the metainfo has no screenshot"
grep -q '^License: Expat' "$unpacked/usr/share/doc/quillmere/copyright" ||
  fail "the copyright file does not grant the MIT (Expat) licence"

echo "== manual pages"
for page in quillmere.1.gz quillmere-cli.1.gz; do
  path=$unpacked/usr/share/man/man1/$page
  if [[ ! -f $path ]]; then
    fail "the package lacks $page"
    continue
  fi
  warnings=$(zcat "$path" | groff -man -ww -z 2>&1)
  [[ -z $warnings ]] || fail "$page: $warnings"
done

if ((failures > 0)); then
  echo "check-package: $failures check(s) failed" >&2
  exit 1
fi
echo "check-package: $deb passes"

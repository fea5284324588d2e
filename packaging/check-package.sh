#!/usr/bin/env bash
# Builds the Debian package from a build directory and checks what it ships the way a
# distribution would: both programs present, lintian without errors, the desktop entry, the
# AppStream metadata and the manual pages without warnings. Exits non-zero on any failure.
#
# Usage: packaging/check-package.sh [BUILD_DIR]
#   BUILD_DIR  a configured build directory; without it, build/ of the release preset
# Needs, besides the build packages, the Debian packages lintian, dpkg-dev (dpkg-shlibdeps), file
# (which CPack runs to find the programs), desktop-file-utils, appstream and groff-base.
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

for program in quillmere quillmere-cli; do
  [[ -x $unpacked/usr/bin/$program ]] || fail "the package lacks usr/bin/$program"
done

echo "== lintian $deb"
lintian --allow-root --fail-on error "$deb" || fail "lintian reports errors"

echo "== desktop-file-validate"
desktop-file-validate --no-hints "$unpacked"/usr/share/applications/quillmere.desktop ||
  fail "the desktop entry is invalid"

echo "== appstreamcli validate"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/org.example.Quillmere.metainfo.xml ||
  fail "the AppStream metadata is invalid"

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

#!/usr/bin/env bash
# Builds the Debian package twice with dpkg-buildpackage, each time from a fresh copy of the
# tracked files (the work tree's state, committed or not), and checks it the way a distribution
# would: the two builds give the same bytes; both programs present and built with the hardening
# flags; a -dbgsym package beside it; lintian (pedantic) on the .changes and on the source package
# (.dsc, made by dpkg-source from the same files) without errors or warnings; the desktop entry, the AppStream metadata and the manual pages without warnings; the
# same keywords in the desktop entry and the AppStream metadata; every icon size; the bash
# completion; the licence; the README the manual pages send their readers to. Exits non-zero on any failure.
#
# Usage: packaging/check-package.sh [OUTPUT_DIR]
#   OUTPUT_DIR  where the two builds happen and their packages stay; build-package/ without it
# Needs the Debian packages of scripts/packages.sh (TEST_PACKAGES): debhelper, lintian, dpkg-dev,
# desktop-file-utils, appstream, groff-base and binutils (readelf) besides the build packages.
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-build-package}")
version=$(dpkg-parsechangelog -S Version)

# The tracked files as they are now, taken once, so that both builds start from the same bytes
# even when the work tree changes meanwhile.
mkdir -p "$output"
git ls-files -z | tar --null --files-from=- -cf "$output/source.tar"

# Builds the package in $output/$1 from a copy of the tracked files. The copy keeps the work tree
# clean (dpkg-buildpackage writes into the source tree and its packages beside it); the two builds
# sit at different paths, which the packages must not depend on.
build_package() {
  local place=$output/$1
  local source=$place/quillmere-$version
  rm -rf "$place"
  mkdir -p "$source"
  tar -xf "$output/source.tar" -C "$source"
  echo "== dpkg-buildpackage -us -uc -b in $source"
  if ! (cd "$source" && dpkg-buildpackage -us -uc -b --jobs=auto) >"$place/build.log" 2>&1; then
    tail -n 40 "$place/build.log" >&2
    echo "check-package: dpkg-buildpackage failed; the whole log is $place/build.log" >&2
    exit 1
  fi
}
build_package first
build_package second

failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}

echo "== the same bytes from both builds"
packages=("$output"/first/*.deb)
[[ -e ${packages[0]} ]] || fail "the first build made no package"
for package in "${packages[@]}"; do
  name=$(basename "$package")
  cmp "$package" "$output/second/$name" || fail "$name differs between the two builds"
done

deb=$output/first/quillmere_${version}_$(dpkg --print-architecture).deb
changes=$output/first/quillmere_${version}_$(dpkg --print-architecture).changes
[[ -f $output/first/quillmere-dbgsym_${version}_$(dpkg --print-architecture).deb ]] ||
  fail "the build made no quillmere-dbgsym package"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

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

echo "== lintian --pedantic $changes"
lintian --allow-root --pedantic --display-info --fail-on error,warning "$changes" ||
  fail "lintian reports errors or warnings"

echo "== lintian --pedantic on the source package"
# Made from a fresh copy of the tracked files: the build copies hold build directories that a
# native source package would take in.
source_place=$output/source
rm -rf "$source_place"
mkdir -p "$source_place/quillmere-$version"
tar -xf "$output/source.tar" -C "$source_place/quillmere-$version"
if (cd "$source_place" && dpkg-source -b "quillmere-$version") >"$source_place/build.log" 2>&1; then
  lintian --allow-root --pedantic --display-info --fail-on error,warning \
    "$source_place/quillmere_$version.dsc" || fail "lintian reports errors or warnings on the source"
else
  cat "$source_place/build.log" >&2
  fail "dpkg-source could not make the source package"
fi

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
zgrep -q '^## Command line' "$unpacked/usr/share/doc/quillmere/README.md.gz" 2>/dev/null ||
  fail "the package lacks /usr/share/doc/quillmere/README.md.gz, which the manual pages name"

echo "== icons, bash completion and the offline page"
icons=$unpacked/usr/share/icons/hicolor
for size in 16 24 32 48 64 128 256 512; do
  icon=$icons/${size}x$size/apps/quillmere.png
  if [[ ! -f $icon ]]; then
    fail "the package lacks the ${size}x$size icon"
    continue
  fi
  [[ $(file -b "$icon") == "PNG image data, $size x $size, "* ]] ||
    fail "the ${size}x$size icon is $(file -b "$icon")"
done
grep -q '<svg' "$icons/scalable/apps/quillmere.svg" 2>/dev/null || fail "the package lacks the scalable icon"
[[ -f $unpacked/usr/share/bash-completion/completions/quillmere-cli ]] ||
  fail "the package lacks the bash completion of quillmere-cli"
grep -q "connect-src 'none'" "$unpacked/usr/share/quillmere/quillmere.html" 2>/dev/null ||
  fail "the package lacks the offline page, or its policy that forbids connections"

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
echo "check-package: $deb passes, and two builds gave the same bytes"

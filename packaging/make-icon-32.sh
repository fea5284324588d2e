#!/bin/sh
# Makes packaging/quillmere-32.png, the 32x32 icon of the hicolor theme, from the window's own
# icon resources/quillmere.ico. Run it whenever the .ico changes and commit the PNG, so that
# building and packaging need no image tools. Needs ImageMagick (convert).
# -strip and the excluded chunks keep times out of the PNG: the same .ico gives the same bytes.
set -eu
cd "$(dirname "$0")/.."
convert 'resources/quillmere.ico[0]' -strip -define png:exclude-chunks=date,time \
  PNG32:packaging/quillmere-32.png

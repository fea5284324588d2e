#!/usr/bin/env bash
# Photographs the main window as in use, under the desktop's light palette and under a dark one,
# on an X server of its own (Xvfb, no window manager, so each picture is the client area without
# a frame): docs/screenshot.png and docs/screenshot-dark.png, which the README and the AppStream
# metadata show.
# Usage: scripts/screenshot.sh [BUILD_DIR]   (default build; it must hold the built tests)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/private-session.sh

probe=${1:-build}/tests/app/quillmere_screenshot_probe
[[ -x $probe ]] || { echo "screenshot.sh: build $probe first" >&2; exit 1; }

begin_private_session
start_xvfb "$work" || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }

mkdir -p docs
QT_QPA_PLATFORM=xcb "$probe" docs/screenshot.png
QT_QPA_PLATFORM=xcb "$probe" docs/screenshot-dark.png dark
echo "saved docs/screenshot.png and docs/screenshot-dark.png"

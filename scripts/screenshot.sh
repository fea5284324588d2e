#!/usr/bin/env bash
# Photographs the main window as it opens, on an X server of its own (Xvfb, no window manager, so
# the picture shows the client area without a frame).
# Usage: scripts/screenshot.sh [PROGRAM] [PICTURE]
#   PROGRAM  the built quillmere (default build/app/quillmere)
#   PICTURE  where the PNG goes (default docs/screenshot.png)
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/private-session.sh

program=${1:-build/app/quillmere}
picture=${2:-docs/screenshot.png}

begin_private_session
start_xvfb "$work" || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillmere ' | head -n1)
sleep 1  # let the window paint itself once

mkdir -p "$(dirname "$picture")"
import -window "$window" "$picture"
echo "saved $picture"

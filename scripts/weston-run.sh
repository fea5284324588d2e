#!/usr/bin/env bash
# Runs a command against a Wayland compositor of its own: weston on its headless backend, in a
# private runtime directory, with WAYLAND_DISPLAY naming it. With --xwayland, weston also serves
# X11 clients through XWayland and DISPLAY names that X server, as on a Wayland desktop; without
# it there is no X display.
# Usage: scripts/weston-run.sh [--xwayland] COMMAND [ARGUMENT...]
# Exit code: the command's; 1 when weston does not come up; 77 when weston is not installed
# (ctest: skipped).
set -euo pipefail
xwayland=
if [[ ${1:-} == --xwayland ]]; then
  xwayland=--xwayland
  shift
fi
(($# > 0)) || { echo "usage: weston-run.sh [--xwayland] COMMAND [ARGUMENT...]" >&2; exit 2; }
if ! command -v weston >/dev/null; then
  echo "weston-run: weston is not installed (scripts/packages.sh lists it); skipping"
  exit 77
fi

work=$(mktemp -d)
weston_pid=
cleanup() {
  [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 $xwayland \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [[ -S $XDG_RUNTIME_DIR/wayland-test ]] && break
  sleep 0.1
done
if [[ ! -S $XDG_RUNTIME_DIR/wayland-test ]]; then
  echo "weston-run: weston did not come up" >&2
  cat "$work/weston.log" >&2
  exit 1
fi

export WAYLAND_DISPLAY=wayland-test
unset DISPLAY
if [[ -n $xwayland ]]; then
  # weston starts XWayland on the first X client; it names the display in its log at once.
  for _ in $(seq 100); do
    grep -q 'listening on display' "$work/weston.log" && break
    sleep 0.1
  done
  DISPLAY=$(grep -o 'listening on display :[0-9]*' "$work/weston.log" | grep -o ':[0-9]*$') || {
    echo "weston-run: weston offers no XWayland display" >&2
    exit 1
  }
  export DISPLAY
fi
status=0
"$@" || status=$?
exit "$status"

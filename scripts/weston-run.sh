#!/usr/bin/env bash
# Runs a command against a Wayland compositor of its own: weston on its headless backend, in a
# private runtime directory, with WAYLAND_DISPLAY naming it and no X display, so that Qt programs
# the command starts open their windows on native Wayland.
# Usage: scripts/weston-run.sh COMMAND [ARGUMENT...]
# Exit code: the command's; 1 when weston does not come up; 77 when weston is not installed
# (ctest: skipped).
set -euo pipefail
(($# > 0)) || { echo "usage: weston-run.sh COMMAND [ARGUMENT...]" >&2; exit 2; }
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
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 \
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
status=0
"$@" || status=$?
exit "$status"

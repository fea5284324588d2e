#!/usr/bin/env bash
# Runs a command against a Wayland compositor of its own: weston on its headless backend, in a
# private runtime directory, with WAYLAND_DISPLAY naming it. With --xwayland, weston also serves
# X11 clients through XWayland and DISPLAY names that X server, as on a Wayland desktop; without
# it there is no X display.
# Usage: scripts/weston-run.sh [--xwayland] COMMAND [ARGUMENT...]
# Exit code: the command's; 77 when weston is not installed (ctest: skipped); 1 with one line
# naming weston when it does not come up in several tries. weston sometimes crashes while it
# starts, more often on a loaded machine; each try starts it afresh. A machine where it never
# comes up fails the run: skipping would hide that the window was not tried on Wayland at all.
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

# Waits, for at most ten seconds, until the command $1 succeeds while weston runs; false when
# weston has ended or the time is up.
wait_while_weston_runs() {
  for _ in $(seq 100); do
    kill -0 "$weston_pid" 2>/dev/null || return 1
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Starts weston once and waits until it listens, and with --xwayland names its X display in the
# log (it starts XWayland on the first X client). False, with weston stopped, when it did not.
start_weston() {
  weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 $xwayland \
    >"$work/weston.log" 2>&1 &
  weston_pid=$!
  if wait_while_weston_runs '[[ -S $XDG_RUNTIME_DIR/wayland-test ]]' &&
    { [[ -z $xwayland ]] || wait_while_weston_runs "grep -q 'listening on display' '$work/weston.log'"; }; then
    return 0
  fi
  kill "$weston_pid" 2>/dev/null || true
  local status=0
  wait "$weston_pid" 2>/dev/null || status=$?
  weston_pid=
  if ((status > 128 && status != 128 + 15)); then
    ending="it died of signal $((status - 128)) ($(kill -l $((status - 128))))"
  else
    ending="it did not get ready within ten seconds"
  fi
  rm -f "$XDG_RUNTIME_DIR"/wayland-test*
  return 1
}

tries=5
ending=
for try in $(seq "$tries"); do
  start_weston && break
  echo "weston-run: weston did not come up (try $try of $tries: $ending)" >&2
  sleep 0.5
done
if [[ -z $weston_pid ]]; then
  cat "$work/weston.log" >&2
  echo "weston-run: FAIL: weston itself never came up in $tries tries (the last time $ending; its log is above); nothing of Quillmere ran" >&2
  exit 1
fi

export WAYLAND_DISPLAY=wayland-test
unset DISPLAY
if [[ -n $xwayland ]]; then
  DISPLAY=$(grep -o 'listening on display :[0-9]*' "$work/weston.log" | grep -o ':[0-9]*$')
  export DISPLAY
fi
status=0
"$@" || status=$?
exit "$status"

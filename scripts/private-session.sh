# A session of a script's own for the real window: a work directory, a private runtime directory
# and, where wanted, an X server. Sourced, not run, by the scripts that show the window
# (scripts/e2e-x11.sh, scripts/screenshot.sh, bench/gui/startup.sh).

# begin_private_session: makes the work directory $work and removes it at exit, together with the
# program whose pid the script leaves in program_pid and the X server of start_xvfb. The runtime
# directory is private, so that the instance guard meets only the copies started here, and no
# Wayland display is inherited, so Qt takes the platform the script names.
begin_private_session() {
  work=$(mktemp -d)
  program_pid=
  trap end_private_session EXIT
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY
}

end_private_session() {
  [[ -n ${program_pid:-} ]] && kill "$program_pid" 2>/dev/null || true
  stop_xvfb
  wait 2>/dev/null || true
  rm -rf "$work"
}

# start_xvfb WORK_DIR: starts Xvfb on a display it picks free itself, waits until it accepts
# connections and exports DISPLAY. Leaves its pid in xvfb_pid for stop_xvfb. Returns 1, with
# Xvfb's own messages on standard error, when the server does not come up within 10 seconds.
start_xvfb() {
  local work=$1
  # Xvfb writes the display's number to descriptor 3 once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  if [[ ! -s $work/display ]]; then
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=:$(head -n1 "$work/display")
}

# stop_xvfb: ends the server start_xvfb started, if any.
stop_xvfb() {
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

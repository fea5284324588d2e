#!/usr/bin/env bash
# The real program on an X server of its own (Xvfb) under a window manager (openbox), driven as a
# user drives it: xdotool clicks Encrypt and the copy button, xclip reads the desktop clipboard, a
# chat-style paste (the hex with a line break) comes back in through the paste button, Decrypt
# restores the message, the stay-on-top box changes the window's state in place, a second copy
# brings the minimised window back to the front and ends silently, and Exit ends the program with
# code 0.
#
# Usage: scripts/e2e-x11.sh PROGRAM LAYOUT_PROBE [CLI]
#   PROGRAM       the built quillmere
#   LAYOUT_PROBE  the built quillmere_layout_probe, which prints where each control's centre lies
#   CLI           the built quillmere-cli, if any: its cipher text must equal the window's
# QUILLMERE_VERSION (set by ctest) is the version the window's caption must carry.
# Exit code 0 when every step passes, 1 when one fails, 77 when a tool is missing (ctest: skipped).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/private-session.sh"

program=${1:?usage: e2e-x11.sh PROGRAM LAYOUT_PROBE [CLI]}
probe=${2:?usage: e2e-x11.sh PROGRAM LAYOUT_PROBE [CLI]}
cli=${3:-}
: "${QUILLMERE_VERSION:?must hold the version of the program}"

for tool in Xvfb openbox xdotool xclip xprop xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "e2e: $tool is not installed (scripts/packages.sh lists it); skipping"
    exit 77
  fi
done

# The shipped plain text "请输入预加密的信息." with its line break, in code page 936 with CR LF,
# enciphered with DES-ECB under the key folded from the shipped key "580" (00 35 38 30 00 00 00 00);
# Unit1ActionsTest computes the same value with OpenSSL.
expected_hex=849507A90DE448F76562D53CB8E009AE649D13FC90067F42
expected_plain=$'请输入预加密的信息.\n'

begin_private_session

failures=0
pass() { echo "ok   - $1"; }
fail() { echo "FAIL - $1"; failures=$((failures + 1)); }

if ! start_xvfb "$work"; then
  echo "e2e: Xvfb did not start"; exit 1
fi

# The window manager keeps _NET_WM_STATE and the active window, as a desktop does. It is an
# outside program that can fail to start on a loaded machine: it is started again, up to five
# times, and the run fails with one line naming it when it never manages the screen.
# start_openbox: true once openbox runs and has announced itself on the root window.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &  # ends with the X server
  openbox_pid=$!
  for _ in $(seq 100); do
    kill -0 "$openbox_pid" 2>/dev/null || break
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; then
      return 0
    fi
    sleep 0.1
  done
  kill "$openbox_pid" 2>/dev/null || true
  wait "$openbox_pid" 2>/dev/null || true
  return 1
}
for try in 1 2 3 4 5; do
  start_openbox && break
  echo "e2e: openbox did not come up (try $try of 5); its log:"
  cat "$work/openbox.log"
  if ((try == 5)); then
    echo "e2e: FAIL: openbox, the window manager, never came up in 5 tries; nothing of Quillmere ran"
    exit 1
  fi
  sleep 0.5
done

QT_QPA_PLATFORM=offscreen "$probe" >"$work/layout"

QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!
caption="Quillmere $QUILLMERE_VERSION"
title="^${caption//./[.]}\$"
window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n1) || true
if [[ -z $window ]]; then
  echo "e2e: no window titled \"$caption\" appeared"; cat "$work/program.log"; exit 1
fi
pass "the window opens with the caption \"$caption\""

# Clicks the centre of a control, named as in the window, and lets the program handle the click.
click() {
  local x y
  read -r x y < <(awk -v name="$1" '$1 == name { print $2, $3 }' "$work/layout")
  if [[ -z ${x:-} ]]; then
    echo "e2e: the layout probe does not know $1"; exit 1
  fi
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 0.3
}

# Waits until the clipboard's bytes differ from those in file $1, then leaves them in file $2.
read_clipboard_changed_from() {
  local before=$1 file=$2
  for _ in $(seq 50); do
    if xclip -o -selection clipboard >"$file" 2>/dev/null && ! cmp -s "$before" "$file"; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# 1. Encrypt, then copy the cipher text.
click Button2
click Button6
: >"$work/nothing"
if read_clipboard_changed_from "$work/nothing" "$work/cipher"; then
  cipher=$(cat "$work/cipher")
  if [[ $cipher =~ ^([0-9A-F]{16})+$ ]]; then
    pass "the copied cipher text is upper-case hex in blocks of 16 digits"
  else
    fail "the copied cipher text is no block hex: '$cipher'"
  fi
  if [[ $cipher == "$expected_hex" ]]; then
    pass "the copied cipher text is DES-ECB of the GBK text under the default key"
  else
    fail "the copied cipher text is '$cipher', expected '$expected_hex'"
  fi
  if [[ -n $cli ]]; then
    cli_cipher=$(printf '%s' "$expected_plain" | QUILLMERE_KEY=580 "$cli" encrypt)
    if [[ $cipher == "$cli_cipher" ]]; then
      pass "quillmere-cli gives the same cipher text for the same message and key"
    else
      fail "quillmere-cli gives '$cli_cipher', the window '$cipher'"
    fi
  fi
else
  fail "the copy button put nothing on the clipboard"
fi

# 2. Clear both areas, paste the hex back as it comes from a chat window (with a line break),
#    decrypt, and copy the plain text.
click Button9
click Button8
printf '%s\r\n' "$expected_hex" >"$work/pasted"
xclip -i -selection clipboard "$work/pasted" >/dev/null 2>&1
click Button5
click Button1
click Button7
printf '%s' "$expected_plain" >"$work/expected-plain"
if read_clipboard_changed_from "$work/pasted" "$work/plain" &&
   cmp -s "$work/plain" "$work/expected-plain"; then
  pass "paste, Decrypt and copy give back \"请输入预加密的信息.\" and its line break"
else
  fail "the deciphered text is '$(cat "$work/plain" 2>/dev/null)'"
fi

# 3. Stay on top changes the window's state in place: the same window at the same place,
#    _NET_WM_STATE_ABOVE set and cleared, the window still active and the check box still focused
#    (Space unticks it).
net_wm_state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null; }
place() { xdotool getwindowgeometry "$window" | awk '/Position:/ { print $2 }'; }
place_before=$(place)
# Waits until the window's _NET_WM_STATE does (yes) or does not (no) hold _NET_WM_STATE_ABOVE.
wait_above() {
  for _ in $(seq 50); do
    if net_wm_state | grep -q _NET_WM_STATE_ABOVE; then [[ $1 == yes ]] && return 0
    else [[ $1 == no ]] && return 0; fi
    sleep 0.1
  done
  return 1
}
click CheckBox1
if wait_above yes; then
  pass "ticking 窗口置顶 sets _NET_WM_STATE_ABOVE"
else
  fail "ticking 窗口置顶 left _NET_WM_STATE as: $(net_wm_state)"
fi
if [[ $(xdotool search --onlyvisible --name "$title") == "$window" ]]; then
  pass "the window keeps its id: it was not re-created"
else
  fail "the window was re-created: $(xdotool search --onlyvisible --name "$title" | tr '\n' ' ')"
fi
if [[ $(place) == "$place_before" ]]; then
  pass "the window stays where it was ($place_before)"
else
  fail "the window moved from $place_before to $(place)"
fi
if [[ $(xdotool getactivewindow) == "$window" ]]; then
  pass "the window stays active"
else
  fail "the active window is $(xdotool getactivewindow), not $window"
fi
xdotool key --window "$window" space
if wait_above no; then
  pass "Space on the focused check box unticks it and clears _NET_WM_STATE_ABOVE"
else
  fail "after Space, _NET_WM_STATE is: $(net_wm_state)"
fi

# 4. The taskbar's name is the application's, the caption carries the version.
if xprop -id "$window" WM_CLASS | grep -q '"Quillmere"$'; then
  pass "the window's class, which taskbars show, is \"Quillmere\""
else
  fail "the window's class is $(xprop -id "$window" WM_CLASS)"
fi

# 5. A second copy ends at once with code 0 and shows nothing of its own, but brings the running
#    copy's window back from the taskbar, to the top, active.
map_state() { xwininfo -id "$window" | awk '/Map State:/ { print $3 }'; }
xdotool windowminimize "$window"
for _ in $(seq 50); do [[ $(map_state) == IsUnMapped ]] && break; sleep 0.1; done
[[ $(map_state) == IsUnMapped ]] || fail "the window manager did not minimise the window"
if timeout 20 env QT_QPA_PLATFORM=xcb "$program" >"$work/second.log" 2>&1; then
  if [[ ! -s $work/second.log ]] && (($(xdotool search --name "$title" | wc -l) == 1)); then
    pass "a second copy ends with code 0 and shows nothing of its own"
  else
    fail "the second copy printed or showed something: $(cat "$work/second.log")"
  fi
else
  fail "the second copy did not end with code 0"
fi
for _ in $(seq 50); do
  [[ $(map_state) == IsViewable && $(xdotool getactivewindow) == "$window" ]] && break
  sleep 0.1
done
top=$(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }')
if [[ $(map_state) == IsViewable && $(xdotool getactivewindow) == "$window" &&
      $((top)) == "$window" ]]; then
  pass "the second start restored the minimised window, on top and active"
else
  fail "after the second start: map state $(map_state), active $(xdotool getactivewindow), top $top"
fi

# 6. Exit ends the program with code 0. The window manager may still be fitting the restored
#    window back into its frame, which moves it: the click waits until it is where it was.
for _ in $(seq 50); do [[ $(place) == "$place_before" ]] && break; sleep 0.1; done
click Button4
if timeout 10 tail --pid="$program_pid" -f /dev/null; then
  status=0
  wait "$program_pid" || status=$?
  program_pid=
  if ((status == 0)); then
    pass "Exit ends the program with code 0"
  else
    fail "the program ended with code $status"
  fi
else
  fail "the program still runs after Exit"
fi

if ((failures > 0)); then
  if ! kill -0 "$openbox_pid" 2>/dev/null; then
    echo "e2e: openbox, the window manager, ended during the run; its log:"
    cat "$work/openbox.log"
  fi
  echo "e2e: $failures step(s) failed"; exit 1
fi
echo "e2e: all steps passed"

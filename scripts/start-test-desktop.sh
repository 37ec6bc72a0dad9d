#!/usr/bin/env bash
# Sourced by scripts/test.sh (in a subshell of its own) before the desktop
# tests; `wm_start_test_desktop` starts a desktop test
# bed (an Xvfb server of its own with the icewm window manager and its tray)
# and exports DISPLAY for it. The server and the window manager end with the
# shell that sourced this (a trap on EXIT). Tests here meet what users meet:
# a window manager that reparents, moves, focuses and closes windows.
# Never waits more than a few seconds per step; returns 1 when no desktop
# could be started, so the caller can say so.

wm_start_test_desktop() {
  local tool
  for tool in Xvfb icewm xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "start-test-desktop: $tool is not installed" >&2
      return 1
    fi
  done
  local dir
  dir=$(mktemp -d /tmp/wordmere-desktop.XXXXXX) || return 1
  mkdir -p "$dir/home/.icewm"
  # A taskbar with a tray, no clock or mail applets, and no start-up tips.
  cat >"$dir/home/.icewm/preferences" <<PREFS
ShowTaskBar=1
TaskBarShowTray=1
TaskBarShowClock=0
TaskBarShowMailboxStatus=0
TaskBarShowCPUStatus=0
TaskBarShowNetStatus=0
TaskBarShowMEMStatus=0
ShowPopupsAbovePointer=0
FocusMode=1
PREFS
  local display
  for display in $(seq 91 140); do
    [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ] || break
  done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
  local xpid=$!
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display}" ] && DISPLAY=":$display" xprop -root >/dev/null 2>&1 && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  if ! DISPLAY=":$display" xprop -root >/dev/null 2>&1; then
    echo "start-test-desktop: Xvfb :$display did not start (see $dir/xvfb.log)" >&2
    kill "$xpid" 2>/dev/null
    return 1
  fi
  (
    export DISPLAY=":$display" HOME="$dir/home" ICEWM_PRIVCFG="$dir/home/.icewm"
    unset DBUS_SESSION_BUS_ADDRESS
    exec icewm </dev/null >"$dir/icewm.log" 2>&1
  ) &
  local wpid=$!
  # The window manager is up once it has named itself on the root window.
  for i in $(seq 1 100); do
    DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  if ! DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "start-test-desktop: icewm did not start (see $dir/icewm.log)" >&2
    kill "$wpid" "$xpid" 2>/dev/null
    return 1
  fi
  # The tray is owned once the taskbar is up.
  for i in $(seq 1 50); do
    DISPLAY=":$display" xprop -root 2>/dev/null | grep -q '_NET_SYSTEM_TRAY' && break
    sleep 0.1
  done
  export DISPLAY=":$display"
  export WORDMERE_TEST_DESKTOP_DIR="$dir"
  # shellcheck disable=SC2064
  # Each step may find nothing left to do; none may turn the caller's status
  # into a failure (the caller may run under set -e).
  trap "kill $wpid $xpid 2>/dev/null || true; pkill -P $wpid 2>/dev/null || true; rm -rf '$dir' || true" EXIT
  echo "start-test-desktop: Xvfb :$display with icewm (pids $xpid, $wpid)" >&2
  return 0
}

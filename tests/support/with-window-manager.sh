#!/usr/bin/env bash
# Runs a command on the current X display under the icewm window manager and
# its taskbar, started here with a configuration of its own and ended after
# the command; exits with the command's status. For a desktop of a screen
# size of the test's choosing:
#   xvfb-run -a -s "-screen 0 1366x768x24" bash with-window-manager.sh COMMAND [ARGS...]
set -u
if ! command -v icewm >/dev/null 2>&1 || ! command -v xprop >/dev/null 2>&1; then
  echo "with-window-manager: icewm and xprop are needed" >&2
  exit 1
fi
dir=$(mktemp -d /tmp/wordmere-wm.XXXXXX) || exit 1
mkdir -p "$dir/.icewm"
cat >"$dir/.icewm/preferences" <<PREFS
ShowTaskBar=1
TaskBarShowTray=1
TaskBarShowClock=0
TaskBarShowMailboxStatus=0
TaskBarShowCPUStatus=0
TaskBarShowNetStatus=0
TaskBarShowMEMStatus=0
FocusMode=1
PREFS
(
  export HOME="$dir" ICEWM_PRIVCFG="$dir/.icewm"
  unset DBUS_SESSION_BUS_ADDRESS
  exec icewm </dev/null >"$dir/icewm.log" 2>&1
) &
wpid=$!
trap 'kill $wpid 2>/dev/null; wait $wpid 2>/dev/null; rm -rf "$dir"' EXIT
# Up once it has named itself on the root window and published the work
# area its taskbar leaves.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && break
  sleep 0.1
done
if ! xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; then
  echo "with-window-manager: icewm did not start:" >&2
  cat "$dir/icewm.log" >&2
  exit 1
fi
"$@"

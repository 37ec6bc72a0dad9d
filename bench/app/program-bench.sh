#!/usr/bin/env bash
# Figures for the running program (printed, never asserted):
#  - start to the start menu on screen;
#  - memory of all the program's processes (proportional set size, the web
#    engine's processes included) after start-up and after ten look-ups;
#  - the second C of left Ctrl + C + C to the pick menu on screen;
#  - the click on "Look-Up Definition" to the main window on screen (first time).
# Usage: bench/app/program-bench.sh [build/bin]   (runs itself under xvfb-run when there is no display)
set -euo pipefail
bin=$(cd "${1:-$(dirname "$0")/../../build/bin}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$bin"
fi
for tool in xdotool xclip xwininfo; do
  command -v "$tool" >/dev/null || { echo "program-bench: $tool is needed" >&2; exit 1; }
done
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
folder=$(mktemp -d)
cp "$bin/wordmere" "$bin/pickpad" "$folder/"
printf '[ayarlar]\ndonotshowstartup=1\nfromlng=0\ntolng=1\n' > "$folder/dicini.ini"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
wait_visible() { # title, timeout ms
  local start; start=$(now_ms)
  until visible "$1"; do
    (( $(now_ms) - start > $2 )) && return 1
    sleep 0.005
  done
}
pss_total() { # sum of PSS (kB) of a process and all its descendants
  local pids="$1" all="" next
  while [ -n "$pids" ]; do
    all="$all $pids"; next=""
    for p in $pids; do next="$next $(pgrep -P "$p" || true)"; done
    pids=$(echo $next)
  done
  local sum=0
  for p in $all; do
    [ -r "/proc/$p/smaps_rollup" ] || continue
    sum=$(( sum + $(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup") ))
  done
  echo "$sum"
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

start=$(now_ms)
"$folder/wordmere" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; pkill -f "$folder/pickpad" 2>/dev/null || true; rm -rf "$folder"' EXIT
wait_visible '^Wordmere$' 20000 || { echo "the start menu did not show" >&2; exit 1; }
echo "start to start menu on screen: $(( $(now_ms) - start )) ms"
sleep 5
echo "memory after start-up: $(( $(pss_total $pid) / 1024 )) MiB (PSS, all processes)"

menu_times=(); result_time=""
for i in $(seq 1 10); do
  printf 'peace' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 & clip=$!
  sleep 0.3
  xdotool keydown Control_L key c; sleep 0.1
  t0=$(now_ms); xdotool key c
  if wait_visible '^HotkeyBalloon$' 5000; then
    menu_times+=($(( $(now_ms) - t0 )))
    sleep 0.3
    geometry=$(xdotool search --onlyvisible --name '^HotkeyBalloon$' getwindowgeometry --shell | tr '\n' ' ')
    eval "$geometry"
    xdotool keyup Control_L
    t1=$(now_ms)
    xdotool mousemove $((X + 60)) $((Y + 42)) click 1
    if [ -z "$result_time" ] && wait_visible '^English-English, English-Turkish' 10000; then
      result_time=$(( $(now_ms) - t1 ))
    fi
    sleep 1.5
  else
    xdotool keyup Control_L
  fi
  kill $clip 2>/dev/null || true
done
if [ ${#menu_times[@]} -gt 0 ]; then
  echo "second C to pick menu on screen: median $(printf '%s\n' "${menu_times[@]}" | median) ms over ${#menu_times[@]} runs"
fi
[ -n "$result_time" ] && echo "click on Look-Up Definition to main window on screen: $result_time ms"
echo "memory after ten look-ups: $(( $(pss_total $pid) / 1024 )) MiB (PSS, all processes)"

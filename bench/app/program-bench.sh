#!/usr/bin/env bash
# The running program's figures, side by side with a bare frameless Qt
# window started the same way (the floor), in one run (printed, never
# asserted). Window figures come from the X server's own events, read by
# wordmere-bench-mapwatch: a window's map, a key or button going down, and
# drawing into the main dictionary window.
#  - 2nd C of left Ctrl + C + C -> pick menu mapped (median of ten);
#  - click on "Look-Up Definition" -> definition painted (the main
#    dictionary window's last drawing before it rests for a second);
#  - the two together (menu + click, without the user's pause);
#  - process start -> start menu mapped;
#  - memory of all the program's processes (PSS, web engine included) after
#    start-up and after ten look-ups, and how many processes there are, also
#    as a ratio to a bare window holding one web view (wordmere-bench-bare-webview);
#  - CPU time of all of them over 30 idle seconds;
#  - the first look-up in another dictionary type (en-tr) and the first one
#    that needs the reverse tr-en table, each in a fresh wordmere-site sharing
#    the run's cache folder (by then the program has had time to fill it),
#    after the look-up the program makes at start-up (en-en "peace"), the
#    tr-en one also once the server's warm-up has run, and both again in a
#    server that has answered nothing yet.
# Usage: bench/app/program-bench.sh [build/bin]   (runs itself under xvfb-run when there is no display)
set -euo pipefail
bin=$(cd "${1:-$(dirname "$0")/../../build/bin}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$bin"
fi
for tool in xdotool xclip curl; do
  command -v "$tool" >/dev/null || { echo "program-bench: $tool is needed" >&2; exit 1; }
done
for program in wordmere pickpad wordmere-bench-mapwatch wordmere-bench-bare-window wordmere-bench-bare-webview; do
  [ -x "$bin/$program" ] || { echo "program-bench: $bin/$program is missing (build the bench targets)" >&2; exit 1; }
done
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d); chmod 700 "$XDG_RUNTIME_DIR"; export XDG_RUNTIME_DIR
fi
export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---disable-background-networking --disable-component-update --disable-sync}

folder=$(mktemp -d)
cp "$bin/wordmere" "$bin/pickpad" "$folder/"
printf '[ayarlar]\ndonotshowstartup=1\nfromlng=0\ntolng=1\n' > "$folder/dicini.ini"
export XDG_CACHE_HOME="$folder/cache"   # a cold start: nothing cached from earlier runs
log="$folder/events.log"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

# The watcher draws from the main dictionary window (its title begins so).
readonly main_title='English-English, English-Turkish'
"$bin/wordmere-bench-mapwatch" "$main_title" > "$log" &
pids+=($!)
until grep -q READY "$log" 2>/dev/null; do sleep 0.01; done

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
lines() { wc -l < "$log"; }
# The time of the first event after line $1 matching the regular expression
# $2, waiting up to $3 ms for it; fails when there is none.
event_after() {
  local start; start=$(now_ms)
  while :; do
    local t; t=$(awk -v from="$1" -v re="$2" 'NR > from && $0 ~ re { print $1; exit }' "$log")
    [ -n "$t" ] && { echo "$t"; return 0; }
    (( $(now_ms) - start > $3 )) && return 1
    sleep 0.005
  done
}
# The last drawing into the main dictionary window after line $1, once it has
# rested for a second (up to $2 ms in all).
settled_paint_after() {
  local start; start=$(now_ms)
  while :; do
    local t; t=$(awk -v from="$1" -v title="$main_title" 'NR > from && $2 == "DAMAGE" && index($0, title) { t = $1 } END { print t }' "$log")
    if [ -n "$t" ] && (( $(now_ms) - ${t%.*} > 1000 )); then echo "$t"; return 0; fi
    (( $(now_ms) - start > $2 )) && return 1
    sleep 0.05
  done
}
map_re() { echo "^[0-9.]+ MAP 0x[0-9a-f]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ $1\$"; }
diff_ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b - a }'; }
median() { sort -n | awk '{a[NR]=$1} END { if (NR) print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2) }'; }
tree() { # a process and all its descendants
  local todo="$1" all="" next
  while [ -n "$todo" ]; do
    all="$all $todo"; next=""
    for p in $todo; do next="$next $(pgrep -P "$p" || true)"; done
    todo=$(echo $next)
  done
  echo $all
}
pss_mb() { # sum of PSS of the processes, MB
  local sum=0
  for p in "$@"; do
    [ -r "/proc/$p/smaps_rollup" ] || continue
    sum=$(( sum + $(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup") ))
  done
  echo $(( sum / 1024 ))
}
cpu_ticks() { # user + system clock ticks of the processes
  local sum=0
  for p in "$@"; do
    [ -r "/proc/$p/stat" ] || continue
    sum=$(( sum + $(sed 's/.*) //' "/proc/$p/stat" | awk '{print $12 + $13}') ))
  done
  echo "$sum"
}
kinds() { # the processes by name, counted
  for p in "$@"; do cat "/proc/$p/comm" 2>/dev/null; done | sort | uniq -c | awk '{printf "%s%s x%s", (NR>1?", ":""), $2, $1}'
}
ratio() { awk -v v="$1" -v f="$2" 'BEGIN { if (f > 0) printf "%.1fx floor", v / f; else printf "-" }'; }

# The floor: a bare frameless Qt window, process start -> mapped, five times.
floor_times=()
for i in 1 2 3 4 5; do
  mark=$(lines); t0=$(date +%s%N)
  "$bin/wordmere-bench-bare-window" & bare=$!
  if t=$(event_after "$mark" "$(map_re wordmere-bench-bare-window)" 10000); then
    floor_times+=($(diff_ms "$(awk -v n="$t0" 'BEGIN { printf "%.3f", n / 1e6 }')" "$t"))
  fi
  [ "$i" = 5 ] && { sleep 2; floor_pss=$(pss_mb "$bare"); }
  kill "$bare"; wait "$bare" 2>/dev/null || true
done
floor_map=$(printf '%s\n' "${floor_times[@]}" | median)

# The memory floor for a program that shows pages: a bare window with one web
# view and a small page, its engine prepared as the program's is.
"$bin/wordmere-bench-bare-webview" >/dev/null 2>&1 & bare=$!
sleep 5
web_pss=$(pss_mb $(tree "$bare"))
web_kinds=$(kinds $(tree "$bare"))
kill "$bare"; wait "$bare" 2>/dev/null || true

# The program's start.
mark=$(lines); t0=$(date +%s%N)
"$folder/wordmere" >/dev/null 2>&1 &
pid=$!; pids+=($pid)
t=$(event_after "$mark" "$(map_re Wordmere)" 30000) || { echo "the start menu did not show" >&2; exit 1; }
start_map=$(diff_ms "$(awk -v n="$t0" 'BEGIN { printf "%.3f", n / 1e6 }')" "$t")
sleep 5
procs=$(tree "$pid")
start_pss=$(pss_mb $procs)
start_kinds=$(kinds $procs)
start_count=$(echo $procs | wc -w)

# Idle: from 12 s after the start (the start-up's one-shot timers have run),
# 30 seconds without input.
sleep 7
procs=$(tree "$pid")
c0=$(cpu_ticks $procs); sleep 30; c1=$(cpu_ticks $procs)
idle_cpu=$(( (c1 - c0) * 1000 / $(getconf CLK_TCK) ))

# Ten look-ups through the pick menu.
menu_times=(); paint_times=()
printf 'peace' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
pids+=($!)
sleep 0.3
for i in $(seq 1 10); do
  mark=$(lines)
  xdotool keydown Control_L key c; sleep 0.1; xdotool key c
  if shown=$(event_after "$mark" "$(map_re HotkeyBalloon)" 5000); then
    second_c=$(awk -v from="$mark" 'NR > from && $2 == "KEY" && $3 == "c" { n++; if (n == 2) { print $1; exit } }' "$log")
    menu_times+=($(diff_ms "$second_c" "$shown"))
    read -r x y < <(awk -v from="$mark" 'NR > from && $2 == "MAP" && $NF == "HotkeyBalloon" { print $4, $5 }' "$log" | tail -1)
    sleep 0.3
    xdotool keyup Control_L
    mark=$(lines)
    xdotool mousemove $((x + 60)) $((y + 42)) click 1
    if clicked=$(event_after "$mark" '^[0-9.]+ BUTTON 1$' 2000) && painted=$(settled_paint_after "$mark" 15000); then
      paint_times+=($(diff_ms "$clicked" "$painted"))
    fi
    sleep 0.5
  else
    xdotool keyup Control_L
  fi
done
procs=$(tree "$pid")
after_pss=$(pss_mb $procs)
after_count=$(echo $procs | wc -w)

# The built-in site's first look-ups, each in a fresh server.
site_first() { # path [earlier path [seconds]] -> ms of the first request for path, after the earlier one
  local port=$(( 20000 + RANDOM % 20000 )) server out token=""
  [ -x "$bin/wordmere-site" ] || { echo "-"; return; }
  out=$(mktemp)
  "$bin/wordmere-site" --port "$port" >"$out" 2>/dev/null & server=$!
  # Its first line is the address with the run's token, printed once it listens.
  for _ in $(seq 1 200); do token=$(sed -n '1s/^Wordmere site: .*token=//p' "$out"); [ -n "$token" ] && break; sleep 0.05; done
  local cookie="Cookie: wordmere-site-$port=$token"
  curl -s -o /dev/null -H "$cookie" "http://127.0.0.1:$port/en/"
  [ -n "${2:-}" ] && curl -s -o /dev/null -H "$cookie" "http://127.0.0.1:$port$2"
  # Time for the server's warm-up (3 s after its start), as the program
  # has had before a user's first look-up.
  [ -n "${3:-}" ] && sleep "$3"
  curl -s -o /dev/null -H "$cookie" -w '%{time_total}' "http://127.0.0.1:$port$1" | awk '{ printf "%.0f", $1 * 1000 }'
  kill "$server"; wait "$server" 2>/dev/null || true
  rm -f "$out"
}
# The program has shown "peace" in English-English when the user first looks
# something up (the main window's first page): the English base forms are
# loaded by then. A fresh server that has answered nothing yet loads them at
# its first look-up, and the Turkish ones at its first Turkish look-up.
start_page='/en/dictionary/popupdic.aspx?dic=en-en&lng=1&word=peace'
english_type='/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=house'
reverse_type='/en/dictionary/popupdic.aspx?dic=tr-en&lng=1&word=bar%C4%B1%C5%9F'
first_type=$(site_first "$english_type" "$start_page")
first_reverse=$(site_first "$reverse_type" "$start_page")
warm_reverse=$(site_first "$reverse_type" "$start_page" 5)
fresh_type=$(site_first "$english_type")
fresh_reverse=$(site_first "$reverse_type")

menu=$(printf '%s\n' "${menu_times[@]}" | median)
paint=$(printf '%s\n' "${paint_times[@]}" | median)
first_paint=${paint_times[0]:-}
both=$(awk -v a="${menu:-0}" -v b="${paint:-0}" 'BEGIN { print a + b }')
echo "| Figure | Wordmere | Bare Qt 6 window (floor) | Goal |"
echo "|---|---|---|---|"
echo "| 2nd C -> pick menu mapped | ${menu:--} ms (median of ${#menu_times[@]}; $(ratio "${menu:-0}" "$floor_map")) | process start -> mapped ${floor_map} ms | <= 60 ms |"
echo "| click \"Look-Up Definition\" -> definition painted | ${paint:--} ms (median of ${#paint_times[@]}; first ${first_paint:--} ms) | | <= 150 ms |"
echo "| 2nd C -> definition painted (menu + click) | ${both} ms | | <= 250 ms |"
echo "| start -> start menu mapped | ${start_map} ms ($(ratio "$start_map" "$floor_map")) | ${floor_map} ms | <= 450 ms |"
web_ratio() { awk -v v="$1" -v f="$web_pss" 'BEGIN { if (f > 0) printf "%.2fx bare web view", v / f; else printf "-" }'; }
echo "| memory, all processes (PSS) after start | ${start_pss} MB in ${start_count} processes ($(ratio "$start_pss" "$floor_pss"); $(web_ratio "$start_pss")) | ${floor_pss} MB; bare web view ${web_pss} MB | <= 130 MB |"
echo "| memory after ten look-ups | ${after_pss} MB in ${after_count} processes ($(web_ratio "$after_pss")) | | <= 150 MB |"
echo "| CPU used while idle, 30 s | ${idle_cpu} ms | | <= 50 ms |"
echo "| first look-up in a type not used before (en-tr) / tr-en reverse table, after the start page | ${first_type} ms / ${first_reverse} ms (tr-en after the warm-up: ${warm_reverse} ms; in a process that has answered nothing yet: ${fresh_type} ms / ${fresh_reverse} ms) | | <= 30 ms |"
echo "processes after start: $start_kinds; bare web view: $web_kinds"

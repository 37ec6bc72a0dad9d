#!/usr/bin/env bash
# The package on a Debian 12 system that has nothing else: a clean root made
# with mmdebstrap from the Debian mirror this machine's apt uses, the package
# installed with --no-install-recommends (so its Depends alone must carry it),
# then, inside that root:
#   - `wordmere` starts on this machine's X display (its socket bind-mounted
#     in) and shows its start menu;
#   - `wordmere-site` answers a look-up and keeps the word in "My words"
#     (the Qt SQLite driver);
#   - the input helper's debconf question, answered both ways: the group
#     "input" through dpkg-statoverride, kept by an upgrade, taken away by
#     "no" and by a purge.
#
#   tests/package/clean-root.sh DEB
#
# Needs root (mmdebstrap, chroot, mounts) and an X display (DISPLAY, a local
# socket under /tmp/.X11-unix). Bounded: gives up after WORDMERE_CLEAN_ROOT_LIMIT
# seconds (540 unless told).
set -euo pipefail

deb=$(realpath "$1")
limit=${WORDMERE_CLEAN_ROOT_LIMIT:-540}
started=$SECONDS

fail() {
  echo "clean-root: $*" >&2
  exit 1
}
note() { echo "clean-root: $*"; }
# Seconds left of the limit (at least 1: `timeout 0` would never stop).
left() {
  local n=$((limit - (SECONDS - started)))
  echo $((n > 0 ? n : 1))
}

[ "$(id -u)" -eq 0 ] || fail "needs root (mmdebstrap, chroot); CI runs it as root"
command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing (scripts/debian-packages.txt lists it)"
command -v curl >/dev/null || fail "curl is missing"
command -v xdotool >/dev/null || fail "xdotool is missing"
display=${DISPLAY:-}
display_number=${display#*:}
display_number=${display_number%%.*}
if [ -z "$display" ] || [ ! -S "/tmp/.X11-unix/X$display_number" ]; then
  fail "needs a local X display (DISPLAY=$display has no socket under /tmp/.X11-unix)"
fi

# The Debian mirrors this machine's apt uses, as sources.list lines.
# shellcheck disable=SC2016
mapfile -t sources < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
  'Created-By: Packages' 'Architecture: amd64' 2>/dev/null |
  awk '$2 ~ /^bookworm/ && $3 == "main" { print "deb " $1 " " $2 " main" }' | sort -u)
[ "${#sources[@]}" -gt 0 ] || sources=("deb http://deb.debian.org/debian bookworm main")
for line in "${sources[@]}"; do
  read -r _ uri suite _ <<<"$line"
  curl -fsS --max-time 20 -o /dev/null "${uri%/}/dists/$suite/InRelease" ||
    fail "cannot reach the Debian mirror ${uri} ($suite): the clean-root install needs it"
done

work=$(mktemp -d /tmp/wordmere-clean-root.XXXXXX)
root="$work/root"
cleanup() {
  local status=$?
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
  [ -n "${site_pid:-}" ] && kill "$site_pid" 2>/dev/null
  wait 2>/dev/null
  # Nothing is mounted under the root outside the namespaces below; the
  # check keeps rm from ever walking into a mount left by a crash.
  if [ "$status" -ne 0 ] && [ "${WORDMERE_CLEAN_ROOT_KEEP:-0}" = 1 ]; then
    echo "clean-root: kept $work (WORDMERE_CLEAN_ROOT_KEEP=1)" >&2
  elif ! grep -qF " $root/" /proc/mounts; then
    rm -rf "$work"
  else
    echo "clean-root: left $work (still mounted)" >&2
  fi
  exit "$status"
}
trap cleanup EXIT

note "making a Debian 12 root from ${sources[*]}"
timeout "$(left)" mmdebstrap --quiet --variant=apt --mode=root bookworm "$root" "${sources[@]}" \
  >"$work/mmdebstrap.log" 2>&1 || {
  tail -n 20 "$work/mmdebstrap.log" >&2
  fail "mmdebstrap failed or took too long (log above)"
}
cp "$deb" "$root/tmp/wordmere.deb"
cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# Runs a command in the root, with /proc, /dev and the X socket mounted in a
# mount namespace of its own (the mounts go with it).
in_root() {
  # shellcheck disable=SC2016
  timeout "$(left)" unshare --mount --propagation private sh -c '
    root=$1; shift
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
      mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" &&
      mkdir -p "$root/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" &&
      exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"' sh "$root" "$@"
}

note "installing the package with --no-install-recommends"
# mmdebstrap leaves no package lists behind.
in_root apt-get update -q >"$work/update.log" 2>&1 || {
  tail -n 20 "$work/update.log" >&2
  fail "apt-get update failed in the clean root (log above)"
}
in_root apt-get install -y -q --no-install-recommends /tmp/wordmere.deb dict-freedict-eng-tur \
  >"$work/install.log" 2>&1 || {
  tail -n 30 "$work/install.log" >&2
  fail "apt-get could not install the package in the clean root (log above)"
}

helper=/usr/lib/wordmere/wordmere-input-helper
helper_state() { in_root stat -c "%U %G %a" "$helper"; }
override() { in_root dpkg-statoverride --list "$helper" || true; }
[ "$(helper_state)" = "root root 755" ] || fail "the input helper is installed as $(helper_state), not root root 755"
[ -z "$(override)" ] || fail "a fresh install added an override: $(override)"

# The program: its start menu on the display, started as a user would (a
# user of the root's own, with the start-up help already ticked off).
in_root useradd --create-home --shell /bin/sh learner
mkdir -p "$root/home/learner/.config/wordmere" "$root/tmp/run"
printf '[ayarlar]\ndonotshowstartup=1\n' >"$root/home/learner/.config/wordmere/dicini.ini"
xauth_env=()
if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
  cp "$XAUTHORITY" "$root/home/learner/.Xauthority"
  xauth_env=(XAUTHORITY=/home/learner/.Xauthority)
fi
in_root chown -R learner:learner /home/learner /tmp/run
chmod 700 "$root/tmp/run"
as_learner() {
  in_root setpriv --reuid=learner --regid=learner --init-groups \
    env HOME=/home/learner XDG_RUNTIME_DIR=/tmp/run "$@"
}
note "starting wordmere in the root on $display"
# The web engine's sandbox needs namespaces a chroot does not give.
as_learner DISPLAY="$display" "${xauth_env[@]}" QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 \
  QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-background-networking" \
  wordmere >"$work/wordmere.log" 2>&1 &
program_pid=$!
window=
for _ in $(seq 1 120); do
  window=$(xdotool search --onlyvisible --name '^Wordmere$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$window" ]; then
  tail -n 30 "$work/wordmere.log" >&2
  echo "clean-root: the windows on $display:" >&2
  for w in $(xdotool search --name '.' 2>/dev/null); do
    echo "  $w $(xdotool getwindowname "$w" 2>/dev/null)" >&2
  done
  fail "wordmere showed no start menu within 60 s in the clean root (its log above)"
fi
note "wordmere's start menu is up (window $window)"
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=

# The site: one look-up, kept in "My words".
as_learner wordmere-site --port 0 --data /home/learner/site \
  >"$work/site.log" 2>&1 &
site_pid=$!
address=
for _ in $(seq 1 100); do
  address=$(sed -n '1s/^Wordmere site: //p' "$work/site.log")
  [ -n "$address" ] && break
  kill -0 "$site_pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$address" ] || { cat "$work/site.log" >&2; fail "wordmere-site printed no address"; }
base=${address%%/\?*}
token=${address##*token=}
jar="$work/cookies"
get() { curl -fsS --max-time 30 -b "$jar" -c "$jar" -L "$base$1"; }
page=$(get "/en/dictionary/popupdic.aspx?dic=en-tr&lng=1&word=peace&token=$token") ||
  fail "wordmere-site did not answer the look-up"
grep -q 'barış' <<<"$page" || fail "the look-up of \"peace\" has no Turkish article: $(head -c 400 <<<"$page")"
words=$(get "/en/dictionary/mywords.aspx?format=tsv") || fail "wordmere-site did not answer My words"
grep -q 'peace' <<<"$words" || fail "My words lacks the looked-up word (the SQLite driver?): $words"
[ -s "$root/home/learner/site/mywords.sqlite" ] || fail "no ~/site/mywords.sqlite in the root"
note "wordmere-site looked \"peace\" up and kept it in My words"
kill "$site_pid" 2>/dev/null || true
wait "$site_pid" 2>/dev/null || true
site_pid=

# The input helper's question. The group "input" comes with udev on a
# desktop; this root has none.
in_root sh -c 'getent group input >/dev/null || groupadd --system input'
in_root apt-get purge -y -q wordmere >"$work/purge.log" 2>&1 || fail "apt-get purge failed"
echo 'wordmere wordmere/input-helper boolean true' | in_root debconf-set-selections
in_root apt-get install -y -q --no-install-recommends /tmp/wordmere.deb >"$work/yes.log" 2>&1 ||
  { tail -n 20 "$work/yes.log" >&2; fail "install with the answer yes failed"; }
[ "$(override)" = "root input 2755 $helper" ] || fail "yes: override is \"$(override)\""
[ "$(helper_state)" = "root input 2755" ] || fail "yes: the helper is $(helper_state)"
# An upgrade (the same package again) keeps the mode a chmod would lose.
in_root dpkg -i /tmp/wordmere.deb >"$work/upgrade.log" 2>&1 || fail "reinstalling the package failed"
[ "$(helper_state)" = "root input 2755" ] || fail "an upgrade changed the helper to $(helper_state)"
# dpkg-reconfigure asks again, with the system's state as the default: "no".
printf 'no\n' | in_root env DEBIAN_FRONTEND=teletype dpkg-reconfigure wordmere >"$work/no.log" 2>&1 ||
  { cat "$work/no.log" >&2; fail "dpkg-reconfigure failed"; }
[ -z "$(override)" ] || fail "no: the override stayed: $(override)"
[ "$(helper_state)" = "root root 755" ] || fail "no: the helper is $(helper_state)"
# Yes again, then a purge forgets it all.
printf 'yes\n' | in_root env DEBIAN_FRONTEND=teletype dpkg-reconfigure wordmere >"$work/yes2.log" 2>&1 ||
  { cat "$work/yes2.log" >&2; fail "dpkg-reconfigure failed"; }
[ "$(override)" = "root input 2755 $helper" ] || fail "yes again: override is \"$(override)\""
in_root apt-get purge -y -q wordmere >"$work/purge2.log" 2>&1 || fail "apt-get purge failed"
[ -z "$(override)" ] || fail "purge left the override: $(override)"
[ -z "$(in_root debconf-show wordmere)" ] || fail "purge left the debconf answer"
note "the input helper's question: yes, upgrade, no, yes, purge all as asked"
note "passed in $((SECONDS - started)) s"

#!/usr/bin/env bash
# The Debian package as a user gets it. Builds it from build/ (scripts/package.sh),
# checks its control fields and maintainer scripts, lintian (errors and
# hardening tags fail), the copyright file, the menu entry and the software
# centre's entry; as root, installs it into a clean Debian 12 root with
# --no-install-recommends and starts it there (tests/package/clean-root.sh);
# then extracts it into a read-only root and runs
# its programs from there (package_installed_program_test, and the pick menu's
# focus test pickpad_focus_test) with a HOME and
# XDG folders of their own. Needs an X display with a window manager and a
# tray: scripts/test.sh runs it on the desktop test bed.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() {
  echo "check-package: $*" >&2
  exit 1
}

deb=$(bash scripts/package.sh | tail -n 1)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
[ "$deb" = "build/wordmere_${version}_amd64.deb" ] || fail "unexpected package name $deb"
echo "check-package: $deb"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = wordmere ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# The libraries (dpkg-shlibdeps), the Qt plugins loaded at run time (the X11
# platform, the SQLite driver of "My words") and debconf (the input helper's
# question).
for lib in libc6 libqt6core6 libqt6widgets6 libqt6webenginecore6 libqt6webenginewidgets6 libqt6sql6 \
  libespeak-ng1 libx11-6 libxi6 zlib1g qt6-qpa-plugins libqt6sql6-sqlite debconf; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
recommends=$(field Recommends)
# The dictionaries, the base forms' data (WordNet morphology, Hunspell), the
# voices and a sound server.
for p in dict-wn dict-gcide dict-freedict-eng-tur dict-freedict-tur-eng wordnet-base hunspell-tr hunspell-en-us espeak-ng-data \
  "pulseaudio | pipewire-pulse"; do
  grep -Eq "(^|, )$p(,|$)" <<<"$recommends" || fail "Recommends lacks $p: $recommends"
done
[ "$(field Homepage)" = https://github.com/wordmere/wordmere ] || fail "Homepage: $(field Homepage)"
suggests=$(field Suggests)
grep -Eq '(^|, )dict-freedict-deu-eng(,|$)' <<<"$suggests" || fail "Suggests lacks the other FreeDict packages: $suggests"
if grep -Eq 'dict-freedict-(eng-tur|tur-eng)' <<<"$suggests"; then fail "Suggests repeats a recommended dictionary"; fi

# The input helper's debconf question and the scripts that apply it.
control=$(dpkg-deb -I "$deb")
for script in config templates postinst postrm; do
  grep -Eq "^ +[0-9]+ bytes, +[0-9]+ lines +\*? *$script( |$)" <<<"$control" || fail "the package has no $script"
done

# lintian: errors fail, and so does any hardening tag (every program is built
# with the hardening flags); warnings are shown.
lintian_out=$(lintian --fail-on error "$deb") || { echo "$lintian_out"; fail "lintian reports errors"; }
[ -z "$lintian_out" ] || echo "$lintian_out"
if grep -q 'hardening-' <<<"$lintian_out"; then fail "lintian finds programs built without hardening"; fi
if grep -Eq 'copyright' <<<"$lintian_out"; then fail "lintian finds fault with the copyright file"; fi

tmp=$(mktemp -d /tmp/wordmere-package.XXXXXX)
# shellcheck disable=SC2064
trap "chmod -R u+w '$tmp' 2>/dev/null || true; rm -rf '$tmp' || true" EXIT
root="$tmp/root"
dpkg-deb -x "$deb" "$root"

desktop-file-validate "$root/usr/share/applications/wordmere.desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Education;Languages;Dictionary;' "$root/usr/share/applications/wordmere.desktop" ||
  fail "the menu entry's categories are not Education;Languages;Dictionary;"
metainfo="$root/usr/share/metainfo/io.github.wordmere.Wordmere.metainfo.xml"
[ -f "$metainfo" ] || fail "no software centre entry for io.github.wordmere.Wordmere"
grep -q '<id>io.github.wordmere.Wordmere</id>' "$metainfo" || fail "the software centre entry has another id"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
# A machine-readable copyright naming the licence (GPL-3+, as libespeak-ng).
copyright="$root/usr/share/doc/wordmere/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" || fail "copyright names no GPL-3+ licence"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "copyright does not point at the GPL-3 text"
# No placeholder addresses anywhere a user sees them (texts and programs).
if placeholders=$(grep -rlaE 'example\.(org|com)' "$root"); then
  fail "placeholder addresses in: $placeholders"
fi
for f in usr/lib/wordmere/wordmere usr/lib/wordmere/pickpad usr/lib/wordmere/wordmere-site \
  usr/lib/wordmere/wordmere-say usr/lib/wordmere/wordmere-input-monitor usr/lib/wordmere/wordmere-input-helper \
  usr/share/icons/hicolor/scalable/apps/wordmere.svg usr/share/icons/hicolor/48x48/apps/wordmere.png \
  usr/share/man/man1/wordmere.1.gz usr/share/man/man1/wordmere-site.1.gz usr/share/man/man1/wordmere-say.1.gz \
  usr/share/man/man1/wordmere-input-monitor.1.gz usr/share/doc/wordmere/copyright; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done
[ "$(readlink "$root/usr/bin/wordmere")" = ../lib/wordmere/wordmere ] || fail "usr/bin/wordmere does not lead to the program"
# The input helper reads every keyboard once setgid input: that is the user's
# choice (README), never the package's.
if [ -g "$root/usr/lib/wordmere/wordmere-input-helper" ]; then
  fail "the package installs the input helper setgid"
fi

# On a clean Debian 12 with only the package's Depends: it starts and looks a
# word up (root only: mmdebstrap and chroot).
if [ "$(id -u)" -eq 0 ]; then
  bash tests/package/clean-root.sh "$deb" || fail "the package does not work on a clean Debian 12"
else
  echo "check-package: the clean Debian 12 install needs root: left out"
fi

# The extracted root, read-only; for root (whom permissions do not stop) also
# mounted read-only in a mount namespace of the test's own.
chmod -R a-w "$root"
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data"
test_program=build/tests-bin/package_installed_program_test/package_installed_program_test
[ -x "$test_program" ] || fail "$test_program is not built"
run=(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u DBUS_SESSION_BUS_ADDRESS
  HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
  PATH="$root/usr/bin:$PATH" WORDMERE_INSTALLED_ROOT="$root" WORDMERE_PROGRAM_FOLDER="$root/usr/lib/wordmere"
  QT_QPA_PLATFORM=xcb "$test_program")
# The installed pick menu under window managers with a taskbar: it never
# takes the focus.
focus_program=build/tests-bin/pickpad_focus_test/pickpad_focus_test
[ -x "$focus_program" ] || fail "$focus_program is not built"
focus_run=("${run[@]}")
focus_run[${#focus_run[@]}-1]="$focus_program"
for what in run focus_run; do
  declare -n cmd=$what
  if [ "$(id -u)" -eq 0 ]; then
    # shellcheck disable=SC2016
    unshare --mount --propagation private sh -c 'mount --bind -o ro "$0" "$0" && exec "$@"' "$root" "${cmd[@]}" ||
      fail "the installed programs' test failed (${cmd[-1]})"
  else
    "${cmd[@]}" || fail "the installed programs' test failed (${cmd[-1]})"
  fi
  unset -n cmd
done
echo "check-package: passed"

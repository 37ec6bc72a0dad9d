# The Debian package: `bash scripts/package.sh` (cpack) makes
# build/wordmere_<version>_amd64.deb from this build's install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The project has no mailbox of its own: the maintainer's address is the
# code host's no-reply form, and bugs go to the issue tracker (Homepage).
set(CPACK_PACKAGE_CONTACT "Wordmere developers <wordmere@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look up, translate or hear any word you copy")
set(CPACK_PACKAGE_INSTALL_DIRECTORY wordmere)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 1)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${WORDMERE_HOMEPAGE})
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the long text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Wordmere is a language-learning companion for speakers of English and
Turkish. Select a word in any program, hold the left Ctrl key and press C
twice: a small pick menu offers to look the word up, translate it or speak
it, and Wordmere answers in its dictionary, translator or text-to-speech
window.
.
Around that: a pop-up search bar, a tray icon, a start menu, words of the
day, flash cards and text to speech. The dictionary works offline, from the
dictd dictionaries installed on the machine. The hotkey works in X11
sessions.")
# Depends: the libraries the programs link, as dpkg-shlibdeps finds them
# (added to the list below), and the Qt plugins they load, which it cannot
# see: the X11 platform (libqt6gui6 only recommends it) and the SQLite driver
# "My words" keeps its list with; and debconf for the input helper's question.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, debconf (>= 0.5) | debconf-2.0")
# The dictionaries of the two languages (GCIDE for the English words WordNet
# lacks), the base forms of inflected words
# (WordNet's morphology for English, Hunspell for Turkish and English), the
# voices, a sound server and the fonts the windows were laid out with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "dict-wn, dict-gcide, dict-freedict-eng-tur, dict-freedict-tur-eng, wordnet-base, hunspell-tr, hunspell-en-us, espeak-ng-data, pulseaudio | pipewire-pulse, fonts-liberation2, fonts-wine")
# Every other FreeDict dictionary the built-in site can show: those in the
# list of packages the tests run with.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/debian-packages.txt freedict REGEX "^dict-freedict-")
list(REMOVE_ITEM freedict dict-freedict-eng-tur dict-freedict-tur-eng)
list(JOIN freedict ", " suggests)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "${suggests}")

# The input helper's group is the administrator's choice, asked through
# debconf and kept with dpkg-statoverride, so it outlives upgrades.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/debian/config
  ${PROJECT_SOURCE_DIR}/packaging/debian/templates
  ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
  ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

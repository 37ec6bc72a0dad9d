# `cmake --install`: the installed program, laid out as a desktop expects.
#
#   lib/wordmere/        wordmere, pickpad (side by side: the main program
#                        starts the pick menu from its own folder) and the
#                        three tools, and the input helper (installed
#                        plain: enabling it is the user's choice, see the
#                        README)
#   bin/                 links to wordmere and the tools
#   share/applications/  wordmere.desktop (menu entry, wordmere:// links)
#   share/icons/hicolor/ the icon, SVG and PNGs
#   share/metainfo/      the software centre's entry
#   share/man/man1/      the man pages
#   share/doc/wordmere/  copyright and changelog
#
# The installed folder is read-only for its users, so the programs keep their
# settings in ~/.config/wordmere/ (core/SettingsFolder.h).
# The software centre's id: reverse DNS of the project's home on its code
# host (WORDMERE_HOMEPAGE, github.com/wordmere/wordmere), the form AppStream
# asks of projects without a domain of their own. It never changes: software
# centres and users' ratings know the program by it.
set(WORDMERE_APPSTREAM_ID "io.github.wordmere.Wordmere")
add_subdirectory(packaging)

# Installing (and cpack) needs only the installed programs built, not every
# test and benchmark: scripts/package.sh builds the targets below first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(WORDMERE_INSTALLED_TARGETS wordmere pickpad wordmere-site wordmere-say wordmere-input-monitor
  wordmere-input-helper)

set(WORDMERE_INSTALL_FOLDER lib/wordmere)
install(TARGETS ${WORDMERE_INSTALLED_TARGETS} RUNTIME DESTINATION ${WORDMERE_INSTALL_FOLDER})

# Relative links, made in the build tree and installed as links.
set(links ${CMAKE_BINARY_DIR}/packaging/bin)
file(MAKE_DIRECTORY ${links})
foreach(program wordmere wordmere-site wordmere-say wordmere-input-monitor)
  file(CREATE_LINK ../${WORDMERE_INSTALL_FOLDER}/${program} ${links}/${program} SYMBOLIC)
  install(FILES ${links}/${program} DESTINATION bin)
endforeach()

set(made ${CMAKE_BINARY_DIR}/packaging)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/wordmere.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/wordmere.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size IN LISTS WORDMERE_ICON_SIZES)
  install(FILES ${made}/icons/${size}x${size}/apps/wordmere.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${made}/${WORDMERE_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(page wordmere wordmere-site wordmere-say wordmere-input-monitor)
  install(FILES ${made}/man/${page}.1.gz DESTINATION share/man/man1)
endforeach()
install(FILES ${made}/doc/copyright ${made}/doc/changelog.gz DESTINATION share/doc/wordmere)

include(cmake/Package.cmake)

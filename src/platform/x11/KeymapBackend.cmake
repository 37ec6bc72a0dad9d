# The evdev keyboards' keymap from the X server (XWayland under Wayland):
# its keyboard device's keymap through libxkbcommon-x11 and its changes on an
# xcb connection of our own, else its rules names. The evdev library gets it
# from the programs and knows no X11.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XKBCOMMON_X11 REQUIRED IMPORTED_TARGET xkbcommon-x11 xkbcommon xcb xcb-xkb)
add_library(wordmere_keymap_x11 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/XkbKeyboardKeymap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X11KeymapSource.cpp)
wm_export_headers(wordmere_keymap_x11)
target_link_libraries(wordmere_keymap_x11 PUBLIC Qt6::Core wordmere_input_evdev PRIVATE wordmere_x11
  PkgConfig::XKBCOMMON_X11)

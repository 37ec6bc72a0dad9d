# The desktop's keyboard and mouse for the input engine: XInput2 raw events,
# letter keys named by the active XKB layout.
add_library(wordmere_input_x11 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/XInputDevices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardLayout.cpp)
wm_export_headers(wordmere_input_x11)
target_link_libraries(wordmere_input_x11 PUBLIC Qt6::Core wordmere_input_api PRIVATE wordmere_keycodes X11::X11 X11::Xi)

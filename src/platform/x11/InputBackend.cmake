# The desktop's keyboard and mouse for the input engine: XInput2 raw events,
# letter keys named by the active XKB layout.
add_library(wordmere_input_x11 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/XInputDevices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DirectInputKeyCodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardLayout.cpp)
target_include_directories(wordmere_input_x11 PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(wordmere_input_x11 PUBLIC Qt6::Core X11::X11 X11::Xi)

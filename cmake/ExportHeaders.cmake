# Each library exports only its own headers, under their module folder
# ("core/Settings.h", "platform/x11/X11Windows.h"), from a folder of links in
# the build tree. A target can therefore include a module's header only when
# it links the library that owns it; the source tree itself is never an
# include path.
#
#   wm_export_headers(TARGET [BASE dir] [HEADERS extra.h ...] [GENERATED file=module/name.h ...])
#
# The headers are those beside the target's .cpp sources with the same name,
# plus HEADERS (relative to the calling folder) for headers without a source
# file. BASE is the folder the module paths start from (default: src/).
function(wm_export_headers target)
  cmake_parse_arguments(ARG "" "BASE" "HEADERS;GENERATED" ${ARGN})
  if(NOT ARG_BASE)
    set(ARG_BASE ${PROJECT_SOURCE_DIR}/src)
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})

  get_target_property(type ${target} TYPE)
  set(headers)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.cpp$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE abs)
        string(REGEX REPLACE "\\.cpp$" ".h" header ${abs})
        if(EXISTS ${header})
          list(APPEND headers ${header})
        endif()
      endif()
    endforeach()
  endif()
  foreach(header IN LISTS ARG_HEADERS)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE abs)
    if(NOT EXISTS ${abs})
      message(FATAL_ERROR "wm_export_headers(${target}): no header ${abs}")
    endif()
    list(APPEND headers ${abs})
  endforeach()

  foreach(header IN LISTS headers)
    file(RELATIVE_PATH rel ${ARG_BASE} ${header})
    cmake_path(GET rel PARENT_PATH dir)
    file(MAKE_DIRECTORY ${root}/${dir})
    file(CREATE_LINK ${header} ${root}/${rel} SYMBOLIC)
  endforeach()
  # Generated headers: "file=module/name.h", linked as they are produced.
  foreach(pair IN LISTS ARG_GENERATED)
    string(REPLACE "=" ";" parts ${pair})
    list(GET parts 0 file)
    list(GET parts 1 rel)
    cmake_path(GET rel PARENT_PATH dir)
    file(MAKE_DIRECTORY ${root}/${dir})
    file(CREATE_LINK ${file} ${root}/${rel} SYMBOLIC)
  endforeach()

  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

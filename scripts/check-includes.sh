#!/bin/bash
# Checks the layering rules the compiler cannot see on its own: every project
# header is included with its module folder ("core/Settings.h"), and no
# CMake file makes the source tree (or a module folder) an include path, so
# that a target reaches only the headers of the libraries it links.
set -u
cd "$(dirname "$0")/.."
status=0

# Quoted includes without a folder, in the programs' sources.
bare=$(grep -rnE '^\s*#\s*include\s+"[^"/]+"' src bench assets --include='*.cpp' --include='*.h' || true)
if [ -n "$bare" ]; then
    echo "Includes without their module folder (write \"module/Header.h\"):"
    echo "$bare"
    status=1
fi

# Include paths into the source tree.
paths=$(grep -rnE 'target_include_directories|include_directories' --include=CMakeLists.txt --include='*.cmake' \
    src assets bench cmake CMakeLists.txt | grep -E 'CMAKE_CURRENT_SOURCE_DIR|PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR' || true)
if [ -n "$paths" ]; then
    echo "Source folders used as include paths (use wm_export_headers):"
    echo "$paths"
    status=1
fi
exit $status

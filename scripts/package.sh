#!/usr/bin/env bash
# Builds the Debian package build/wordmere_<version>_amd64.deb from the build
# in build/ (made or brought up to date first). Install it with
#   sudo apt install ./build/wordmere_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f build/CMakeCache.txt ]; then
  bash scripts/setup.sh
fi
# The package's programs are built with Debian's hardening flags (the
# project's default, WORDMERE_HARDENING) and optimised (fortified calls need
# it): a build set up otherwise is not packaged.
hardening=$(sed -n 's/^WORDMERE_HARDENING:BOOL=//p' build/CMakeCache.txt)
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' build/CMakeCache.txt)
if [ "$hardening" = OFF ] || [ "$build_type" = Debug ]; then
  echo "package: build/ is set up with WORDMERE_HARDENING=$hardening, CMAKE_BUILD_TYPE=$build_type;" \
    "the package needs the hardening flags and an optimised build:" \
    "cmake -S . -B build -DWORDMERE_HARDENING=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo" >&2
  exit 1
fi
# What the package holds (a no-op after a full build).
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target \
  wordmere pickpad wordmere-site wordmere-say wordmere-input-monitor wordmere-input-helper wordmere_packaging_files
for tool in cpack dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "package: $tool is missing (scripts/debian-packages.txt lists its package)" >&2
    exit 1
  fi
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
rm -f "build/wordmere_${version}_amd64.deb"
# cpack puts the files in the package owned by root, whoever builds it.
(cd build && cpack -G DEB -B "$PWD" >cpack.log 2>&1) || { cat build/cpack.log >&2; exit 1; }
deb="build/wordmere_${version}_amd64.deb"
[ -f "$deb" ] || { echo "package: cpack made no $deb" >&2; cat build/cpack.log >&2; exit 1; }
echo "$deb"

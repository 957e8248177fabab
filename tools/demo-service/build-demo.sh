#!/bin/sh
# build-demo.sh SOURCE_DIR BUILD_DIR [FONTS_DIR]
# Builds the program for the development address (127.0.0.1:8000) and the
# demo service in BUILD_DIR, a build of its own so that the default build
# keeps its settings. The fonts are copied from FONTS_DIR when BUILD_DIR has
# none. Used by `scripts/run --demo` and by the end-to-end tests.
set -eu
source_dir=$1 build_dir=$2 fonts=${3:-}
mkdir -p "$build_dir"
if [ -n "$fonts" ] && [ -d "$fonts" ] && [ ! -d "$build_dir/fonts" ]; then
  cp -R "$fonts" "$build_dir/fonts"
fi
# One build at a time in the folder, whoever asks for it.
exec 9>"$build_dir/.demo-build.lock"
flock 9
launcher=
if [ ! -f "$build_dir/CMakeCache.txt" ] && command -v ccache >/dev/null 2>&1; then
  launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
# Configured every time, so the folder always builds for the development address.
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORVANE_ENVIRONMENT=dev -DORVANE_BUILD_TESTS=OFF $launcher >/dev/null
cmake --build "$build_dir" --target Orvane orvane-demo-service

#!/bin/sh
# build-demo.sh SOURCE_DIR BUILD_DIR
# Builds the program for the development address (127.0.0.1:8000) and the
# demo service in BUILD_DIR, a build of its own so that the default build
# keeps its settings. Used by `scripts/run --demo` and by the end-to-end tests.
set -eu
source_dir=$1 build_dir=$2
mkdir -p "$build_dir"
# One build at a time in the folder, whoever asks for it.
exec 9>"$build_dir/.demo-build.lock"
flock 9
# Configured every time, so the folder always builds for the development address.
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORVANE_ENVIRONMENT=dev -DORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target Orvane orvane-demo-service

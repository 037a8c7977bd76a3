#!/usr/bin/env bash
# Configures and builds Velmora into build/ (VELMO_BUILD_DIR), optimised with
# debug information unless VELMO_BUILD_TYPE asks for another type. A folder
# configured with another build type is reconfigured to the one asked for.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${VELMO_BUILD_DIR:-build}
# ccache hashes paths inside the checkout relative to it, so that another
# checkout of the same sources (a CI clone, a worktree) reuses its objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# The source folder is mapped to a relative name in what the compiler writes
# (-ffile-prefix-map), so the option's text differs between checkouts while
# its output does not.
export CCACHE_IGNOREOPTIONS="${CCACHE_IGNOREOPTIONS:--ffile-prefix-map=*}"
# Each target precompiles the headers its units share (cmake/precompiled);
# the compiler cache serves units built with one only when told that the
# header's macros and time stamps need no check of their own.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
# A unit the cache does not hold is compiled once, not preprocessed first to
# be hashed: the compiler's own list of the headers it read serves instead.
export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"
BUILD_TYPE=${VELMO_BUILD_TYPE:-RelWithDebInfo}
cached=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null || true)
if [[ ! -f "$BUILD_DIR/build.ninja" || "$cached" != "$BUILD_TYPE" ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang into build-fuzz/ and runs
# each for a short, fixed number of runs over its seed corpus, with a fixed
# random seed so that a run here repeats the run in CI.
# Usage: tools/run-fuzz.sh [runs per target, default 20000]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-20000}
BUILD_DIR=${VELMO_FUZZ_BUILD_DIR:-build-fuzz}
# The targets need clang's libFuzzer; without clang++ none is built or run,
# and the output says which were skipped and why.
if ! command -v clang++ >/dev/null; then
  for folder in tests/fuzz/*/CMakeLists.txt; do
    folder=${folder%/CMakeLists.txt}
    echo "run-fuzz: skipped fuzz_${folder##*/}: clang++ not found (the fuzz targets need clang's libFuzzer)" >&2
  done
  exit 0
fi
if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S tests/fuzz -B "$BUILD_DIR" -G Ninja
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
for target in "$BUILD_DIR"/bin/fuzz_*; do
  name=${target##*/fuzz_}
  work=$(mktemp -d)
  # A target whose runs are slow (files on disk per input) says how many it
  # gets in its folder's "runs" file; never more than asked for here.
  runs=$RUNS
  if [[ -f "tests/fuzz/$name/runs" ]]; then
    own=$(tr -d '[:space:]' <"tests/fuzz/$name/runs")
    (( own < runs )) && runs=$own
  fi
  extra=()
  [[ -f "tests/fuzz/$name/$name.dict" ]] && extra+=("-dict=tests/fuzz/$name/$name.dict")
  # New inputs go to the scratch folder; the committed seeds stay as they are.
  echo "run-fuzz: $name ($runs runs)"
  "$target" -seed=1 -runs="$runs" -max_len=65536 -timeout=10 "${extra[@]}" "$work" "tests/fuzz/$name/corpus" \
    >"$work.log" 2>&1 || { cat "$work.log" >&2; exit 1; }
  rm -rf "$work" "$work.log"
done

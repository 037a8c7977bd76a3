#!/usr/bin/env bash
# Builds the optimised tree (tools/build.sh), runs every benchmark under bench/
# and prints one table: benchmark, what it compares, ratio, goal, meets or
# misses. Sized benchmarks run at their quick pair of sizes, or at the full
# pair with --full. Names given run only those benchmarks (bench_dao …).
# Exits non-zero when a goal is missed or a benchmark fails.
#
# Each benchmark states its goals itself, one "@result|what|anchor|value|goal|
# meets" line per figure (bench/BenchSupport.h); its full output is kept in
# <build>/bench/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
full=0
only=()
for arg in "$@"; do
  case "$arg" in
    --full) full=1 ;;
    -h|--help) sed -n '2,10p' "$0" | cut -c3-; exit 0 ;;
    *) only+=("$arg") ;;
  esac
done
BUILD_DIR=${VELMO_BUILD_DIR:-build}
./tools/build.sh >/dev/null
# Benchmarks that take sizes (bench::sizes): --full gives them the full pair.
sized=" bench_report bench_sql_editor bench_package_start "

logs="$BUILD_DIR/bench/logs"
mkdir -p "$logs"
table=$(mktemp)
trap 'rm -f "$table"' EXIT
failed=0
for exe in "$BUILD_DIR"/bench/bench_* "$BUILD_DIR"/bin/bench_*; do
  name=$(basename "$exe")
  [[ -x "$exe" && "$name" != bench_startup_minimal ]] || continue
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $name "* ]]; then continue; fi
  args=()
  [[ $full == 1 && "$sized" == *" $name "* ]] && args=(--full)
  echo "running $name ${args[*]}" >&2
  status=0
  QT_QPA_PLATFORM=offscreen timeout 3600 "$exe" "${args[@]}" </dev/null >"$logs/$name.txt" 2>&1 || status=$?
  rows=$(grep '^@result|' "$logs/$name.txt" | cut -d'|' -f2- || true)
  if [[ -z "$rows" || ( $status != 0 && "$rows" != *"|misses"* ) ]]; then
    rows+=${rows:+$'\n'}"the benchmark ran to its end|exit status 0|exit $status|0|misses"
  fi
  while IFS= read -r row; do printf '%s|%s\n' "$name" "$row" >>"$table"; done <<<"$rows"
done

awk -F'|' '
  { bench[NR] = $1; what[NR] = $2 " vs " $3; if ($3 == "a time limit" || $3 == "a memory limit" ||
      $3 == "a resident-memory limit" || $3 == "none") what[NR] = $2
    value[NR] = $4; goal[NR] = $5; verdict[NR] = $6
    if (length(bench[NR]) > wb) wb = length(bench[NR]); if (length(what[NR]) > ww) ww = length(what[NR]) }
  END {
    if (ww > 90) ww = 90
    printf "%-" wb "s  %-" ww "s  %10s  %12s  %s\n", "benchmark", "what it compares", "ratio", "goal", "verdict"
    for (i = 1; i <= NR; ++i) {
      printf "%-" wb "s  %-" ww "s  %10s  %12s  %s\n", bench[i], substr(what[i], 1, ww), value[i], goal[i], verdict[i]
      if (verdict[i] != "meets") missed++ }
    printf "\n%d figures, %d missed (outputs in '"$logs"')\n", NR, missed
  }' "$table"
! grep -q '|misses$' "$table"

#!/usr/bin/env bash
# Runs every fuzz target of the "asan" tree (the "fuzz" preset builds them alone) for a fixed time
# each and fails on the first finding. Usage: fuzz/run.sh [SECONDS [TARGET...]]
#
# Each target starts from its committed seeds (fuzz/corpus/<target>/) and keeps what it learns in
# build/asan/corpus/<target>/, which the next run starts from as well. A crash, a sanitizer report,
# a timeout or a memory blow-up stops the target; its input is saved as
# build/asan/findings/<target>/crash-... (or timeout-..., oom-...) and the run fails.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(saved_board serialization table ui_package effect script replay)

declare -A dict=([saved_board]=savedboard [serialization]=serialization [table]=table
                 [ui_package]=ui [effect]=effect [script]=script [replay]=replay)
bin=build/asan/fuzz
failed=()
for t in "${targets[@]}"; do
  work=build/asan/corpus/$t
  findings=build/asan/findings/$t
  mkdir -p "$work" "$findings"
  log=build/asan/findings/$t.log
  # The harnesses' scratch folders go here, and go when the target ends (even on a finding).
  tmp=build/asan/tmp/$t
  rm -rf "$tmp" && mkdir -p "$tmp"
  TMPDIR=$PWD/$tmp ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="fuzz/dict/${dict[$t]}.dict" -artifact_prefix="$findings/" \
    "$work" "fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  rm -rf "$tmp"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc -eq 0 ]; then
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    echo "fuzz_$t: FINDING after ${runs:-?} runs (exit $rc); input in $findings/, log $log"
    grep -E -m 3 'runtime error|ERROR: |what\(\)|fuzz finding' "$log" | sed 's/^/    /'
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with findings: ${failed[*]}"
  exit 1
fi

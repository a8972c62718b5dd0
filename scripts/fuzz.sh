#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer (address and undefined-behaviour
# sanitizers on) and runs each for a bounded time, starting from its committed corpus.
#   scripts/fuzz.sh [BUILD_DIR [SECONDS [TARGET...]]]
# The random seed is fixed (FUZZ_SEED, 1 by default), so a shorter run on a slower machine
# explores a prefix of what a longer run explores.
# Inputs that crash are kept in BUILD_DIR/artifacts/TARGET/; the exit status is non-zero
# when any target found one.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(control_messages paste_block script_parser profile_reader raster_text byte_search)
fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja >/dev/null || exit 2
cmake --build "$build" -j "${FUZZ_JOBS:-4}" || exit 2

status=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  echo "fuzz: $t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    "$build/fuzz_$t" -max_total_time="$seconds" -seed="${FUZZ_SEED:-1}" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$t" \
    >"$build/$t.log" 2>&1
  rc=$?
  tail -n 12 "$build/$t.log" | grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)" || true
  if [ $rc -ne 0 ]; then
    status=1
    echo "fuzz: $t FAILED (exit $rc); first lines of the report:"
    grep -m 12 -E "ERROR|SUMMARY|fuzz check failed|runtime error|#[0-9]+ in " "$build/$t.log"
    ls "$artifacts"
  fi
done
exit $status

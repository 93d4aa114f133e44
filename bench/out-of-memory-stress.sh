#!/usr/bin/env bash
# Stress check of running out of memory: the unattended run with 256 workers
# over 40 small decks, in 1 GiB of address space (where not every thread
# stack fits, and allocations fail here and there), again and again.
# Every run must end by itself with exit code 0 or 1, log each deck exactly
# once as Success or Failure (a failure for want of memory says so), and
# leave no temporary file.
#   bench/out-of-memory-stress.sh [program] [runs]   (default: build/release/slidewright, 200)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/slidewright}")
runs=${2:-200}
examples=$(dirname "$program")/tests/e2e/write_examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$examples" "$work/examples" >/dev/null
mkdir -p "$work/in"
for i in $(seq 1 40); do cp "$work/examples/talk.pptx" "$work/in/talk$i.pptx"; done

crashes=0 lost=0 wrong=0 failures=0
start=$(date +%s.%N)
for run in $(seq 1 "$runs"); do
    rm -rf "$work/out" "$work/run.log"
    set +e
    ( ulimit -v 1048576; exec "$program" \
        "-P:Source=$work/in/*.pptx,Target=$work/out/,ThreadsCount=256,PureConsole=1,LogFile=$work/run.log" ) \
        >"$work/stdout" 2>"$work/stderr"
    code=$?
    set -e
    if [ "$code" -gt 1 ]; then
        crashes=$((crashes + 1))
        echo "run $run: exit code $code: $(tail -c 300 "$work/stderr")" >&2
    fi
    lines=$(grep -c '' "$work/run.log" 2>/dev/null || true)
    distinct=$(cut -d' ' -f3 "$work/run.log" 2>/dev/null | sort -u | grep -c '' || true)
    if [ "${lines:-0}" -ne 40 ] || [ "${distinct:-0}" -ne 40 ]; then
        lost=$((lost + 1))
        echo "run $run: $lines log lines for $distinct decks" >&2
    fi
    if grep -v -E '^(Success => |Failure => .*(Not enough memory to convert|Out of memory))' "$work/run.log" | grep -q .; then
        wrong=$((wrong + 1))
        echo "run $run: $(grep -v -E '^(Success|Failure => .*memory)' "$work/run.log" | head -1)" >&2
    fi
    failures=$((failures + $(grep -c '^Failure' "$work/run.log" || true)))
    if ls -A "$work/out" 2>/dev/null | grep -q '^\.'; then
        wrong=$((wrong + 1))
        echo "run $run: a temporary file was left" >&2
    fi
done
end=$(date +%s.%N)
printf '%d runs in %.1f s: %d crashed, %d lost or doubled lines, %d wrong lines; %d files failed for want of memory\n' \
    "$runs" "$(echo "$end - $start" | bc)" "$crashes" "$lost" "$wrong" "$failures"
[ "$crashes" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$wrong" -eq 0 ]

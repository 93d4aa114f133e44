#!/usr/bin/env bash
# The window against the unattended run: converts the same corpus of small
# presentations once unattended (PureConsole=1) and once in the window (on
# Qt's offscreen platform, RunAndClose=1), and prints both times and their
# ratio. Every row update of the window's run is carried out on its thread.
#   bash bench/window-run.sh [count]      (default 20000)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-20000}

bash scripts/setup
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target slidewright make_bench_corpus

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
./build/release/bench/make_bench_corpus "$work/in" "$count" 4 1
files=$(find "$work/in" -type f | wc -l)
echo "corpus: $files small presentations"
mkdir -p "$work/bin" && cp build/release/slidewright "$work/bin/"

run() {  # run NAME OPTIONS: seconds of the whole process
    rm -rf "$work/out" "$work/run.log"
    local start end
    start=$(date +%s.%N)
    QT_QPA_PLATFORM=offscreen "$work/bin/slidewright" \
        "-P:Source=$work/in/*.ppt?,Target=$work/out/,Subdir=1,ThreadsCount=2,LogFile=$work/run.log,$2" 2>/dev/null
    end=$(date +%s.%N)
    local ok
    ok=$(grep -c 'Success' "$work/run.log" || true)
    awk -v n="$1" -v s="$start" -v e="$end" -v ok="$ok" 'BEGIN { printf "%-11s %.2f s, %d converted\n", n":", e - s, ok }' >&2
    awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}
unattended=$(run unattended PureConsole=1)
window=$(run window RunAndClose=1)
awk -v a="$unattended" -v w="$window" 'BEGIN { printf "window / unattended: %.2fx (target: at most 1.3x)\n", w / a }'

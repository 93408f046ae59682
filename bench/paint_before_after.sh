#!/usr/bin/env bash
# The 20-control dialog painted whole (bench_windows BM_PaintDialog) on this tree beside the same
# paint built from an earlier revision, in one run: instructions per paint under callgrind, and
# the benchmark's median time. The default revision is the last one before painting was made
# cheaper, with the same text engine. Needs valgrind and a built default tree.
#   bench/paint_before_after.sh [REVISION]
set -euo pipefail

revision=${1:-e20eee8}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
current=${BUILD_DIR:-$source_dir/build/default}/bin/bench_windows
[[ -x $current ]] || { echo "build the default tree first: $current is missing" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
    git -C "$source_dir" worktree remove --force "$work/tree" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "building bench_windows of $revision ..." >&2
git -C "$source_dir" worktree add --quiet --detach "$work/tree" "$revision"
cmake -S "$work/tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/build" --target bench_windows >/dev/null
earlier=$work/build/bin/bench_windows

# print_window's cost with everything it calls, over its calls from the benchmark's WM_PRINT.
instructions_per_paint() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
        --toggle-collect='*BM_PaintDialog*' "$1" --benchmark_filter=BM_PaintDialog \
        --benchmark_min_time=0.5 >/dev/null 2>&1
    callgrind_annotate --inclusive=yes --tree=calling "$work/callgrind.out" | python3 -c '
import re, sys
paint = r"window_paint.cpp:win::ui::print_window\(HWND__\*, HDC__\*, long\) "
cost, calls, caller = 0, 0, ""
for line in sys.stdin:
    if re.search(r"\*\s+\S*" + paint, line):
        cost = int(line.split("(")[0].replace(",", ""))
    called = re.search(r">\s+\S*" + paint + r"\(([\d,]+)x\)", line)
    if called and "DefWindowProcA(HWND__*, unsigned int, unsigned long, long) " in caller:
        calls += int(called.group(1).replace(",", ""))
    if re.search(r"\*\s", line):
        caller = line
print(f"{cost / calls:,.0f}" if calls else "none")'
}

median_time() {
    "$1" --benchmark_filter=BM_PaintDialog --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ { print $2 " " $3 }'
}

printf '%-26s %22s %14s\n' "tree" "instructions per paint" "median time"
printf '%-26s %22s %14s\n' "$revision (before)" "$(instructions_per_paint "$earlier")" "$(median_time "$earlier")"
printf '%-26s %22s %14s\n' "this tree" "$(instructions_per_paint "$current")" "$(median_time "$current")"

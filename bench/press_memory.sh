#!/usr/bin/env bash
# Memory of one workbay run as it grows: the peak resident size of a run of one printhead
# cleaning beside that of a run of N cleanings (default 10000), each through its three stages.
# The goal is that the long run ends within 5 MB of the short one.
#   bench/press_memory.sh [BUILD_BIN_DIR] [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/default/bin}
presses=${2:-10000}

# The person's answers come from the terminal (--ask), a line each, so that the run holds no
# script that grows with N; only the presses are on the command line.
peak_kb() {
  local n=$1 args=()
  for ((i = 0; i < n; ++i)); do args+=(--press CLEAN); done
  for ((i = 0; i < n; ++i)); do printf 'press 8593\npress 8593\npress 8593\npress 2\n'; done |
    /usr/bin/time -f "%M" "$bin/workbay" --machine "$root/examples/machine" \
      --config "$root/examples/workbay.ini" --services --virtual-clock --ask "${args[@]}" \
      2>&1 >/dev/null | tail -n 1
}

one=$(peak_kb 1)
many=$(peak_kb "$presses")
printf '%-28s %10s KB\n' "peak RSS, 1 cleaning" "$one" "peak RSS, $presses cleanings" "$many"
printf '%-28s %10s KB (goal: under 5120)\n' "growth" "$((many - one))"

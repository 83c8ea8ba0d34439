#!/usr/bin/env bash
# Builds Release and runs the room-server load measurements whose numbers are in docs/rooms.md.
# usage: bench/rooms/run_load.sh [room counts] [seconds] [workers...]
#   defaults: 500,1000,2000,3000,4000,6000 rooms, 5 s measured, workers 1 2 4 8
# For W workers the server (front desk and W workers) is pinned to CPUs 0..W and the load peers
# to the CPUs after them; the forwarder baseline runs W threads on the server's CPUs.
set -euo pipefail
if [[ "${1:-}" == "--help" ]]; then
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
counts="${1:-500,1000,2000,3000,4000,6000}"; seconds="${2:-5}"; shift 2 || true
workers=("$@"); [[ ${#workers[@]} -gt 0 ]] || workers=(1 2 4 8)
cores="$(nproc)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSANDKEEP_SANITIZE=OFF >/dev/null
cmake --build "$root/build" --target sandkeep-rooms sandkeep-rooms-load rooms_bench >/dev/null
load="$root/build/sandkeep-rooms-load"
for w in "${workers[@]}"; do
  last=$(( w < cores - 2 ? w : cores - 3 ))
  echo "== $w worker(s): server on CPUs 0-$last, load peers on CPUs $((last + 1))-$((cores - 1)) =="
  "$load" --rooms "$counts" --seconds "$seconds" --workers "$w" --baseline \
    --server-cpus "0-$last" --load-cpus "$((last + 1))-$((cores - 1))"
done
echo "== slow readers: 15 readers for 60 s, one worker =="
"$load" --slow-readers 15 --seconds 60
echo "== per-message costs =="
"$root/build/rooms_bench"

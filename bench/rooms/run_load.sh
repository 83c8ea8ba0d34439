#!/usr/bin/env bash
# Builds Release and runs the room-server load comparisons whose numbers are in docs/rooms.md.
# usage: bench/rooms/run_load.sh [rooms] [seconds]     (defaults: 500 rooms, 10 s; about a minute)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rooms="${1:-500}"; seconds="${2:-10}"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSANDKEEP_SANITIZE=OFF >/dev/null
cmake --build "$root/build" --target sandkeep-rooms sandkeep-rooms-load rooms_bench >/dev/null
load="$root/build/sandkeep-rooms-load"
echo "== server and forwarder on CPUs 0-1, load peers on CPUs 2-7 =="
"$load" --rooms "$rooms" --seconds "$seconds" --baseline --server-cpus 0,1 --load-cpus 2-7
echo "== everything (server, forwarder, load peers) on CPUs 0-1 =="
taskset -c 0,1 "$load" --rooms "$rooms" --seconds "$seconds" --baseline --threads 2
echo "== per-message costs =="
"$root/build/rooms_bench"

#!/usr/bin/env bash
# Builds Release and runs the room-server load measurements whose numbers are in docs/rooms.md.
# usage: bench/rooms/run_load.sh [seconds] [workers...]
#   defaults: 5 s measured, workers 1 2 4 8, each against room counts up to what its hosts take
# For W workers the server (front desk and W workers) is pinned to CPUs 0..W and the load peers
# to the CPUs after them; the forwarder baseline runs W threads on the server's CPUs. Then the
# slow readers, a fleet of 1 and of 3 servers on a Redis of its own, and the per-message costs.
set -euo pipefail
if [[ "${1:-}" == "--help" ]]; then
  sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-5}"; shift || true
workers=("$@"); [[ ${#workers[@]} -gt 0 ]] || workers=(1 2 4 8)
cores="$(nproc)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSANDKEEP_SANITIZE=OFF >/dev/null
cmake --build "$root/build" --target sandkeep-rooms sandkeep-rooms-load rooms_bench >/dev/null
load="$root/build/sandkeep-rooms-load"
counts_for() {  # one ENet host takes 4,095 peers: one worker at most 2,000 rooms
  case "$1" in
    1) echo 500,700,850,1000 ;;
    2) echo 1000,1500,2000 ;;
    4) echo 1500,2000,3000,4000 ;;
    *) echo 2000,3000,4000,6000 ;;
  esac
}
for w in "${workers[@]}"; do
  counts="$(counts_for "$w")"
  last=$(( w < cores - 2 ? w : cores - 3 ))
  echo "== $w worker(s): server on CPUs 0-$last, load peers on CPUs $((last + 1))-$((cores - 1)); $(uptime) =="
  "$load" --rooms "$counts" --seconds "$seconds" --workers "$w" --baseline --steady-throttle \
    --server-cpus "0-$last" --load-cpus "$((last + 1))-$((cores - 1))"
  if (( w >= 8 && cores >= 15 )); then  # the load peers need about as many cores as the server
    echo "== $w worker(s): server on CPUs 0-5, load peers on CPUs 6-$((cores - 1)); $(uptime) =="
    "$load" --rooms 2000,3000,4000 --seconds "$seconds" --workers "$w" --baseline --steady-throttle \
      --server-cpus 0-5 --load-cpus "6-$((cores - 1))"
  fi
done
echo "== slow readers: 15 readers for 60 s, one worker; $(uptime) =="
"$load" --slow-readers 15 --seconds 60

redis_port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no >/dev/null &
redis_pid=$!
trap 'kill "$redis_pid" 2>/dev/null || true' EXIT
sleep 0.5
for servers in 1 3; do
  echo "== fleet: $servers server(s) of 2 workers, one Redis; $(uptime) =="
  "$load" --directory "redis://127.0.0.1:$redis_port" --servers "$servers" --workers 2 \
    --peers 1000,2000,4000 --seconds "$seconds" --steady-throttle
done
echo "== per-message costs =="
"$root/build/rooms_bench"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Three kelvora-server instances sharing one PostgreSQL database behind a real nginx (the
# operator's manual's proxy block, one upstream line each), against one instance behind the
# same nginx on the same database, in the same run with the same wrk settings: logins and
# durable progress writes a second, and how many times the one instance's figures the three
# reach. Everything runs on this machine, so the three share its cores with nginx, PostgreSQL
# and wrk: the figure says what a fleet gains here, not on machines of their own.
#
#   bash bench/server_fleet.sh [build-dir]     (default build/release; builds kelvora-server)
#
# Environment: DURATION (seconds a run, default 10), THREADS (wrk threads, 4), CONNECTIONS (64),
# SERVER_THREADS (I/O threads of each instance, 2), DB_THREADS (each instance's, 4), NGINX_WORKERS
# (4). KELVORA_BENCH_QUICK=1 (as bench/smoke.sh sets it): one second a run and few bodies, to see
# that it runs. Without wrk, nginx, curl, python3 or PostgreSQL it says what is missing and
# exits 0 (there is nothing to measure); anything else that fails exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
quick=${KELVORA_BENCH_QUICK:-0}
duration=${DURATION:-$([ "$quick" = 1 ] && echo 1 || echo 10)}
threads=${THREADS:-4}
connections=${CONNECTIONS:-64}
server_threads=${SERVER_THREADS:-2}
db_threads=${DB_THREADS:-4}
nginx_workers=${NGINX_WORKERS:-4}
bodies=$([ "$quick" = 1 ] && echo 2000 || echo 200000)
. bench/server_common.sh

if missing=$(bench_tools_missing wrk nginx curl python3); then echo "$missing: skipped (apt-get install wrk nginx-light curl python3)"; exit 0; fi
[ -x "$(postgres_bin)/initdb" ] || { echo "missing PostgreSQL: skipped (apt-get install postgresql)"; exit 0; }
build_server
start_postgres

# The fleet, each instance with its own data folder and a shared outbox; nginx is their only
# client, so it is trusted to name the device's address.
ports=()
for i in 0 1 2; do
  ports+=("$(free_port)")
  start_server "i$i" "${ports[$i]}" KELVORA_SERVER_IO_THREADS=$server_threads KELVORA_SERVER_DB_THREADS=$db_threads \
    KELVORA_SERVER_OUTBOX_DIR="$work/outbox" KELVORA_SERVER_TRUSTED_PROXIES=127.0.0.1 KELVORA_SERVER_ACCESS_LOG=true
done
# A device of its own on each connection, as a classroom of tablets is.
prepare_bodies "${ports[0]}" "$work/outbox" "$bodies" "$connections"

fleet_port=$(free_port)
one_port=$(free_port)
proxy='proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;
      proxy_set_header Forwarded "";'
start_nginx "$nginx_workers" "
  upstream fleet { server 127.0.0.1:${ports[0]}; server 127.0.0.1:${ports[1]}; server 127.0.0.1:${ports[2]}; keepalive 64; }
  upstream one { server 127.0.0.1:${ports[0]}; keepalive 64; }
  server { listen 127.0.0.1:$fleet_port; location / { proxy_pass http://fleet; $proxy } }
  server { listen 127.0.0.1:$one_port; location / { proxy_pass http://one; $proxy } }"
wait_for "http://127.0.0.1:$fleet_port/health"
wait_for "http://127.0.0.1:$one_port/health"

echo "wrk -t$threads -c$connections -d${duration}s through nginx ($nginx_workers workers), each instance $server_threads I/O + $db_threads database threads, load average $(cut -d' ' -f1-3 /proc/loadavg)"
run login_one "http://127.0.0.1:$one_port/kvuser/kv-login.php" "$work/login.lua"
run login_three "http://127.0.0.1:$fleet_port/kvuser/kv-login.php" "$work/login.lua"
run progress_one "http://127.0.0.1:$one_port/kvuser/kv-progress.php" "$work/progress.lua"
run progress_three "http://127.0.0.1:$fleet_port/kvuser/kv-progress.php" "$work/progress.alone.lua"
python3 - "$rps_login_one" "$rps_login_three" "$rps_progress_one" "$rps_progress_three" <<'PY'
import sys
login_one, login_three, progress_one, progress_three = map(float, sys.argv[1:])
print("three instances against one: logins %.2f times, progress writes %.2f times" %
      (login_three / login_one, progress_three / progress_one))
PY
echo "load average $(cut -d' ' -f1-3 /proc/loadavg); outcomes: $(outcomes "$work"/i?.log)"
# Every instance took its share through nginx.
for i in 0 1 2; do
  served=$(grep -c 'outcome=ok' "$work/i$i.log" || true)
  [ "$served" -gt 0 ] || { echo "instance $i answered nothing"; exit 1; }
done

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Loopback HTTP benchmark of kelvora-server against nginx serving a small static file (the
# machine's ceiling for HTTP on loopback), measured in the same run with the same wrk settings.
#
#   bash bench/server_http.sh [build-dir]      (default build/release; builds kelvora-server)
#
# Environment: DURATION (seconds, default 10), THREADS (wrk threads, 4), CONNECTIONS (64),
# SERVER_THREADS (server I/O threads = nginx workers, 4), DB_THREADS (4), GROUP_COMMIT_MAX (256;
# 1 commits every write alone), POSTGRES (1: the server on a throw-away PostgreSQL cluster with
# full durability, and the progress writes measured again on a second instance on the same
# database that commits every write alone). All load comes from one address, like a classroom
# behind one router: the per-client connection cap is sized as the operator's manual says.
# Needs wrk, nginx, curl and python3 (Debian packages wrk, nginx-light, curl, python3).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
duration=${DURATION:-10}
threads=${THREADS:-4}
connections=${CONNECTIONS:-64}
server_threads=${SERVER_THREADS:-4}
db_threads=${DB_THREADS:-4}
. bench/server_common.sh

if bench_tools_missing wrk nginx curl python3; then echo "(apt-get install wrk nginx-light curl python3)"; exit 1; fi
build_server
server_port=$(free_port)
nginx_port=$(free_port)

# --- PostgreSQL, when asked for: a cluster of its own on a Unix socket, every commit synced.
database_url=
if [ "${POSTGRES:-0}" = 1 ]; then
  [ -x "$(postgres_bin)/initdb" ] || { echo "missing PostgreSQL (apt-get install postgresql)"; exit 1; }
  start_postgres
fi

# --- kelvora-server on SQLite (WAL, full sync) or PostgreSQL, access log on, as it runs for real.
start_server data "$server_port" KELVORA_SERVER_GROUP_COMMIT_MAX=${GROUP_COMMIT_MAX:-256} \
  KELVORA_SERVER_IO_THREADS=$server_threads KELVORA_SERVER_DB_THREADS=$db_threads KELVORA_SERVER_ACCESS_LOG=${ACCESS_LOG:-true}
prepare_bodies "$server_port" "$work/data/outbox" 200000

# --- nginx serving a small static file with the same worker count.
mkdir -p "$work/www"
printf '{"result":"ok","cs":"0123456789abcdef0123456789abcdef01234567"}' >"$work/www/small.json"
chmod -R a+rX "$work/www"
start_nginx "$server_threads" "  server { listen 127.0.0.1:$nginx_port; root $work/www; }"
wait_for "http://127.0.0.1:$nginx_port/small.json"

echo "wrk -t$threads -c$connections -d${duration}s, server: $server_threads I/O + $db_threads database threads, nginx: $server_threads workers, load average $(cut -d' ' -f1-3 /proc/loadavg)"
run nginx "http://127.0.0.1:$nginx_port/small.json"
run login "http://127.0.0.1:$server_port/kvuser/kv-login.php" "$work/login.lua"
run progress "http://127.0.0.1:$server_port/kvuser/kv-progress.php" "$work/progress.lua"
python3 - "$rps_nginx" "$rps_login" "$rps_progress" <<'PY'
import sys
nginx, login, progress = map(float, sys.argv[1:])
print("ratio to nginx: login %.2f, progress %.2f (goal: login >= 0.45)" % (login / nginx, progress / nginx))
PY
if [ -n "$database_url" ]; then
  # The same writes on a second instance of the same database, each committed alone.
  alone_port=$(free_port)
  start_server alone "$alone_port" KELVORA_SERVER_GROUP_COMMIT_MAX=1 KELVORA_SERVER_IO_THREADS=$server_threads \
    KELVORA_SERVER_DB_THREADS=$db_threads KELVORA_SERVER_ACCESS_LOG=false
  run progress_alone "http://127.0.0.1:$alone_port/kvuser/kv-progress.php" "$work/progress.alone.lua"
  python3 - "$rps_progress" "$rps_progress_alone" <<'PY'
import sys
grouped, alone = map(float, sys.argv[1:])
print("PostgreSQL group commit: %.2f times the writes of one commit per write (goal: >= 3)" % (grouped / alone))
PY
fi
echo "load average $(cut -d' ' -f1-3 /proc/loadavg); server outcomes: $(outcomes "$work/data.log")"

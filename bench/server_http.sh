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

for tool in wrk nginx curl python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install wrk nginx-light curl python3)"; exit 1; }
done
if [ ! -x "$build/server/kelvora-server" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target kelvora-server >/dev/null

work=$(mktemp -d /tmp/kelvora-bench-XXXXXX)
chmod 755 "$work"
server_pid=
alone_pid=
nginx_pid=
pg_ctl=
as_pg=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$alone_pid" ] && kill "$alone_pid" 2>/dev/null && wait "$alone_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  [ -n "$pg_ctl" ] && $as_pg "$pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
server_port=$(free_port)
nginx_port=$(free_port)

# --- PostgreSQL, when asked for: a cluster of its own on a Unix socket, every commit synced.
database_url=
if [ "${POSTGRES:-0}" = 1 ]; then
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [ -x "$bin/initdb" ] || { echo "missing PostgreSQL (apt-get install postgresql)"; exit 1; }
  mkdir -p "$work/pg"
  if [ "$(id -u)" = 0 ]; then chown postgres: "$work/pg"; as_pg="runuser -u postgres --"; fi
  $as_pg "$bin/initdb" -D "$work/pg/data" -A trust -U kelvora -E UTF8 --no-instructions >/dev/null
  $as_pg "$bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w -o "-k $work/pg -c listen_addresses='' -c max_connections=200" start >/dev/null
  pg_ctl="$bin/pg_ctl"
  $as_pg "$bin/createdb" -h "$work/pg" -U kelvora kelvora
  database_url="host=$work/pg user=kelvora dbname=kelvora"
fi

# --- kelvora-server on SQLite (WAL, full sync) or PostgreSQL, access log on, as it runs for real.
KELVORA_SERVER_DATABASE_URL=$database_url KELVORA_SERVER_DEVELOPMENT=true KELVORA_SERVER_MAX_CONNECTIONS_PER_CLIENT=$((2 * connections)) \
KELVORA_SERVER_GROUP_COMMIT_MAX=${GROUP_COMMIT_MAX:-256} KELVORA_SERVER_IO_THREADS=$server_threads KELVORA_SERVER_DB_THREADS=$db_threads \
KELVORA_SERVER_CODE_REQUESTS_PER_CLIENT=1000 KELVORA_SERVER_ACCESS_LOG=${ACCESS_LOG:-true} \
  "$build/server/kelvora-server" --data "$work/data" --port "$server_port" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do curl -fs "http://127.0.0.1:$server_port/health" >/dev/null && break; sleep 0.05; done

# --- sign a device in through the outbox and prepare the signed request bodies.
python3 - "$server_port" "$work" <<'PY'
import hashlib, json, glob, os, sys, time, urllib.parse, urllib.request
port, work = sys.argv[1], sys.argv[2]
salt, app = "kv7dev1", "2"
base = "http://127.0.0.1:%s" % port
cs = lambda text: hashlib.sha1((text + salt).encode()).hexdigest()
def post(path, fields):
    body = urllib.parse.urlencode(fields).encode()
    with urllib.request.urlopen(base + path, body) as r:
        return json.loads(r.read())
mail = "bench@example.org"
device = hashlib.sha1(b"bench-device").hexdigest()
assert post("/kvuser/kv-reg.php", [("mail", mail), ("accepts_privacy", "true"), ("cs", cs(mail + "true")), ("lang", "en")])["result"] == "ok"
code = None
for _ in range(200):
    files = sorted(glob.glob(os.path.join(work, "data/outbox/*.eml")))
    if files:
        text = open(files[-1]).read()
        code = text.split("code is ")[1][:6]
        break
    time.sleep(0.02)
otp = post("/kvuser/kv-otp.php", [("mail", mail), ("otp", code), ("device", device), ("model", "bench"), ("app", app),
                                   ("cs", cs(mail + code + device + app))])
passkey = otp["passkey"]
login = urllib.parse.urlencode([("mail", mail), ("passkey", passkey), ("device", device), ("app", app),
                                ("cs", cs(mail + passkey + device + app))])
open(os.path.join(work, "login.body"), "w").write(login)
# Progress bodies with rising time stamps, so that each one is a real (durable) write; a second
# set, later than the first, for a second run on the same database.
now = int(time.time())
for name, first, count in (("progress.bodies", now - 300000, 200000), ("progress.alone.bodies", now - 99999, 150000)):
  with open(os.path.join(work, name), "w") as out:
    for i in range(count):
        progress = json.dumps({"stars": i % 1000, "age": 5, "mode": 0, "witchStatus": [1 + i % 5, 1, 1, 1, 1, 1],
                               "witchScore": [i % 97, 0, 0, 0, 0, 0], "minigame": [False, False, False, False]},
                              separators=(",", ":"))
        stamp = str(first + i)
        fields = [("mail", mail), ("passkey", passkey), ("device", device), ("app", app), ("progress", progress),
                  ("timestamp", stamp), ("setup", "false")]
        fields.append(("cs", cs("".join(v for _, v in fields))))
        out.write(urllib.parse.urlencode(fields) + "\n")
PY

cat >"$work/login.lua" <<LUA
local f = io.open("$work/login.body"); local body = f:read("*a"); f:close()
wrk.method = "POST"; wrk.body = body
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA
# Each wrk thread walks its own share of the bodies in time-stamp order.
cat >"$work/progress.lua" <<LUA
local count = 0
local threads = {}
function setup(thread) count = count + 1; thread:set("id", count); table.insert(threads, thread) end
function init(args)
  bodies = {}
  local n = 0
  for line in io.lines("$work/progress.bodies") do
    n = n + 1
    if n % $threads == id - 1 then bodies[#bodies + 1] = line end
  end
  i = 0
end
function request()
  i = i + 1
  if i > #bodies then i = 1 end
  return wrk.format("POST", "/kvuser/kv-progress.php", {["Content-Type"] = "application/x-www-form-urlencoded"}, bodies[i])
end
LUA

# --- nginx serving a small static file with the same worker count.
mkdir -p "$work/www" "$work/nginx"
printf '{"result":"ok","cs":"0123456789abcdef0123456789abcdef01234567"}' >"$work/www/small.json"
chmod -R a+rX "$work/www"
cat >"$work/nginx/nginx.conf" <<NGX
worker_processes $server_threads;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server { listen 127.0.0.1:$nginx_port; root $work/www; }
}
NGX
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
nginx_pid=$!
for _ in $(seq 100); do curl -fs "http://127.0.0.1:$nginx_port/small.json" >/dev/null && break; sleep 0.05; done

run() {  # name url [lua]
  local name=$1 url=$2 script=${3:-}
  local out
  out=$(wrk -t"$threads" -c"$connections" -d"${duration}s" --latency ${script:+-s "$script"} "$url")
  local rps p99 errors non2xx
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(awk '/Socket errors/ {gsub(",", ""); print $4 + $6 + $8 + $10}' <<<"$out")
  non2xx=$(awk '/Non-2xx/ {print $5}' <<<"$out")
  printf '%-22s %12s req/s   p99 %-9s errors %s\n' "$name" "$rps" "$p99" "$(( ${errors:-0} + ${non2xx:-0} ))"
  eval "rps_$name=$rps"
}

echo "wrk -t$threads -c$connections -d${duration}s, server: $server_threads I/O + $db_threads database threads, nginx: $server_threads workers"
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
  KELVORA_SERVER_DATABASE_URL=$database_url KELVORA_SERVER_DEVELOPMENT=true KELVORA_SERVER_GROUP_COMMIT_MAX=1 \
  KELVORA_SERVER_MAX_CONNECTIONS_PER_CLIENT=$((2 * connections)) KELVORA_SERVER_IO_THREADS=$server_threads \
  KELVORA_SERVER_DB_THREADS=$db_threads KELVORA_SERVER_ACCESS_LOG=false \
    "$build/server/kelvora-server" --data "$work/alone" --port "$alone_port" 2>"$work/alone.log" &
  alone_pid=$!
  for _ in $(seq 100); do curl -fs "http://127.0.0.1:$alone_port/health" >/dev/null && break; sleep 0.05; done
  sed 's/progress\.bodies/progress.alone.bodies/' "$work/progress.lua" >"$work/progress.alone.lua"
  run progress_alone "http://127.0.0.1:$alone_port/kvuser/kv-progress.php" "$work/progress.alone.lua"
  python3 - "$rps_progress" "$rps_progress_alone" <<'PY'
import sys
grouped, alone = map(float, sys.argv[1:])
print("PostgreSQL group commit: %.2f times the writes of one commit per write (goal: >= 3)" % (grouped / alone))
PY
fi
# What the server answered (from its access log): wrong answers must not pass for speed.
outcomes=$(grep -o 'outcome=[a-z-]*' "$work/server.log" | sort | uniq -c | tr '\n' ' ')
echo "server outcomes: $outcomes"

# SPDX-License-Identifier: GPL-3.0-or-later
# What the loopback HTTP benchmarks of kelvora-server share (sourced, not run): a work folder
# cleaned up on exit, a throw-away PostgreSQL cluster, server instances, a signed-in device with
# its request bodies, nginx, and one wrk run with its figures.
# Before sourcing: cd to the checkout, set `build`, `threads` (wrk threads) and `connections`.

work=$(mktemp -d /tmp/kelvora-bench-XXXXXX)
chmod 755 "$work"
bench_pids=()
pg_ctl=
as_pg=
bench_cleanup() {
  for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  [ -n "$pg_ctl" ] && $as_pg "$pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap bench_cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# The tools a benchmark needs; prints what is missing and returns 1 when one is.
bench_tools_missing() {
  local missing=()
  for tool in "$@"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
  if [ "${#missing[@]}" -gt 0 ]; then echo "missing ${missing[*]}"; return 0; fi
  return 1
}

# The newest PostgreSQL server binaries, or nothing.
postgres_bin() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1; }

build_server() {
  if [ ! -x "$build/server/kelvora-server" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" --target kelvora-server >/dev/null
}

# A cluster of its own on a Unix socket, every commit synced; sets database_url.
start_postgres() {
  local bin
  bin=$(postgres_bin)
  mkdir -p "$work/pg"
  if [ "$(id -u)" = 0 ]; then chown postgres: "$work/pg"; as_pg="runuser -u postgres --"; fi
  $as_pg "$bin/initdb" -D "$work/pg/data" -A trust -U kelvora -E UTF8 --no-instructions >/dev/null
  $as_pg "$bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w -o "-k $work/pg -c listen_addresses='' -c max_connections=200" start >/dev/null
  pg_ctl="$bin/pg_ctl"
  $as_pg "$bin/createdb" -h "$work/pg" -U kelvora kelvora
  database_url="host=$work/pg user=kelvora dbname=kelvora"
}

# start_server NAME PORT [VAR=VALUE...]: kelvora-server with its data in $work/NAME and its log in
# $work/NAME.log, all load taken from one address (the per-client cap sized as the operator's
# manual says); waits until it answers. Sets server_pid.
start_server() {
  local name=$1 port=$2
  shift 2
  env KELVORA_SERVER_DATABASE_URL="${database_url:-}" KELVORA_SERVER_DEVELOPMENT=true \
    KELVORA_SERVER_MAX_CONNECTIONS_PER_CLIENT=$((2 * connections)) KELVORA_SERVER_CODE_REQUESTS_PER_CLIENT=1000 KELVORA_SERVER_OTP_REQUESTS_PER_CLIENT=1000 \
    "$@" "$build/server/kelvora-server" --data "$work/$name" --port "$port" 2>"$work/$name.log" &
  server_pid=$!
  bench_pids+=("$server_pid")
  for _ in $(seq 200); do curl -fs "http://127.0.0.1:$port/health" >/dev/null && return 0; sleep 0.05; done
  echo "kelvora-server $name did not come up:"; tail -5 "$work/$name.log"; return 1
}

# prepare_bodies PORT OUTBOX COUNT [ACCOUNTS]: signs a device of each of ACCOUNTS accounts (1)
# in through the outbox and writes the signed bodies: $work/login.body (the first device), COUNT
# progress bodies dealt round the devices (rising time stamps, so each is a real durable write)
# in $work/progress.bodies and, later than those, 3/4 as many in progress.alone.bodies; with the
# wrk scripts $work/login.lua, $work/progress.lua and $work/progress.alone.lua.
prepare_bodies() {
  python3 - "$1" "$2" "$3" "${4:-1}" "$work" <<'PY'
import hashlib, json, glob, os, sys, time, urllib.parse, urllib.request
port, outbox, count, accounts, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
salt, app = "kv7dev1", "2"
base = "http://127.0.0.1:%s" % port
cs = lambda text: hashlib.sha1((text + salt).encode()).hexdigest()
def post(path, fields):
    body = urllib.parse.urlencode(fields).encode()
    with urllib.request.urlopen(base + path, body) as r:
        return json.loads(r.read())
def code_for(mail):
    for _ in range(500):
        for name in glob.glob(os.path.join(outbox, "*.eml")):
            text = open(name).read()
            if "To: %s\n" % mail in text:  # (read with universal newlines)
                return text.split("code is ")[1][:6]
        time.sleep(0.02)
    sys.exit("no code mail for " + mail)
devices = []
for a in range(accounts):
    mail = "bench%d@example.org" % a
    device = hashlib.sha1(b"bench-device-%d" % a).hexdigest()
    assert post("/kvuser/kv-reg.php", [("mail", mail), ("accepts_privacy", "true"), ("cs", cs(mail + "true")), ("lang", "en")])["result"] == "ok"
    code = code_for(mail)
    otp = post("/kvuser/kv-otp.php", [("mail", mail), ("otp", code), ("device", device), ("model", "bench"), ("app", app),
                                       ("cs", cs(mail + code + device + app))])
    devices.append((mail, device, otp["passkey"]))
mail, device, passkey = devices[0]
login = urllib.parse.urlencode([("mail", mail), ("passkey", passkey), ("device", device), ("app", app),
                                ("cs", cs(mail + passkey + device + app))])
open(os.path.join(work, "login.body"), "w").write(login)
now = int(time.time())
for name, first, n in (("progress.bodies", now - 300000, count), ("progress.alone.bodies", now - 99999, count * 3 // 4)):
  with open(os.path.join(work, name), "w") as out:
    for i in range(n):
        mail, device, passkey = devices[i % len(devices)]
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
  sed 's/progress\.bodies/progress.alone.bodies/' "$work/progress.lua" >"$work/progress.alone.lua"
}

# start_nginx WORKERS HTTP_BLOCK: nginx with the given server and upstream blocks; no access log.
start_nginx() {
  mkdir -p "$work/nginx"
  cat >"$work/nginx/nginx.conf" <<NGX
worker_processes $1;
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
$2
}
NGX
  nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
  bench_pids+=("$!")
}

wait_for() {  # url
  for _ in $(seq 200); do curl -fs "$1" >/dev/null && return 0; sleep 0.05; done
  echo "nothing answers at $1"; return 1
}

# run NAME URL [LUA]: one wrk run; prints its figures and sets rps_NAME.
run() {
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

# What the servers answered (from their access logs): wrong answers must not pass for speed.
outcomes() { cat "$@" | grep -o 'outcome=[a-z-]*' | sort | uniq -c | tr '\n' ' '; }

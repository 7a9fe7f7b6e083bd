#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packages the raw web build for serving under /play/:
#   scripts/web-package.sh SRC DST
# SRC holds what the web build made: index.html, kelvora.js, kelvora.wasm, kelvora.data and any
# further files (a font fetched only when its language is chosen, ...). DST gets:
#   - every file but index.html under a content-hashed name (kelvora.0123456789abcdef.wasm), which
#     the server lets browsers keep for a year; index.html names the hashed script, and a small
#     name map in it lets the script find the others through Module.locateFile;
#   - .br and .gz copies of whatever compresses: brotli -q 11 (-q 9 for a lazy file beyond 8 MB,
#     where 11 takes minutes), zopfli up to 1 MB where its few per cent are worth its time,
#     gzip -9 beyond;
#   - manifest.webmanifest and icons drawn from the game's SVG icon, so a parent can add the game
#     to a tablet's home screen;
#   - sw.js, a service worker that keeps this version's files so the game starts offline after the
#     first visit (the files in LAZY, e.g. the CJK font, are kept the first time they are used).
# index.html, the manifest and sw.js are written last, each in one step, so a browser never gets
# an index whose files are not there yet; the files of the version before stay for pages still open.
# Environment: LAZY (space-separated SRC names not fetched at start; default: fonts and *.ttc),
# ICON (the SVG; default dist/game/io.kelvora.Kelvora.svg).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 SRC DST" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
src=$1 dst=$2
for f in index.html kelvora.js; do
  [ -f "$src/$f" ] || { echo "web-package: $src/$f is missing (run scripts/web-build.sh first)" >&2; exit 1; }
done
for tool in brotli rsvg-convert sha256sum gzip; do
  command -v "$tool" >/dev/null || { echo "web-package: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
export ICON=${ICON:-$here/dist/game/io.kelvora.Kelvora.svg}
exec python3 - "$src" "$dst" <<'PY'
import concurrent.futures, hashlib, json, os, re, shutil, subprocess, sys, tempfile

src, dst = sys.argv[1], sys.argv[2]
os.makedirs(dst, exist_ok=True)
icon_svg = os.environ["ICON"]
lazy_env = os.environ.get("LAZY")

# Kinds worth compressing; pictures and compressed fonts already are.
COMPRESS = {".js", ".wasm", ".data", ".html", ".webmanifest", ".json", ".svg", ".css", ".txt", ".ttf", ".otf", ".ttc"}
NETWORK_ONLY = ["/kvuser/", "/filetime.php", "/inhouseads/", "/ads/", "/analytics/", "/health"]


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:16]


def hashed_name(name, h):
    stem, dot, ext = name.rpartition(".")
    return f"{stem}.{h}.{ext}" if dot else f"{name}.{h}"


def write_atomic(path, data):
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".tmp-")
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


def compress(path, lazy=False):
    """Writes path.br and path.gz where they save at least a twentieth; removes stale ones."""
    size = os.path.getsize(path)
    quality = "9" if lazy and size > 8 << 20 else "11"
    for suffix, command in ((".br", ["brotli", "-q", quality, "-w", "24", "-c", path]),
                            (".gz", ["zopfli", "--gzip", "-c", path] if shutil.which("zopfli") and size <= 1 << 20
                             else ["gzip", "-9", "-n", "-c", path])):
        out = path + suffix
        if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(path):
            continue  # the same hashed name is the same bytes: made by an earlier run
        data = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout
        if len(data) < size * 0.95:
            write_atomic(out, data)
        elif os.path.exists(out):
            os.remove(out)


def copy_hashed(path, name):
    final = hashed_name(name, digest(path))
    target = os.path.join(dst, final)
    if not os.path.exists(target):
        os.makedirs(os.path.dirname(target), exist_ok=True)
        tmp = target + ".part"
        shutil.copyfile(path, tmp)
        os.chmod(tmp, 0o644)
        os.replace(tmp, target)
    return final


# 1. Every file of the build but the page, under its hashed name.
names = {}  # name in SRC -> name in DST
for folder, dirs, files in os.walk(src):
    dirs[:] = sorted(d for d in dirs if not d.startswith("."))
    for f in sorted(files):
        if f.startswith("."):
            continue
        rel = os.path.relpath(os.path.join(folder, f), src).replace(os.sep, "/")
        if rel == "index.html":
            continue
        names[rel] = copy_hashed(os.path.join(folder, f), rel)
lazy = set(lazy_env.split()) if lazy_env is not None else {
    n for n in names if n.startswith("fonts/") or n.endswith((".ttc", ".otf"))}

# 2. Icons from the game's SVG.
icons = []
with tempfile.TemporaryDirectory() as tmp:
    for size in (192, 512):
        png = os.path.join(tmp, f"icon-{size}.png")
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, icon_svg], check=True)
        icons.append((size, copy_hashed(png, f"icon-{size}.png")))

# 3. Compressed copies, in parallel.
with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
    jobs = [pool.submit(compress, os.path.join(dst, n), r in lazy) for r, n in names.items()
            if os.path.splitext(n)[1] in COMPRESS]
    for job in jobs:
        job.result()

with open(os.path.join(src, "index.html"), encoding="utf-8") as f:
    page = f.read()
# The page's own colour, when it names one, is the splash and the bar of the installed game.
page_colour = re.search(r'<meta\s+name=["\']theme-color["\']\s+content=["\'](#[0-9a-fA-F]{3,8})["\']', page)
colour = page_colour.group(1) if page_colour else "#7ec8f0"

# 4. The manifest.
manifest = {
    "name": "Kelvora",
    "short_name": "Kelvora",
    "description": "Shapes, colours and first numbers for children of three to seven",
    "start_url": "./",
    "scope": "./",
    "display": "fullscreen",
    "orientation": "landscape",
    "background_color": colour,
    "theme_color": colour,
    "icons": [{"src": n, "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"} for s, n in icons],
}
manifest_bytes = (json.dumps(manifest, indent=2) + "\n").encode()

# 5. The page: the hashed script, the name map, the manifest and the service worker.
for raw in sorted(names, key=len, reverse=True):
    if raw not in lazy:
        page = re.sub(r'(["\'/])' + re.escape(raw) + r'(["\'?#])', lambda m: m.group(1) + names[raw] + m.group(2), page)
icon192 = icons[0][1]
head = (f'<link rel="manifest" href="manifest.webmanifest">\n'
        f'<link rel="icon" type="image/png" href="{icon192}">\n'
        f'<link rel="apple-touch-icon" href="{icon192}">\n'
        + ("" if page_colour else f'<meta name="theme-color" content="{colour}">\n') +
        f'<meta name="mobile-web-app-capable" content="yes">\n')
files_map = json.dumps(names, sort_keys=True)
loader = f"""<script>
// The build's files under their content-hashed names, found by the game's loader.
var kelvoraFiles = {files_map};
var Module = window.Module || {{}};
(function () {{
  var locate = Module.locateFile;
  Module.locateFile = function (path, prefix) {{
    var name = kelvoraFiles[path] || path;
    return locate ? locate(name, prefix) : (prefix || '') + name;
  }};
}})();
if ('serviceWorker' in navigator) {{
  window.addEventListener('load', function () {{
    navigator.serviceWorker.register('sw.js').then(function () {{
      return navigator.serviceWorker.ready;
    }}).then(function () {{
      console.log('ServiceWorker: ready');
    }}).catch(function (e) {{
      console.log('ServiceWorker: not installed: ' + e);
    }});
  }});
}}
</script>
"""
if "</head>" in page:
    page = page.replace("</head>", head + "</head>", 1)
else:
    page = head + page
# Right before the tag that loads the game's script, after any Module the page sets up itself.
script_tag = re.search(r'<script[^>]*\bsrc=["\']' + re.escape(names["kelvora.js"]) + r'["\']', page)
at = script_tag.start() if script_tag else (page.rfind("</body>") if "</body>" in page else len(page))
page = page[:at] + loader + page[at:]
page_bytes = page.encode()

# 6. The service worker: this version's files kept at install, the lazy ones at first use.
precache = ["./"] + sorted(n for r, n in names.items() if r not in lazy) + [n for _, n in icons] + ["manifest.webmanifest"]
version = hashlib.sha256(page_bytes + manifest_bytes + "\n".join(precache).encode()).hexdigest()[:16]
sw = f"""// Keeps the game's files of one version so it starts without a network after the first visit.
// Account, ads and analytics requests always go to the network, as they do on the desktop.
'use strict';
const VERSION = 'kelvora-{version}';
const PRECACHE = {json.dumps(precache, indent=2)};
const NETWORK_ONLY = {json.dumps(NETWORK_ONLY)};
const SCOPE = new URL('./', self.location).pathname;

self.addEventListener('install', (event) => {{
  // All or nothing: a version with a file missing never takes over.
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(PRECACHE)));
}});

self.addEventListener('activate', (event) => {{
  // The new version takes over only once no page of the old one is open, so the old caches can go.
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kelvora-') && k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
}});

self.addEventListener('fetch', (event) => {{
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (NETWORK_ONLY.some((p) => url.pathname.startsWith(p))) return;
  if (!url.pathname.startsWith(SCOPE)) return;
  if (request.mode === 'navigate') {{
    // The page with any run flags in its query is this version's page.
    event.respondWith(caches.open(VERSION).then((cache) =>
      cache.match('./', {{ ignoreVary: true }}).then((hit) => hit || fetch(request))));
    return;
  }}
  event.respondWith(caches.open(VERSION).then((cache) =>
    cache.match(request, {{ ignoreSearch: true, ignoreVary: true }}).then((hit) => hit || fetch(request).then((response) => {{
      if (response.ok && response.status === 200) cache.put(request, response.clone());
      return response;
    }}))));
}});
"""

# 7. Last, each in one step: the files that name the others.
write_atomic(os.path.join(dst, "manifest.webmanifest"), manifest_bytes)
write_atomic(os.path.join(dst, "sw.js"), sw.encode())
write_atomic(os.path.join(dst, "index.html"), page_bytes)
for small in ("index.html", "manifest.webmanifest", "sw.js"):
    compress(os.path.join(dst, small))

# 8. Files of the version before the last go; this one's and the last one's stay.
current = set(names.values()) | {n for _, n in icons}
listing, previous_listing = os.path.join(dst, ".files"), os.path.join(dst, ".files-previous")
def read_list(path):
    return set(open(path).read().split()) if os.path.exists(path) else set()
previous, older = read_list(listing), read_list(previous_listing)
for name in older - current - previous:
    for suffix in ("", ".br", ".gz"):
        try:
            os.remove(os.path.join(dst, name + suffix))
        except FileNotFoundError:
            pass
write_atomic(previous_listing, "\n".join(sorted(previous)).encode())
write_atomic(listing, "\n".join(sorted(current)).encode())

total = sum(os.path.getsize(os.path.join(dst, n)) for n in precache if n != "./")
best = 0
for n in precache:
    p = os.path.join(dst, "index.html" if n == "./" else n)
    sizes = [os.path.getsize(p)] + [os.path.getsize(p + s) for s in (".br", ".gz") if os.path.exists(p + s)]
    best += min(sizes)
print(f"web-package: {dst}: version {version}, {len(precache)} files kept offline, "
      f"{total / 1e6:.1f} MB ({best / 1e6:.1f} MB as sent compressed)")
PY

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web packaging and serving chain on a small stand-in for the web build, in headless Chromium:
scripts/web-package.sh makes the served folder, a real kelvora-server serves it under /play/, the
page starts, takes a touch and a click, draws a frame at 4:3 and at 20:9, installs its service
worker, and after the server is stopped starts again from the service worker while account
requests still go to the network. Then two more packagings: the version before stays, older ones go.

    tests/web/fixture_test.py --server build/asan/server/kelvora-server [--keep DIR]

Exit status 0 passed, 1 failed, 77 skipped (Chromium cannot start here).
"""

import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, BrowserError, CannotStart, Server, frame_is_drawn  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def wasm_module(padding):
    """A module exporting answer() = 42, with a custom section of padding to make it worth compressing."""
    def section(kind, body):
        return bytes([kind]) + leb(len(body)) + body

    def leb(n):
        out = bytearray()
        while True:
            b = n & 0x7F
            n >>= 7
            out.append(b | (0x80 if n else 0))
            if not n:
                return bytes(out)

    types = section(1, bytes([1, 0x60, 0, 1, 0x7F]))
    funcs = section(3, bytes([1, 0]))
    exports = section(7, bytes([1, 6]) + b"answer" + bytes([0, 0]))
    code = section(10, bytes([1, 4, 0, 0x41, 42, 0x0B]))
    custom = section(0, bytes([3]) + b"pad" + padding)
    return b"\0asm" + struct.pack("<I", 1) + types + funcs + exports + code + custom


def make_build(folder, build):
    """The stand-in web build: the loader and page from the fixture, a module, data and a lazy font."""
    os.makedirs(os.path.join(folder, "fonts"), exist_ok=True)
    shutil.copy(os.path.join(HERE, "fixture", "index.html"), folder)
    with open(os.path.join(HERE, "fixture", "kelvora.js")) as f:
        script = f.read().replace("var BUILD = 1;", f"var BUILD = {build};")
    with open(os.path.join(folder, "kelvora.js"), "w") as f:
        f.write(script)
    with open(os.path.join(folder, "kelvora.wasm"), "wb") as f:
        f.write(wasm_module(b"kelvora " * 4000))
    with open(os.path.join(folder, "kelvora.data"), "wb") as f:
        f.write(bytes(range(256)) * 400)
    with open(os.path.join(folder, "fonts", "cjk.ttc"), "wb") as f:
        f.write(("字体 " * 20000).encode())


def package(src, dst):
    result = subprocess.run(["bash", os.path.join(ROOT, "scripts", "web-package.sh"), src, dst],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(result.stdout, end="")
    if result.returncode != 0:
        raise SystemExit(f"web-package.sh failed ({result.returncode})")


def get(url, headers=None):
    try:
        with urllib.request.urlopen(urllib.request.Request(url, headers=headers or {}), timeout=10) as r:
            return r.status, dict((k.lower(), v) for k, v in r.headers.items()), r.read()
    except urllib.error.HTTPError as e:
        return e.code, dict((k.lower(), v) for k, v in e.headers.items()), e.read()


def check_package(dst):
    files = sorted(os.listdir(dst))
    hashed = {re.sub(r"\.[0-9a-f]{16}\.", ".", f): f for f in files if re.search(r"\.[0-9a-f]{16}\.[a-z]+$", f)}
    check(all(k in hashed for k in ("kelvora.js", "kelvora.wasm", "kelvora.data", "icon-192.png", "icon-512.png")),
          f"every file of the build and the icons under a hashed name: {sorted(hashed)}")
    for name in ("kelvora.wasm", "kelvora.data", "kelvora.js"):
        f = os.path.join(dst, hashed.get(name, name))
        check(os.path.exists(f + ".br") and os.path.exists(f + ".gz"), f"{name} has .br and .gz copies")
    check(not any(f.startswith("icon") and f.endswith((".br", ".gz")) for f in files),
          "pictures are not compressed again")
    with open(os.path.join(dst, "index.html")) as f:
        page = f.read()
    check(f'src="{hashed.get("kelvora.js")}"' in page and 'src="kelvora.js"' not in page,
          "the page loads the hashed script")
    names = json.loads(re.search(r"var kelvoraFiles = (\{.*?\});", page).group(1))
    check(names.get("kelvora.wasm") == hashed.get("kelvora.wasm") and names.get("kelvora.data") == hashed.get("kelvora.data"),
          "the page's name map leads to the hashed module and data")
    check(page.index("kelvoraFiles") > page.index("var Module = { canvas"), "the map comes after the page's own Module")
    with open(os.path.join(dst, "manifest.webmanifest")) as f:
        manifest = json.load(f)
    check(manifest["start_url"] == "./" and manifest["display"] == "fullscreen" and
          all(os.path.exists(os.path.join(dst, i["src"])) for i in manifest["icons"]) and
          {i["sizes"] for i in manifest["icons"]} == {"192x192", "512x512"},
          "the manifest starts the game full-screen and its icons exist")
    with open(os.path.join(dst, "sw.js")) as f:
        sw = f.read()
    precache = json.loads(re.search(r"const PRECACHE = (\[.*?\]);", sw, re.S).group(1))
    check(all(hashed[k] in precache for k in ("kelvora.js", "kelvora.wasm", "kelvora.data")) and "./" in precache,
          "the service worker keeps the page, script, module and data")
    check(not any("cjk" in p for p in precache), "the CJK font is not kept before it is used")
    return hashed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--keep", help="write screenshots and logs here")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="kelvora-web-fixture-")
    out = args.keep or work
    os.makedirs(out, exist_ok=True)
    try:
        src, dst = os.path.join(work, "raw"), os.path.join(work, "web")
        make_build(src, 1)
        package(src, dst)
        first = check_package(dst)

        server = Server(args.server, os.path.join(work, "data"), dst)
        try:
            status, headers, body = get(server.url("/play/" + first["kelvora.wasm"]), {"Accept-Encoding": "br"})
            check(status == 200 and headers.get("content-encoding") == "br" and
                  headers.get("cache-control") == "public, max-age=31536000, immutable" and
                  headers.get("content-type") == "application/wasm",
                  f"the packaged module comes as brotli, cached for a year: {status} {headers}")
            status, headers, _ = get(server.url("/play/"))
            check(status == 200 and headers.get("cache-control") == "no-cache", "the page is revalidated")

            try:
                browser = Browser(os.path.join(out, "chromium.log"))
            except CannotStart as e:
                print(f"SKIP: {e}")
                return 77
            with browser:
                browser.open_page(1280, 720)
                browser.navigate(server.url("/play/?lang=de"))
                ready = json.loads(browser.wait_console(lambda t: t.startswith("fixture: ready") or
                                                        t.startswith("fixture: failed"), 60)
                                   .split(" ", 2)[2])
                check(ready == {"answer": 42, "data": 102400, "build": 1, "query": "?lang=de"},
                      f"the page starts the module and reads the data through the name map: {ready}")
                browser.wait_console(lambda t: t.startswith("ServiceWorker:"), 60)
                check("ServiceWorker: ready" in browser.console, f"the service worker is installed: {browser.console}")
                check(browser.wait_for("navigator.serviceWorker.controller !== null", 30),
                      "the page is in the service worker's hands")

                browser.touch(100, 120)
                check(browser.wait_console(lambda t: t.startswith("fixture: touch"), 10) == "fixture: touch 100 120",
                      "a touch reaches the page where it was made")
                check(browser.wait_console(lambda t: t.startswith("fixture: font"), 10) == "fixture: font 140000",
                      "the font comes when it is first wanted")
                browser.click(300, 200)
                check(browser.wait_console(lambda t: t.startswith("fixture: mouse 300"), 10) == "fixture: mouse 300 200",
                      "a click reaches the page where it was made")
                for w, h in ((1024, 768), (2400, 1080)):
                    browser.set_viewport(w, h)
                    browser.wait_for(f"innerWidth === {w} && innerHeight === {h}", 5)
                    browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))", True)
                    browser.screenshot(os.path.join(out, f"fixture-{w}x{h}.png"))
                    ok, colours, share = frame_is_drawn(browser, w, h)
                    check(ok, f"the frame at {w}x{h} is drawn ({colours} colours, the commonest on {share:.0%})")
                browser.set_viewport(1280, 720)
                blank = frame_is_drawn  # the check itself must see a blank page as blank
                browser.evaluate("document.body.style.visibility = 'hidden'")
                check(not blank(browser, 1280, 720)[0], "a blank page is seen as blank")
                browser.evaluate("document.body.style.visibility = ''")

                cached = browser.evaluate("""caches.keys().then(keys => Promise.all(keys.map(k =>
                    caches.open(k).then(c => c.keys()).then(rs => [k, rs.map(r => new URL(r.url).pathname)]))))""", True)
                check(len(cached) == 1 and any("cjk" in p for p in cached[0][1]),
                      f"one version cached, the font in it after its first use: {[c[0] for c in cached]}")
                check(browser.evaluate("fetch('/filetime.php').then(r => r.status)", True) == 200,
                      "the server's clock answers while online")

                server.stop()
                browser.reload()
                ready = browser.wait_console(lambda t: t.startswith("fixture: ready") or t.startswith("fixture: failed"), 60)
                check(ready.startswith("fixture: ready"), f"with the server stopped the game starts from the service worker: {ready}")
                browser.touch(50, 60)
                check(browser.wait_console(lambda t: t.startswith("fixture: font"), 10) == "fixture: font 140000",
                      "the font, once used, is there offline")
                answer = browser.evaluate("""Promise.all(['/filetime.php', '/kvuser/kv-login.php', '/inhouseads/pebblo/inhouseads.php',
                    '/analytics/batch.php'].map(p => fetch(p).then(r => 'answered ' + r.status, e => 'network error')))""", True)
                check(answer == ["network error"] * 4,
                      f"account, ads and analytics requests are never answered from the cache: {answer}")
                missing = browser.evaluate("fetch('nothing-here.js').then(r => r.status, e => 'network error')", True)
                check(missing == "network error", "a file the version does not have is not made up offline")

                # A new build while the page is open: the open version keeps its files.
                make_build(src, 2)
                package(src, dst)
                second = check_package(dst)
                check(second["kelvora.js"] != first["kelvora.js"] and
                      os.path.exists(os.path.join(dst, first["kelvora.js"])),
                      "a new build gets a new script name and the old one stays for open pages")
                server.start()
                browser.reload()
                ready = json.loads(browser.wait_console(lambda t: t.startswith("fixture: ready"), 60).split(" ", 2)[2])
                check(ready["build"] == 1, "the open version goes on whole until its pages close")
                waiting = browser.wait_for("navigator.serviceWorker.getRegistration().then(r => r && r.waiting ? 'waiting' : '')",
                                           20, await_promise=True)
                check(waiting == "waiting", "the new version is fetched whole and waits its turn")
        finally:
            server.stop()

        make_build(src, 3)
        package(src, dst)
        check(not os.path.exists(os.path.join(dst, first["kelvora.js"])) and
              not os.path.exists(os.path.join(dst, first["kelvora.js"] + ".br")) and
              os.path.exists(os.path.join(dst, second["kelvora.js"])),
              "the version before the last goes, the last one stays")
    except BrowserError as e:
        check(False, f"browser: {e}")
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium driven over its DevTools protocol on a pipe (no websocket needed).

Chromium reads JSON commands, each ended by a NUL byte, on its file descriptor 3 and writes
replies and events the same way on 4. One page is attached in flat mode, so every command names
its session. The standard library only.
"""

import base64
import http.client
import http.server
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time
import zlib


class BrowserError(Exception):
    pass


class CannotStart(BrowserError):
    """Chromium is not installed or does not start here: the caller skips with this reason."""


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    def __init__(self, log_path=None, timeout=30, sound_needs_gesture=False):
        """sound_needs_gesture: the browser's own rule (sound only after a touch, click or key)
        instead of sound allowed from the start."""
        binary = find_chromium()
        if not binary:
            raise CannotStart("no chromium on PATH (apt-get install chromium)")
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="kelvora-chromium-")
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-extensions", "--disable-default-apps", "--mute-audio", "--disable-dev-shm-usage",
                 f"--user-data-dir={self.profile}", "--remote-debugging-pipe", "about:blank"]
        if not sound_needs_gesture:
            flags.insert(0, "--autoplay-policy=no-user-gesture-required")
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # the sandbox refuses to run as root
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        # Out of the way of 3 and 4 before the child puts them there.
        import fcntl
        hi = [fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in (to_browser_r, from_browser_w)]
        for fd in (to_browser_r, from_browser_w):
            os.close(fd)

        def child():
            os.dup2(hi[0], 3)
            os.dup2(hi[1], 4)

        self.log = open(log_path or os.devnull, "wb")
        try:
            self.process = subprocess.Popen([binary] + flags, stdin=subprocess.DEVNULL, stdout=self.log,
                                            stderr=subprocess.STDOUT, preexec_fn=child, close_fds=False,
                                            start_new_session=True)
        except OSError as e:
            raise CannotStart(f"{binary} does not start: {e}")
        for fd in hi:
            os.close(fd)
        self.out = to_browser_w
        self.inp = from_browser_r
        self.next_id = 0
        self.lock = threading.Lock()
        self.cond = threading.Condition(self.lock)
        self.replies = {}
        self.events = []
        self.closed = False
        self.session = None
        self.console = []
        self.received = 0  # bytes over the network since the last navigation, as sent (compressed)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        try:
            self.send("Browser.getVersion", timeout=20)
        except BrowserError as e:
            self.close()
            raise CannotStart(f"{binary} does not answer on its pipe: {e}")

    # -- the pipe ---------------------------------------------------------------------------
    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.inp, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self.cond:
                    self.closed = True
                    self.cond.notify_all()
                return
            pending += chunk
            while b"\0" in pending:
                raw, pending = pending.split(b"\0", 1)
                message = json.loads(raw)
                with self.cond:
                    if "id" in message:
                        self.replies[message["id"]] = message
                    else:
                        self.events.append(message)
                    self.cond.notify_all()

    def send(self, method, params=None, session=True, timeout=None):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session and self.session_id():
            message["sessionId"] = self.session_id()
        data = json.dumps(message).encode() + b"\0"
        try:
            while data:
                data = data[os.write(self.out, data):]
        except OSError as e:
            raise BrowserError(f"{method}: the browser has gone ({e})")
        deadline = time.monotonic() + (timeout or self.timeout)
        with self.cond:
            while ident not in self.replies:
                left = deadline - time.monotonic()
                if self.closed or left <= 0:
                    raise BrowserError(f"{method}: no reply" + (" (browser gone)" if self.closed else ""))
                self.cond.wait(left)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def session_id(self):
        return getattr(self, "session", None)

    def wait_event(self, predicate, timeout=None, what="event"):
        """The first event (from now on, or still unseen) for which predicate(event) holds."""
        deadline = time.monotonic() + (timeout or self.timeout)
        with self.cond:
            while True:
                for i, e in enumerate(self.events):
                    self._take(e)
                    if predicate(e):
                        del self.events[: i + 1]
                        return e
                self.events.clear()
                left = deadline - time.monotonic()
                if self.closed or left <= 0:
                    raise BrowserError(f"timed out waiting for {what}")
                self.cond.wait(left)

    # -- the page -----------------------------------------------------------------------------
    def open_page(self, width=1280, height=720):
        """Attaches to the first page; console and page events flow from here."""
        targets = self.send("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.send("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.console = []
        for domain in ("Page", "Runtime", "Network"):
            self.send(domain + ".enable")
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.set_viewport(width, height)

    def set_language(self, language):
        """The language the page reads from navigator.languages (and the requests announce)."""
        version = self.send("Browser.getVersion", session=False)
        self.send("Network.setUserAgentOverride", {"userAgent": version["userAgent"], "acceptLanguage": language})

    def set_viewport(self, width, height):
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def _take(self, event):
        """Keeps what an event tells for later: a console line, the bytes a response took."""
        text = self._console_text(event)
        if text is not None:
            self.console.append(text)
        if event.get("method") == "Network.loadingFinished" and event.get("sessionId") == self.session:
            self.received += int(event["params"].get("encodedDataLength", 0))

    def _console_text(self, event):
        if event.get("method") == "Runtime.consoleAPICalled" and event.get("sessionId") == self.session:
            return " ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"])
        if event.get("method") == "Runtime.exceptionThrown" and event.get("sessionId") == self.session:
            # An exception nobody caught (a trap in the frame callback stops the game's frames).
            details = event["params"]["exceptionDetails"]
            return f"[uncaught] {details.get('text', '')} {details.get('exception', {}).get('description', '')}"
        return None

    def navigate(self, url, timeout=None):
        self.events_cut()
        self.console = []
        self.received = 0
        self.send("Page.navigate", {"url": url})
        self.wait_event(lambda e: e.get("method") == "Page.loadEventFired", timeout, f"the load of {url}")

    def reload(self, timeout=None, ignore_cache=False):
        self.events_cut()
        self.console = []
        self.received = 0
        self.send("Page.reload", {"ignoreCache": ignore_cache})
        self.wait_event(lambda e: e.get("method") == "Page.loadEventFired", timeout, "the reload")

    def events_cut(self):
        """Forgets the events so far (console lines kept)."""
        with self.cond:
            for e in self.events:
                self._take(e)
            self.events.clear()

    def wait_console(self, predicate, timeout=None, what="a console line"):
        """The first console line since the last navigation (seen already, or to come) that matches."""
        self.events_cut()
        for line in self.console:
            if predicate(line):
                return line
        event = self.wait_event(lambda e: (t := self._console_text(e)) is not None and predicate(t), timeout, what)
        return self._console_text(event)

    def evaluate(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')} "
                               f"{result['exceptionDetails'].get('exception', {}).get('description', '')}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=None, poll=0.1, await_promise=False):
        """Waits until the expression (or the promise it gives) is truthy in the page; its value."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            try:
                value = self.evaluate(expression, await_promise)
            except BrowserError:
                value = None  # between two pages
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError(f"timed out waiting for {expression}")
            time.sleep(poll)

    def touch(self, x, y, hold=0.05):
        """One finger down and up at (x, y) in CSS pixels."""
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
        time.sleep(hold)
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x, y):
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def screenshot(self, path=None):
        """The page as PNG bytes (also written to path); and a small copy's pixels for checks."""
        png = base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"})["data"])
        if path:
            with open(path, "wb") as f:
                f.write(png)
        return png

    def close(self):
        try:
            if self.process.poll() is None:
                try:
                    self.send("Browser.close", session=False, timeout=5)
                except BrowserError:
                    pass
                try:
                    self.process.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(self.process.pid, signal.SIGKILL)
                    self.process.wait()
        finally:
            for fd in (self.out, self.inp):
                try:
                    os.close(fd)
                except OSError:
                    pass
            self.log.close()
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# -- pictures ------------------------------------------------------------------------------------
def png_pixels(png):
    """(width, height, rows of RGBA tuples) of an 8-bit RGB or RGBA PNG."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, width = 8, b"", 0
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"PNG of depth {depth}, colour type {colour}")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def frame_is_drawn(browser, width, height, min_colours=8, max_share=0.97):
    """Whether the page shows a real frame: a copy at a tenth of the size has at least min_colours
    colours and no colour covers more than max_share of it. Returns (ok, colours, share)."""
    shot = browser.send("Page.captureScreenshot", {
        "format": "png", "clip": {"x": 0, "y": 0, "width": width, "height": height, "scale": 0.1}})
    w, h, rows = png_pixels(base64.b64decode(shot["data"]))
    counts = {}
    for row in rows:
        for px in row:
            counts[px] = counts.get(px, 0) + 1
    share = max(counts.values()) / (w * h)
    return len(counts) >= min_colours and share <= max_share, len(counts), share


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Server:
    """A real kelvora-server on a free port, serving web_root; stopped with SIGTERM."""

    def __init__(self, binary, data_dir, web_root, env=None):
        os.makedirs(data_dir, exist_ok=True)
        self.log_path = os.path.join(data_dir, "server.log")
        environment = dict(os.environ, KELVORA_SERVER_DEVELOPMENT="true", KELVORA_SERVER_WEB_ROOT=web_root)
        environment.update(env or {})
        self.binary, self.data_dir, self.environment = binary, data_dir, environment
        self.port = free_port()
        self.start()

    def start(self):
        self.log = open(self.log_path, "ab")
        self.process = subprocess.Popen([self.binary, "--data", self.data_dir, "--port", str(self.port)],
                                        env=self.environment, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise BrowserError(f"kelvora-server ended at start: {open(self.log_path).read()}")
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                return
            except OSError:
                time.sleep(0.05)
        raise BrowserError("kelvora-server does not listen")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def url(self, path="/play/"):
        return f"http://127.0.0.1:{self.port}{path}"


class StallingProxy:
    """Passes requests to a server on `port`, except those whose path starts with `stall`: they are
    read and never answered, as a server that has hung would do. Serves on its own free port."""

    def __init__(self, port, stall):
        self.released = threading.Event()
        self.stalled = []
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def forward(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else None
                if self.path.startswith(stall):
                    proxy.stalled.append(self.path)
                    proxy.released.wait()
                    self.close_connection = True
                    return
                upstream = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
                headers = {k: v for k, v in self.headers.items() if k.lower() not in ("connection", "keep-alive")}
                upstream.request(self.command, self.path, body=body, headers=headers)
                reply = upstream.getresponse()
                data = reply.read()
                self.send_response(reply.status, reply.reason)
                for k, v in reply.getheaders():
                    if k.lower() not in ("connection", "keep-alive", "transfer-encoding", "content-length"):
                        self.send_header(k, v)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                if self.command != "HEAD":
                    self.wfile.write(data)
                upstream.close()

            do_GET = do_POST = do_HEAD = forward

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path="/play/"):
        return f"http://127.0.0.1:{self.port}{path}"

    def close(self):
        self.released.set()
        self.server.shutdown()
        self.server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

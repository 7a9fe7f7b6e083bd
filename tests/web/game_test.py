#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build of the game in headless Chromium, served by a real kelvora-server under /play/:
the whole-game bot signs in against the same server and plays, its JSON line read from the
console; a reload keeps the saved stars; a level played by its bot; the title takes a touch; the
frames at 4:3 and 20:9 are drawn; and the game starts again with the server stopped.

    tests/web/game_test.py --server build/release/server/kelvora-server --web build/web [--keep DIR]

The run flags go in the page's query as the program takes them on its command line
(?autoplay&frames=600 is --autoplay --frames 600). The account bot reads its code from the
program's file system: the codes the server writes to its outbox are copied there (FS) as they
come. Exit status 0 passed, 1 failed, 77 skipped (Chromium cannot start here).
"""

import argparse
import json
import os
import shutil
import sys
import tempfile
import threading
import time
import urllib.parse

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, BrowserError, CannotStart, Server, StallingProxy, frame_is_drawn  # noqa: E402
import checks  # noqa: E402

failures = []
OUTBOX_IN_PAGE = "/outbox"
ADDRESS = "abuela@familia.example"


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def game_url(server, **flags):
    """The page with run flags: frames=600 is --frames 600, autoplay=True is --autoplay."""
    parts = []
    for name, value in flags.items():
        name = name.replace("_", "-")
        parts.append(urllib.parse.quote(name) if value is True else f"{urllib.parse.quote(name)}={urllib.parse.quote(str(value))}")
    return server.url("/play/" + ("?" + "&".join(parts) if parts else ""))


def json_line(text, key):
    """A bot's result: a console line that is one JSON object with its frame count and `key`."""
    try:
        value = json.loads(text)
    except ValueError:
        return None
    return value if isinstance(value, dict) and "frames" in value and key in value else None


class OutboxMirror:
    """Copies the server's code mails into the page's file system while a run goes on."""

    def __init__(self, browser, outbox):
        self.browser, self.outbox, self.copied = browser, outbox, set()
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)

    def run(self):
        while not self.stop.wait(0.3):
            try:
                names = sorted(os.listdir(self.outbox))
            except OSError:
                continue
            for name in names:
                if name in self.copied or name.startswith("."):
                    continue
                with open(os.path.join(self.outbox, name), "rb") as f:
                    data = list(f.read())
                try:
                    self.browser.evaluate(
                        f"(FS.mkdirTree({json.dumps(OUTBOX_IN_PAGE)}), "
                        f"FS.writeFile({json.dumps(OUTBOX_IN_PAGE + '/' + name)}, new Uint8Array({json.dumps(data)})), true)")
                    self.copied.add(name)
                except BrowserError:
                    pass  # the program's file system is not up yet

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()


def run_bot(browser, url, timeout, key="scenes"):
    browser.navigate(url, timeout=60)
    line = browser.wait_console(lambda t: json_line(t, key) is not None, timeout, f"the bot's JSON line of {url}")
    return json_line(line, key)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--web", required=True, help="the packaged web game (scripts/web-package.sh)")
    parser.add_argument("--keep", help="write screenshots, the console and logs here")
    parser.add_argument("--desktop", help="what the desktop makes of the data (web-desktop-reference), to compare with")
    parser.add_argument("--frames", type=int, default=7000, help="frames of the whole-game run (the browser runs them at real speed: 3000 end before a level)")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="kelvora-web-game-")
    out = args.keep or work
    os.makedirs(out, exist_ok=True)
    data = os.path.join(work, "server")
    server = Server(args.server, data, os.path.abspath(args.web))
    pages = []  # (console file, browser): what each page said is kept when a check cannot go on
    try:
        try:
            browser = Browser(os.path.join(out, "chromium.log"), timeout=60)
        except CannotStart as e:
            print(f"SKIP: {e}")
            return 77
        pages.append(("console.txt", browser))
        with browser:
            browser.open_page(1280, 720)
            # 1. The whole game from a fresh device, signing in on the way.
            started = time.monotonic()
            with OutboxMirror(browser, os.path.join(data, "outbox")):
                browser.navigate(game_url(server, autoplay=True, frames=args.frames,
                                          autoplay_account=ADDRESS, outbox=OUTBOX_IN_PAGE), timeout=60)
                # Figures for the record (not checked here: times belong to benchmarks).
                first = browser.wait_for("window.kelvoraFirstFrame", 60)
                browser.events_cut()
                print(f"     first visit: first picture {first:.0f} ms after navigation, "
                      f"{browser.received / 1e6:.2f} MB over the network before it", flush=True)
                line = browser.wait_console(lambda t: json_line(t, "scenes") is not None, args.frames / 5 + 120,
                                            "the whole-game bot's JSON line")
                whole = json_line(line, "scenes")
            print(f"     whole-game run: {json.dumps(whole)} in {time.monotonic() - started:.0f} s")
            check("Menu" in whole.get("scenes", []) and "Gameplay" in whole.get("scenes", []),
                  f"the whole-game bot goes from the menu into a level: {whole.get('scenes')}")
            check(whole.get("account") == "linked", f"the bot signs in against the same server: {whole.get('account')}")
            stars = whole.get("stars")
            check(isinstance(stars, int) and stars > 0, f"the run wins stars: {stars}")

            # 2. A reload keeps them.
            again = run_bot(browser, game_url(server, autoplay=True, frames=300), 120)
            check(again.get("stars") == stars, f"after a reload the saved stars are there: {again.get('stars')} of {stars}")

            # 3. A level played by its bot.
            level = run_bot(browser, game_url(server, scene="Gameplay", level="1-1", mode="F", autoplay=True), 240, "level")
            # The bot's catches are random: it reaches the end marker, with or without the objective
            # (a run the game turns into a mini-game ends "completed", maybe with no points).
            result = level.get("result")
            check(level.get("level") == "1-1" and (result == "completed" or (result == "ended" and level.get("points", 0) > 0)),
                  f"a level is played to its end: {json.dumps(level)}")

            # 4. The title takes a touch (the film was seen in the first run, so the title comes).
            browser.navigate(game_url(server), timeout=60)
            first = browser.wait_for("window.kelvoraFirstFrame", 60)
            print(f"     a later visit: first picture {first:.0f} ms after navigation", flush=True)
            # The title's play button answers once the logo has gone: a child taps until it does.
            moved = None
            deadline = time.monotonic() + 60
            while moved is None and time.monotonic() < deadline:
                browser.touch(0.52 * 1280, 0.62 * 720)
                try:
                    moved = browser.wait_console(lambda t: "entrada play-titulo" in t, 1.5, "the play button")
                except BrowserError:
                    pass
            check(moved is not None, f"a touch on the title's play button reaches the menu: {moved}")
            time.sleep(3)
            browser.screenshot(os.path.join(out, "forest-1280x720.png"))
            for w, h in ((1024, 768), (2400, 1080)):
                browser.set_viewport(w, h)
                time.sleep(1.5)
                browser.screenshot(os.path.join(out, f"forest-{w}x{h}.png"))
                ok, colours, share = frame_is_drawn(browser, w, h)
                check(ok, f"the forest at {w}x{h} is drawn ({colours} colours, the commonest on {share:.0%})")
            browser.set_viewport(1280, 720)

            # 5. The pictures as the browser draws them and the sounds as it decodes them, against
            # the desktop's.
            if args.desktop:
                checks.compare_pictures(browser, os.path.join(args.desktop, "pictures"), check,
                                        os.path.join(out, "pictures"))
                checks.compare_sound_lengths(browser, os.path.join(args.desktop, "sounds.txt"), check)

            # 6. With the server gone the game still starts, from the service worker.
            server.stop()
            browser.reload(timeout=60)
            check(bool(browser.wait_for("window.kelvoraFirstFrame", 60)),
                  "with the server stopped the game starts again from the service worker")
            browser.events_cut()
            with open(os.path.join(out, "console.txt"), "w") as f:
                f.write("\n".join(browser.console))
        server.start()

        # 7. A tablet in Japanese whose browser plays sound only after a gesture, as browsers do:
        # sound waits for the first touch; the language panel draws CJK text; a request the
        # server never answers fails as on the desktop.
        with Browser(os.path.join(out, "chromium-ja.log"), timeout=60, sound_needs_gesture=True) as tablet:
            pages.append(("console-ja.txt", tablet))
            tablet.open_page(1280, 720)
            tablet.set_language("ja")
            run_bot(tablet, game_url(server, autoplay=True, frames=640), 120)  # past the film and the age
            checks.sound_waits_for_a_touch(tablet, game_url(server), check)
            checks.cjk_on_the_language_panel(tablet, game_url(server), os.path.join(out, "languages-ja-1280x720.png"), check)
            with StallingProxy(server.port, "/ads/") as proxy:
                checks.stalled_request_fails_as_on_the_desktop(tablet, proxy, proxy.url("/play/?scene=Menu"), check)
            with open(os.path.join(out, "console-ja.txt"), "w") as f:
                f.write("\n".join(tablet.console))
    except BrowserError as e:
        check(False, f"browser: {e}")
        for name, page in pages:
            with open(os.path.join(out, name), "w") as f:
                f.write("\n".join(page.console))
    finally:
        server.stop()
        if args.keep:
            shutil.copy(server.log_path, os.path.join(out, "server.log"))
        else:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

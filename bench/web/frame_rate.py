#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web game's speed in headless Chromium, after scripts/web-build.sh: the first picture's time
from navigation and the bytes sent before it, and a level's frame rate (frames the page draws per
second while the level's bot plays) after the start-up picture's, with the renderer the game chooses, with the software
renderer asked for, and with WebGL kept (the page told that its WebGL runs on a graphics chip).

    bench/web/frame_rate.py --server build/asan/server/kelvora-server --web build/web [--level 2-3] [--runs 3]

Figures only; nothing is judged. Exit status 77 when Chromium cannot start.
"""

import argparse
import os
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser, CannotStart, Server  # noqa: E402

# Makes WebGL name a graphics chip, as on a tablet, so that the game keeps drawing with it.
AS_IF_A_GRAPHICS_CHIP = """
(function () {
  for (const kind of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
    if (!kind) continue;
    const original = kind.prototype.getParameter;
    kind.prototype.getParameter = function (name) {
      const value = original.call(this, name);
      return name === 0x9246 ? 'Bench GPU' : value;  // UNMASKED_RENDERER_WEBGL
    };
  }
})();
"""

RATE = """new Promise(function (done) {
  var n = 0, t0 = performance.now();
  function frame(t) { n++; if (t - t0 < %d) requestAnimationFrame(frame); else done(n * 1000 / (t - t0)); }
  requestAnimationFrame(frame);
})"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--web", required=True)
    parser.add_argument("--level", default="2-3")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=5)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="kelvora-web-bench-")
    server = Server(args.server, os.path.join(work, "server"), os.path.abspath(args.web))
    try:
        for name, query, patch in (("chosen by the game", "", False), ("software asked for", "&renderer=software", False),
                                   ("WebGL kept", "", True)):
            try:
                browser = Browser(os.path.join(work, "chromium.log"), timeout=60)
            except CannotStart as e:
                print(f"SKIP: {e}")
                return 77
            with browser:
                browser.open_page(1280, 720)
                if patch:
                    browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": AS_IF_A_GRAPHICS_CHIP})
                firsts, sent, rates, renderer = [], [], [], "?"
                for run in range(args.runs):
                    browser.navigate(server.url(f"/play/?{query[1:]}"), 60)
                    firsts.append(browser.wait_for("window.kelvoraFirstFrame", 60))
                    browser.events_cut()
                    sent.append(browser.received)
                    browser.navigate(server.url(f"/play/?scene=Gameplay&level={args.level}&autoplay{query}"), 60)
                    browser.wait_for("window.kelvoraFirstFrame", 60)
                    time.sleep(3)  # the level's start
                    rates.append(browser.evaluate(RATE % (args.seconds * 1000), await_promise=True))
                    browser.events_cut()
                    renderer = next((line.split("Display: ", 1)[1] for line in browser.console
                                     if "Display: drawing with" in line), renderer)
                print(f"{name}: level {args.level} at {min(rates):.1f}-{max(rates):.1f} frames/s; the game's first picture "
                      f"{min(firsts):.0f}-{max(firsts):.0f} ms after navigation (first visit {firsts[0]:.0f} ms, "
                      f"{sent[0] / 1e6:.2f} MB sent before it); {renderer}", flush=True)
    finally:
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())

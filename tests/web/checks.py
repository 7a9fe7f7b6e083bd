# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks of the web game in a page that runs it (see game_test.py): its pictures against the
desktop's, sound waiting for the first touch, a stalled request, and CJK text on the language
panel. Each takes the Browser and a check(ok, what) function, and prints its figures."""

import base64
import json
import os
import struct
import time
import zlib


def picture_difference(a, b, w, h):
    """How two RGBA rasters of straight alpha differ, compared as they cover a background
    (premultiplied): (largest difference of a channel, mean difference, share of pixels inside a
    patch that differs by over 48/255). Two rasterizers shade edges differently; a shape missing,
    moved or of another colour makes such patches, where every neighbour differs too."""
    diff = [0] * (w * h)
    for p in range(w * h):
        i = p * 4
        if a[i:i + 4] == b[i:i + 4]:
            continue
        aa, ab = a[i + 3], b[i + 3]
        d = abs(aa - ab)
        for c in range(3):
            d = max(d, abs(a[i + c] * aa - b[i + c] * ab) // 255)
        diff[p] = d
    around = (-1, 1, -w, w, -w - 1, -w + 1, w - 1, w + 1)
    patch = sum(1 for y in range(1, h - 1) for x in range(1, w - 1)
                if diff[y * w + x] > 48 and all(diff[y * w + x + o] > 48 for o in around))
    return max(diff), sum(diff) / len(diff), patch / (w * h)


def write_side_by_side(path, w, h, left, right):
    """A PNG of two RGBA rasters side by side, laid on white as the game lays them on a scene."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for raster in (left, right):
            for x in range(w):
                r, g, b, a = raster[(y * w + x) * 4:(y * w + x) * 4 + 4]
                rows += bytes((255 - ((255 - c) * a) // 255) for c in (r, g, b))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2 * w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def browser_picture(browser, path, width, height):
    """The picture drawn by the browser's rasterizer, as RGBA bytes; None when it is not drawn."""
    data = browser.evaluate(f"""(function () {{
        var name = _malloc(1024);
        stringToUTF8({json.dumps(path)}, name, 1024);
        var p = _kelvora_probe_svg(name, {width}, {height});
        _free(name);
        if (!p) return null;
        var bytes = HEAPU8.subarray(p, p + {width * height * 4}), text = '';
        for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        _free(p);
        return btoa(text);
    }})()""")
    return base64.b64decode(data) if data else None


def compare_pictures(browser, pixels_dir, check, keep=None):
    """Every picture drawn in the page against the desktop's pixels of it (web-picture-pixels);
    the ones differing most are written to keep (desktop left, browser right)."""
    with open(os.path.join(pixels_dir, "index.txt")) as f:
        entries = [line.rstrip("\n").split(" ", 3) for line in f if line.strip()]
    identical, missing, worst, noticeable, differing = 0, [], (0, ""), [], []
    for n, w, h, rel in entries:
        w, h = int(w), int(h)
        with open(os.path.join(pixels_dir, n + ".rgba"), "rb") as f:
            desktop = f.read()
        web = browser_picture(browser, "/kelvora/pictures/" + rel, w, h)
        if web is None or len(web) != len(desktop):
            missing.append(rel)
            continue
        if web == desktop:
            identical += 1
            continue
        largest, mean, patch = picture_difference(web, desktop, w, h)
        if largest > worst[0]:
            worst = (largest, rel)
        differing.append((mean, rel, w, h, desktop, web))
        # A child notices a shape missing or recoloured, or a picture gone darker or paler, not
        # its edges shaded another way.
        if patch > 0.005 or mean > 12:
            noticeable.append(f"{rel} (mean difference {mean:.1f}/255, {patch:.1%} in differing patches)")
    haziest = max(differing, default=(0, "-"))
    print(f"     pictures: {identical} of {len(entries)} identical to the desktop's; the largest difference "
          f"{worst[0]}/255 ({worst[1] or '-'}, at an edge unless listed below); the largest mean difference "
          f"{haziest[0]:.1f}/255 ({haziest[1]})", flush=True)
    if keep:
        os.makedirs(keep, exist_ok=True)
        for _, rel, w, h, desktop, web in sorted(differing, key=lambda d: -d[0])[:6]:
            write_side_by_side(os.path.join(keep, rel.replace("/", "-")[:-4] + ".png"), w, h, desktop, web)
    check(not missing, f"the browser draws every picture the desktop draws: {len(missing)} not drawn {missing[:5]}")
    check(not noticeable, f"no picture differs visibly from the desktop's: {noticeable[:5]}")


def compare_sound_lengths(browser, sounds_list, check):
    """Every sound decoded in the page (Ogg Vorbis, as packed) against the desktop's decoding of it:
    the same channels, rate and length in samples, so that loops and voice lines last the same."""
    with open(sounds_list) as f:
        entries = [line.rstrip("\n").split(" ", 3) for line in f if line.strip()]
    names = [rel for *_, rel in entries]
    decoded = browser.evaluate("""(function (names) {
        var name = _malloc(1024), info = _malloc(12), out = [];
        names.forEach(function (rel) {
            stringToUTF8('/kelvora/sounds/' + rel, name, 1024);
            out.push(_kelvora_probe_ogg(name, info) ? [HEAP32[info >> 2], HEAP32[(info >> 2) + 1], HEAP32[(info >> 2) + 2]] : null);
        });
        _free(name);
        _free(info);
        return out;
    })(%s)""" % json.dumps(names))
    differing = [f"{rel}: {got} in the browser, {[int(c), int(r), int(n)]} on the desktop"
                 for (c, r, n, rel), got in zip(entries, decoded) if got != [int(c), int(r), int(n)]]
    music = [e for e in entries if e[3].startswith("musica/")]
    voice = [e for e in entries if e[3].startswith("voz/")]
    print(f"     sounds: {len(entries) - len(differing)} of {len(entries)} decode in the browser to the desktop's "
          f"length in samples (e.g. the loop {music[0][3]}: {music[0][2]} frames, the voice {voice[0][3]}: "
          f"{voice[0][2]} frames)" if music and voice else f"     sounds: {len(entries)} compared", flush=True)
    check(bool(music) and bool(voice) and not differing,
          f"music loops and voice clips decode in the browser to the desktop's length: {differing[:4]}")


def audio_state(browser):
    """The state of the page's sound output: 'suspended', 'running', or 'none' before it opens."""
    return browser.evaluate("(typeof Module !== 'undefined' && Module.SDL2 && Module.SDL2.audioContext)"
                            " ? Module.SDL2.audioContext.state : 'none'")


def sound_waits_for_a_touch(browser, url, check):
    """In a browser that plays sound only after a gesture: the output is opened but held before the
    first touch, and runs after it."""
    browser.navigate(url, timeout=60)
    browser.wait_for("window.kelvoraFirstFrame", 60)
    deadline = time.monotonic() + 20
    while audio_state(browser) == "none" and time.monotonic() < deadline:
        time.sleep(0.2)
    time.sleep(1)
    before = audio_state(browser)
    browser.touch(640, 200)
    deadline = time.monotonic() + 5
    while audio_state(browser) != "running" and time.monotonic() < deadline:
        time.sleep(0.1)
    after = audio_state(browser)
    check(before == "suspended" and after == "running",
          f"sound waits for the first touch: the output is {before} before it and {after} after it")


def dark_pixels(png, box):
    """How many pixels in box (x0, y0, x1, y1) of a screenshot are dark (text)."""
    from browser import png_pixels
    _, _, rows = png_pixels(png)
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for (r, g, b) in rows[y][x0:x1] if r + g + b < 300)


def cjk_on_the_language_panel(browser, url, shot, check):
    """With the page in Japanese (the game already past its first run), a tap on the flag opens
    the language panel, whose title is drawn with the CJK font fetched on demand."""
    browser.navigate(url, timeout=60)
    browser.wait_for("window.kelvoraFirstFrame", 60)
    # The flag stands at the title's top right; it answers once the logo has gone.
    title_box, drawn, arrived = (540, 95, 740, 170), 0, False
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        browser.touch(1043, 79)
        time.sleep(2)
        arrived = bool(browser.evaluate(
            "FS.analyzePath('/kelvora/fonts/NotoSansCJK-Regular.ttc').exists"))
        drawn = dark_pixels(browser.screenshot(shot), title_box)
        if arrived and drawn > 850:
            break
    print(f"     the language panel in Japanese: {shot} ({drawn} dark pixels in its title)", flush=True)
    check(arrived and drawn > 850,
          f"the CJK font arrives and the language panel's title is drawn with it ({drawn} dark pixels)")


def stalled_request_fails_as_on_the_desktop(browser, proxy, url, check):
    """A request the server never answers ends at its time-out through the caller's error path:
    the same log line as on the desktop, and the game plays on."""
    browser.navigate(url, timeout=60)
    browser.wait_for("window.kelvoraFirstFrame", 60)
    started = time.monotonic()
    line = browser.wait_console(lambda t: "AdNetwork: no banner (" in t, 60, "the banner's failure")
    took = time.monotonic() - started
    print(f"     a stalled request ({', '.join(proxy.stalled[:2])}): \"{line}\" after {took:.0f} s", flush=True)
    check("timed out" in line, f"the stalled ad request ends at its time-out: {line}")
    from browser import frame_is_drawn
    ok, colours, _ = frame_is_drawn(browser, 1280, 720)
    check(ok, f"the game draws on after the failure ({colours} colours)")

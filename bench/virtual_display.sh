# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmarks that open windows: a virtual X display (Xvfb) of its own.
# start_virtual_display WxH starts one on a free display number and waits until it takes
# windows; it sets `display` and `xvfb` (the server's process id; the caller kills it on exit).
# Without Xvfb, or with no free number, the benchmark is skipped (the script exits 0).
start_virtual_display() {
  if ! command -v Xvfb >/dev/null; then
    echo "SKIPPED: Xvfb is not installed (apt-get install xvfb)"
    exit 0
  fi
  display=""
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "SKIPPED: no free X display number"; exit 0; }
  Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
}

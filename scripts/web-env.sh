# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the web build's scripts: the environment Debian's emscripten needs here.
# Its JavaScript optimizer needs acorn, which Debian keeps in /usr/share/nodejs (a node from
# another archive does not look there). EM_CACHE stays unset: Debian's prebuilt system libraries
# are a read-only, frozen cache that emcc must find where it is.
unset EM_CACHE
if [ -d /usr/share/nodejs/acorn ]; then
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
fi
if ! command -v emcc >/dev/null; then
  echo "web build: emcc is missing (scripts/install-web-deps.sh installs Debian's emscripten)" >&2
  exit 1
fi

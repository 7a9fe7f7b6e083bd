#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages with dpkg-buildpackage, checks them (lintian, metadata, man pages,
# the run-time libraries, the container image's list), then installs them into this system as
# an administrator would, and checks what was installed: the game with no server set sends
# nothing; the server, configured through /etc only, answers; the installed game signs in to it
# with its bot; a wrong salt reads as such; purging leaves nothing running and nothing behind but
# what Debian's policy allows (the system user).
#   scripts/package-test.sh [OUT_DIR]     (default build/deb; --no-build reuses its packages)
# Needs root for the install (CI runs as root); as another user it stops after the checks.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build_packages=true
if [ "${1:-}" = "--no-build" ]; then build_packages=false; shift; fi
out=$(mkdir -p "${1:-$src/build/deb}" && cd "${1:-$src/build/deb}" && pwd)
work=$(mktemp -d /tmp/kelvora-package-test.XXXXXX)
installed=false
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  if $installed; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kelvora kelvora-data kelvora-server >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
step() { echo "package-test: $*"; }
fail() { echo "package-test: FAILED: $*" >&2; exit 1; }
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)

if $build_packages; then
  step "building the packages (dpkg-buildpackage)"
  rm -f "$out"/*.deb "$out"/*.changes "$out"/*.buildinfo
  start=$(date +%s)
  # The build runs with a temporary HOME (debhelper): keep the compiler cache that is set up here.
  if command -v ccache >/dev/null; then
    export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
    [ -f "$HOME/.config/ccache/ccache.conf" ] && export CCACHE_CONFIGPATH=${CCACHE_CONFIGPATH:-$HOME/.config/ccache/ccache.conf}
  fi
  options=${DEB_BUILD_OPTIONS:-}
  case " $options " in *" parallel="*) ;; *) options="$options parallel=$(nproc)" ;; esac
  (cd "$src" && DEB_BUILD_OPTIONS="$options" KELVORA_DEB_DIR="$out" \
     dpkg-buildpackage -us -uc -b --buildinfo-file="$out/kelvora_${version}_$arch.buildinfo" \
       --changes-file="$out/kelvora_${version}_$arch.changes" \
       --buildinfo-option=-u"$out" --changes-option=-u"$out" >"$out/build.log" 2>&1) ||
    { tail -60 "$out/build.log"; fail "dpkg-buildpackage (whole log: $out/build.log)"; }
  step "built in $(( $(date +%s) - start )) s"
fi
deb() { ls "$out/$1_${version}_$2.deb" 2>/dev/null || fail "no package $1 ($2) in $out"; }
game_deb=$(deb kelvora "$arch")
data_deb=$(deb kelvora-data all)
server_deb=$(deb kelvora-server "$arch")
deb kelvora-dbgsym "$arch" >/dev/null
deb kelvora-server-dbgsym "$arch" >/dev/null

step "lintian"
lintian --fail-on error --suppress-tags-from-file /dev/null "$out"/kelvora_"${version}_$arch".changes >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt"; fail "lintian found errors"; }
cat "$work/lintian.txt"
if grep -E 'hardening-no-|no-manual-page|copyright-|description-|binary-without-manpage|unknown-section|appstream' "$work/lintian.txt"; then
  fail "lintian: the tags above must not show"
fi

root="$work/root"
for d in "$game_deb" "$data_deb" "$server_deb"; do dpkg-deb -x "$d" "$root"; done
# Nothing of the build machine may be compiled into the programs.
if grep -q -F "$src" "$root/usr/games/kelvora" "$root/usr/bin/kelvora-server"; then
  fail "a program names the source tree $src"
fi

step "the game's run-time libraries come from the loader's table"
depends=$(dpkg-deb -f "$game_deb" Depends)
table="$src/platform/base/RuntimeLibraries.h"
rows=$(sed -n 's/^ *{RuntimeLibrary::[A-Za-z]*, *"\([^"]*\)", *"\([^" ]*\)[^"]*"}.*/\1 \2/p' "$table")
[ -n "$rows" ] || fail "no rows read from $table"
while read -r soname package; do
  case ", $depends," in *", $package "*|*", $package,"*) ;; *) fail "the game does not depend on $package ($soname): $depends" ;; esac
  # The package named really provides the library the loader opens.
  owner=$(dpkg -S "*/$soname" 2>/dev/null | head -1 | cut -d: -f1)
  [ "$owner" = "$package" ] || fail "$soname is in ${owner:-no installed package}, the table says $package"
done <<<"$rows"
# ...and the libraries it links come from dpkg-shlibdeps.
for lib in libsdl2-2.0-0 libbox2d2 libfontconfig1; do
  case "$depends" in *"$lib"*) ;; *) fail "no linked library $lib among the game's dependencies: $depends" ;; esac
done
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "kelvora-data is not Architecture: all"

step "licence, metadata and manual pages"
for pkg in kelvora kelvora-data kelvora-server; do
  head -1 "$root/usr/share/doc/$pkg/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$pkg: copyright is not machine-readable"
done
grep -q '^License: GPL-3+' "$root/usr/share/doc/kelvora/copyright" || fail "no GPL in the copyright"
grep -q '^License: CC-BY-SA-4.0' "$root/usr/share/doc/kelvora/copyright" || fail "no CC-BY-SA in the copyright"
desktop-file-validate "$root/usr/share/applications/io.kelvora.Kelvora.desktop" >"$work/desktop.txt" 2>&1 || true
if [ -s "$work/desktop.txt" ]; then cat "$work/desktop.txt"; fail "the desktop entry has complaints"; fi
metainfo="$root/usr/share/metainfo/io.kelvora.Kelvora.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "the metainfo does not validate"
for attribute in money-advertising social-info; do
  grep -q "<content_attribute id=\"$attribute\">" "$metainfo" || fail "the content rating says nothing of $attribute"
done
# Pages read wide and unjustified, so that a setting's meaning stands on one line.
man_text() { MANWIDTH=1000 man --warnings --nj --nh -E UTF-8 -l "$1" 2>"$work/man-warnings.txt"; }
for page in usr/share/man/man6/kelvora.6.gz usr/share/man/man8/kelvora-server.8.gz; do
  text=$(man_text "$root/$page")
  if [ -s "$work/man-warnings.txt" ]; then cat "$work/man-warnings.txt"; fail "$page: groff warnings"; fi
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS"; do
    grep -q "^$section" <<<"$text" || fail "$page has no $section"
  done
done
server_page=$(man_text "$root/usr/share/man/man8/kelvora-server.8.gz")
grep -q "^SIGNALS" <<<"$server_page" || fail "kelvora-server(8) has no SIGNALS"
"$root/usr/bin/kelvora-server" --list-settings >"$work/settings.tsv"
[ "$(wc -l <"$work/settings.tsv")" -gt 10 ] || fail "--list-settings listed almost nothing"
while IFS=$'\t' read -r key _ default meaning; do
  grep -qE "^ +$key( |\$)" <<<"$server_page" || fail "kelvora-server(8) does not list the setting $key"
  grep -qF "$meaning" <<<"$server_page" || fail "kelvora-server(8) does not give the meaning of $key"
done <"$work/settings.tsv"
ls "$root"/usr/share/doc/kelvora-server/operating.md* >/dev/null 2>&1 || fail "docs/operating.md is not installed"

step "--version names the version and the source revision"
# Built here and now: this checkout's commit; packages from an earlier build: some commit.
revision=$($build_packages && git -C "$src" rev-parse --short=12 HEAD || echo '[0-9a-f]\{12\}')
for program in usr/games/kelvora usr/bin/kelvora-server; do
  said=$("$root/$program" --version)
  grep -q "^$(basename "$program") $(sed 's/-.*//' <<<"$version") (revision $revision+\?)$" <<<"$said" ||
    fail "$program --version says \"$said\" (version $version, revision $revision)"
done

step "the container image installs what the installed server needs"
bash "$src/scripts/check-dockerfile.sh" "$root/usr/bin/kelvora-server" "$src/dist/server/Dockerfile"

step "the server's maintainer scripts"
dpkg-deb -e "$server_deb" "$work/control"
grep -q 'systemd-sysusers' "$work/control/postinst" || fail "postinst makes no system user (dh_installsysusers)"
grep -q 'deb-systemd-helper' "$work/control/postinst" || fail "postinst does not enable the unit (dh_installsystemd)"
grep -q 'deb-systemd-invoke stop kelvora-server.service' "$work/control/prerm" || fail "prerm does not stop the service"
if grep -n 'systemctl' "$src"/debian/*.postinst "$src"/debian/*.prerm "$src"/debian/*.postrm; then
  fail "our maintainer scripts call systemctl themselves"
fi

step "the service's sandbox"
unit="$root/lib/systemd/system/kelvora-server.service"
score=$(systemd-analyze security --offline=true "$unit" 2>/dev/null |
  sed -n 's/.*Overall exposure level for kelvora-server.service: \([0-9.]*\).*/\1/p')
[ -n "$score" ] || fail "systemd-analyze gave no score"
awk -v s="$score" 'BEGIN { exit !(s <= 1.5) }' || fail "the service's exposure is $score (at most 1.5)"
step "exposure $score"
grep -q '^Type=notify$' "$unit" || fail "the service is not Type=notify"

if [ "$(id -u)" -ne 0 ]; then
  step "not root: the install, sign-in and purge checks are skipped"
  step "all passed"
  exit 0
fi

# ---------------------------------------------------------------------------------------------
step "installing the three packages into this system"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kelvora kelvora-data kelvora-server >/dev/null 2>&1 || true
installed=true
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "$game_deb" "$data_deb" "$server_deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }
getent passwd kelvora >/dev/null || fail "no system user kelvora"
[ "$(stat -c '%U:%G %a' /etc/kelvora/server.json)" = "root:kelvora 640" ] ||
  fail "/etc/kelvora/server.json is $(stat -c '%U:%G %a' /etc/kelvora/server.json)"
[ "$(stat -c '%U %a' /etc/kelvora/code-key)" = "kelvora 600" ] || fail "the code key is $(stat -c '%U %a' /etc/kelvora/code-key)"
[ "$(tr -d '\n' </etc/kelvora/code-key | wc -c)" -ge 64 ] || fail "the code key is short"
dpkg-query -W -f='${Conffiles}\n' kelvora | grep -q /etc/kelvora/game.json || fail "game.json is not a conffile"
dpkg-query -W -f='${Conffiles}\n' kelvora-server | grep -q /etc/kelvora/server.json || fail "server.json is not a conffile"
# A second install over the first keeps the key.
key_before=$(cat /etc/kelvora/code-key)
dpkg-reconfigure kelvora-server >/dev/null 2>&1 || DEBIAN_FRONTEND=noninteractive dpkg --configure -a
[ "$(cat /etc/kelvora/code-key)" = "$key_before" ] || fail "configuring again replaced the code key"

run="$work/elsewhere"
mkdir -p "$run/data"
chmod 755 "$work"
cd "$run"
mail="parent+kelvora@example.org"
bot() {  # the installed game's bot signs in with $mail; prints the run's JSON line (enough frames for a loaded machine)
  KELVORA_DATA_DIR="$run/data/$1" XDG_CONFIG_HOME="$run/config" XDG_CACHE_HOME="$run/cache" \
    /usr/games/kelvora --headless --autoplay --autoplay-account "$mail" --outbox /var/lib/kelvora/outbox \
    --frames 12000 2>"$run/game-$1.log" | tail -1
}

step "the installed game with no server set sends nothing"
# Every connection the game opens is traced: none may go to a network address.
unset_json=$(strace -f -qq -e trace=connect -o "$run/connect.txt" bash -c "$(declare -f bot); run=$run mail=$mail bot unset")
grep -q '"account":"not-set-up"' <<<"$unset_json" || { cat "$run/game-unset.log"; fail "with no server set the bot says: $unset_json"; }
if grep -E 'AF_INET6?' "$run/connect.txt"; then fail "the game connected to the network with no server set"; fi

step "the installed server, configured through /etc only"
salt=Pk7z2Qw
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 - "$salt" "$port" <<'PY'
import json, sys
salt, port = sys.argv[1], int(sys.argv[2])
with open("/etc/kelvora/server.json") as f: s = json.load(f)
s.update(salt=salt, port=port, mail_to_outbox=True)  # the codes go to the outbox, which the bot reads
with open("/etc/kelvora/server.json", "w") as f: json.dump(s, f, indent=2)
with open("/etc/kelvora/game.json") as f: g = json.load(f)
base = "http://127.0.0.1:%d" % port
g["server"]["base_url"] = base
g["account"]["checksum_salt"] = salt
g["ads"]["base_url"] = base
g["analytics"]["base_url"] = base
with open("/etc/kelvora/game.json", "w") as f: json.dump(g, f, indent=2)
PY
# As the unit runs it: its command line, its user, no environment of ours.
exec_start=$(sed -n "s/^ExecStart=//p" /lib/systemd/system/kelvora-server.service)
# shellcheck disable=SC2086
# Traced, so that its system calls can be held to the unit's filter (no systemd runs here).
strace -f -qq -o "$run/server.strace" \
  env -i PATH=/usr/bin:/bin setpriv --reuid=kelvora --regid=kelvora --init-groups -- $exec_start >"$run/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  curl -fsS "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$run/server.log"; fail "the installed server did not start"; }
  sleep 0.1
done
curl -fsS "http://127.0.0.1:$port/health" >/dev/null || { cat "$run/server.log"; fail "health check"; }

step "the installed game signs in to it with its bot"
linked_json=$(bot linked)
grep -q '"account":"linked"' <<<"$linked_json" ||
  { tail -30 "$run/game-linked.log"; tail -20 "$run/server.log"; fail "the bot did not sign in: $linked_json"; }

step "a wrong salt reads as such"
python3 - <<'PY'
import json
with open("/etc/kelvora/game.json") as f: g = json.load(f)
g["account"]["checksum_salt"] = "Wr0ngSt"
with open("/etc/kelvora/game.json", "w") as f: json.dump(g, f, indent=2)
PY
refused_json=$(bot refused)
grep -q '"account":"checksum-refused"' <<<"$refused_json" || fail "with a wrong salt the bot says: $refused_json"
grep -q 'refused the checksum' "$run/game-refused.log" || { cat "$run/game-refused.log"; fail "the log does not say the checksum was refused"; }

step "purge"
files=$(dpkg -L kelvora kelvora-data kelvora-server | sort -u)
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kelvora kelvora-data kelvora-server >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log"; fail "apt-get purge"; }
installed=false
wait "$server_pid" 2>/dev/null || true
server_pid=
for exe in /proc/[0-9]*/exe; do
  case "$(readlink "$exe" 2>/dev/null)" in /usr/bin/kelvora-server*) fail "a server still runs: ${exe%/exe}" ;; esac
done
for gone in /var/lib/kelvora /etc/kelvora /usr/share/kelvora /usr/share/kelvora-server; do
  [ ! -e "$gone" ] || fail "$gone is left after purge"
done
while read -r f; do
  [ -d "$f" ] && continue
  [ ! -e "$f" ] || fail "$f is left after purge"
done <<<"$files"
dpkg-query -W kelvora-server >/dev/null 2>&1 && fail "kelvora-server is still known to dpkg"

step "every system call the server made passes the unit's filter"
expand() {  # the system calls of a filter group, its nested groups expanded
  systemd-analyze syscall-filter "$1" 2>/dev/null | sed -n 's/^    \([@a-z0-9_-]*\)$/\1/p' | while read -r entry; do
    case "$entry" in @*) expand "$entry" ;; *) echo "$entry" ;; esac
  done
}
allowed=$(for g in $(sed -n 's/^SystemCallFilter=\([^~].*\)/\1/p' "$unit"); do expand "$g"; done | sort -u)
denied=$(for g in $(sed -n 's/^SystemCallFilter=~\(.*\)/\1/p' "$unit"); do expand "$g"; done | sort -u)
[ -n "$allowed" ] || fail "no system calls read from the unit's filter"
used=$(awk '/execve\("\/usr\/bin\/kelvora-server"/ { on = 1 } on' "$run/server.strace" |
  sed -nE 's/^[0-9]+ +([a-z0-9_]+)\(.*/\1/p' | sort -u)
[ -n "$used" ] || fail "no system calls traced"
for call in $used; do
  grep -qx "$call" <<<"$allowed" || fail "the server calls $call, which SystemCallFilter does not allow"
  if grep -qx "$call" <<<"$denied"; then fail "the server calls $call, which SystemCallFilter denies"; fi
done

step "all passed"

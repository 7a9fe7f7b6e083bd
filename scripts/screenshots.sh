#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the level scene on three screen shapes (4:3 tablet, 16:9, 20:9 phone): the opening,
# play, the bonus run, the pause screen, the lost screen and the end screen, and the end screen in
# Russian and Japanese; the parental gate in six languages; the sign-in screens in every state; then
# the ads, against a kelvora-server of our own: the banner in the forest, an interstitial and an
# in-house ad. Each run starts from a fresh saved store. Usage:
#   scripts/screenshots.sh [OUT_DIR] [level|gate|signin|ads]   (default docs/screenshots and every
#                                                               part; needs a Release build)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
parts=${2:-all}
part() { [ "$parts" = all ] || [ "$parts" = "$1" ]; }
K=${KELVORA:-build/release/app/kelvora}
mkdir -p "$out"
shot() {  # name size lang args...
  local name=$1 size=$2 lang=$3
  shift 3
  local data
  data=$(mktemp -d)
  LANGUAGE=$lang KELVORA_DATA_DIR=$data "$K" --headless --scene Gameplay --size "$size" --screenshot "$out/$name-$size.png" "$@" \
    >/dev/null 2>&1 || echo "screenshots: $name at $size failed" >&2
  rm -rf "$data"
}
for size in 1024x768 1280x720 2400x1080; do
  part level || break
  w=${size%x*} h=${size#*x}
  # The pause button: 0.85 world units in from the right edge, 0.8 down from the top; the view
  # is 17.8 units wide at least, 10 tall at least.
  read -r px py < <(awk -v w="$w" -v h="$h" 'BEGIN {
    a = w / h; r = 16 / 9; vw = (a >= r) ? 10 * a : 160 / 9; vh = (a >= r) ? 10 : vw / a;
    printf "%.4f %.4f\n", 1 - 0.85 / vw, 1 - 0.8 / vh }')
  pausa=$(mktemp)
  printf '400 tap %s %s\n' "$px" "$py" > "$pausa"
  shot opening "$size" en --level 1-1 --frames 60 &
  shot play "$size" en --level 2-3 --mode F --autoplay --frames 900 &
  # A seeded run repeats frame for frame: with seed 1 the bot passes the objective of 3-1 in
  # normal mode and is half-way through the bonus run at frame 1600, on every screen shape.
  shot bonus "$size" en --level 3-1 --mode N --autoplay --seed 1 --frames 1600 &
  shot pause "$size" en --level 2-1 --frames 460 --input "$pausa" &
  shot lost "$size" en --level 6-4 --mode N --frames 6000 &
  shot end "$size" en --level 1-1 --mode F --autoplay &
  shot end-ru "$size" ru --level 1-1 --mode F --autoplay &
  shot end-jp "$size" ja --level 1-1 --mode F --autoplay &
  wait
  rm -f "$pausa"
done

# The parental gate over the title, opened as a parent opens it: the settings button, then the
# user button. A first run gets past the film and the age entry (and saves the language), the
# second one taps. Spanish, English, Russian, Korean, and German and Finnish for the longest texts.
gate() {  # size lang
  local size=$1 lang=$2 data script
  data=$(mktemp -d)
  script=$(mktemp)
  # The settings button stands at (-5.6, 3.9) world units from the title's centre, the user button
  # at (1.2, -0.6); the view is 17.8 units wide at least, 10 tall at least.
  awk -v w="${size%x*}" -v h="${size#*x}" 'BEGIN {
    a = w / h; r = 16 / 9; vw = (a >= r) ? 10 * a : 160 / 9; vh = (a >= r) ? 10 : vw / a;
    printf "200 tap %.4f %.4f\n280 tap %.4f %.4f\n", 0.5 - 5.6 / vw, 0.5 + 3.9 / vh, 0.5 + 1.2 / vw, 0.5 - 0.6 / vh }' > "$script"
  LANGUAGE=$lang KELVORA_DATA_DIR=$data "$K" --headless --autoplay --frames 640 >/dev/null 2>&1 || true
  LANGUAGE=$lang KELVORA_DATA_DIR=$data "$K" --headless --size "$size" --frames 340 --input "$script" \
    --screenshot "$out/gate-$lang-$size.png" >/dev/null 2>&1 || echo "screenshots: the gate at $size in $lang failed" >&2
  rm -rf "$data" "$script"
}
for size in 1024x768 1280x720 2400x1080; do
  part gate || break
  for lang in es en ru ko de fi; do gate "$size" "$lang" & done
  wait
done
# The sign-in screens over the forest (--sign-in holds the panel in one state; nothing is sent):
# each window, the loading button and each pop-up, in Spanish, English and Russian, and German
# and Finnish for the longest texts.
signin() {  # state size lang
  local data
  data=$(mktemp -d)
  LANGUAGE=$3 KELVORA_DATA_DIR=$data "$K" --headless --sign-in "$1" --size "$2" --frames 150 \
    --screenshot "$out/signin-$1-$3-$2.png" >/dev/null 2>&1 || echo "screenshots: sign-in $1 at $2 in $3 failed" >&2
  rm -rf "$data"
}
for size in 1024x768 1280x720 2400x1080; do
  part signin || break
  for lang in es en ru de fi; do
    for state in MAIL REGISTER CODE UNLINK CONGRATULATIONS WAITING_FIRST_CHECK LOADING MAIL_NOT_VALID \
                 ACCEPT_PRIVACY_POLICY CONNECT_SERVER_FAIL SERVER_ERROR ERROR_SENDING_MAIL OTP_NOT_VALID CODE_NOT_VALID; do
      signin "$state" "$size" "$lang" &
    done
    wait
  done
done

part ads || { echo "screenshots in $out"; exit 0; }

# The ads. Each server has its own in-house ads list: at 0 no in-house ad is ever due, so the end
# of a witch building asks the network for an interstitial; at 1 one is due every time.
S=${KELVORA_SERVER:-build/release/server/kelvora-server}
ads=$(mktemp -d)
trap 'for p in "$ads"/*/pid; do [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null; done; rm -rf "$ads"' EXIT
ads_server() {  # name percentage: starts the server, sets $url
  local d=$ads/$1
  mkdir -p "$d/list" "$d/data"
  sed -E "s/(\"percentageToDisplay\": *)[0-9.]+/\1$2/" assets/server/ads.json > "$d/list/ads.json"
  ln -s "$PWD/assets/server/pictures" "$d/list/pictures"
  ln -s "$PWD/assets/server/network" "$d/list/network"
  KELVORA_SERVER_ADS_FILE=$d/list/ads.json KELVORA_SERVER_DEVELOPMENT=true KELVORA_SERVER_ACCESS_LOG=false \
    "$S" --data "$d/data" --port 0 2>"$d/log" &
  echo $! > "$d/pid"
  for _ in $(seq 200); do grep -q "listening on" "$d/log" && break; sleep 0.05; done
  url=http://$(sed -n 's/.*listening on \(127\.0\.0\.1:[0-9]*\).*/\1/p' "$d/log" | head -1)
}
adrun() {  # base data args...: the game against that server
  local base=$1 data=$2
  shift 2
  KELVORA_DATA_DIR=$data KELVORA_ADS_BASE_URL=$base KELVORA_ANALYTICS_BASE_URL=$base KELVORA_SERVER_BASE_URL=$base \
    "$K" --headless "$@" >/dev/null 2>&1
}
# The ad shows once the witch's last part is in and stays 1.5 s, until the bot closes it; the
# creative comes over the network, so a slow start is met by trying later frames.
adshot() {  # name size base object
  local name=$1 size=$2 base=$3 object=$4 data f
  for f in 330 330 360 400 460 540; do
    data=$(mktemp -d)
    adrun "$base" "$data" --scene Edicion --level 4-5 --autoplay --frames $f --size "$size" \
      --screenshot "$out/$name-$size.png" --touch-areas "$data/areas.json"
    if grep -q "\"$object\"" "$data/areas.json" 2>/dev/null; then rm -rf "$data"; return; fi
    rm -rf "$data"
  done
  echo "screenshots: no $name at $size" >&2
}
ads_server due-never 0
never=$url
ads_server due-always 1
always=$url
for size in 1024x768 1280x720 2400x1080; do
  adshot interstitial "$size" "$never" AdInterstitialCerrar &
  a=$!
  adshot inhouse "$size" "$always" InHouseAdCerrar &
  wait $a $!  # not the servers
done
# The banner in the forest: the forest shows it when the character screen is left by its back
# button. The first witch is set free in the saved store (her last state, her minigame open, each
# value with the store's own check: SHA-1 of the value and the install key, in Base64), so her
# star button opens that screen.
forest=$(mktemp -d)
adrun "$never" "$forest" --frames 200
db=$forest/preferences.db
key=$(sqlite3 "$db" "select value from preferences where key='Juego'")
check() { printf "$(printf '%s' "$1$key" | sha1sum | cut -c1-40 | sed 's/../\\x&/g')" | base64; }
sqlite3 "$db" "insert or replace into preferences values ('EstadoBruja1',0,4),('EstadoBruja1CK',1,'$(check 4)'),
  ('Minijuego1',0,1),('Minijuego1CK',1,'$(check 1)')"
printf '200 tap 0.5225 0.38\n330 tap 0.59 0.19\n430 tap 0.241 0.79\n' > "$forest/touches.txt"
adrun "$never" "$forest" --frames 600 --input "$forest/touches.txt" --screenshot "$out/banner-forest-1280x720.png" ||
  echo "screenshots: banner in the forest failed" >&2
rm -rf "$forest"
echo "screenshots in $out"

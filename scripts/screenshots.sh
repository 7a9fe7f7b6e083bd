#!/usr/bin/env bash
# Pictures of the level scene on three screen shapes (4:3 tablet, 16:9, 20:9 phone): the opening,
# play, the bonus run, the pause screen, the lost screen and the end screen, and the end screen in
# Russian and Japanese; the parental gate in six languages; the sign-in screens in every state.
# Each run starts from a fresh saved store. Usage:
#   scripts/screenshots.sh [OUT_DIR]      (default docs/screenshots; needs a Release build)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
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
  # The bot plays at random: the bonus run shows when it passes the objective before the end.
  shot bonus "$size" en --level 5-1 --mode F --autoplay --frames 1620 &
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
  for lang in es en ru de fi; do
    for state in MAIL REGISTER CODE UNLINK CONGRATULATIONS WAITING_FIRST_CHECK LOADING MAIL_NOT_VALID \
                 ACCEPT_PRIVACY_POLICY CONNECT_SERVER_FAIL SERVER_ERROR ERROR_SENDING_MAIL OTP_NOT_VALID CODE_NOT_VALID; do
      signin "$state" "$size" "$lang" &
    done
    wait
  done
done
echo "screenshots in $out"

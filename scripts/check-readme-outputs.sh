#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file that the README's commands write (screenshots, touch areas, touch scripts) goes where
# git ignores it, so that following the README leaves the checkout as it was.
#   scripts/check-readme-outputs.sh [README]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
readme=${1:-$src/README.md}
bad=0
# The folder the commands name $O must be one git ignores.
while read -r o; do
  git -C "$src" check-ignore -q "$o/x.png" || { echo "O=$o is not ignored by git"; bad=1; }
done < <(grep -o 'O=[^ ;]*' "$readme" | sed 's/^O=//' | sort -u)
while IFS= read -r line; do
  for target in $(grep -oE '(--screenshot|--touch-areas) [^ ]+|> [^ ]+' <<<"$line" | sed -E 's/^(--screenshot|--touch-areas|>) //'); do
    case "$target" in
      '$O/'*|/tmp/*|/dev/null|'$D'*|'$S'*|'"$'*|'$('*|'&'*) ;;
      *) git -C "$src" check-ignore -q "$target" || { echo "the README writes $target into the checkout: $line"; bad=1; } ;;
    esac
  done
done < <(grep '^    ' "$readme")
exit $bad

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the program (C++, CMake, shell, Python, JavaScript, HTML) names its licence
# in an SPDX line within its first three lines; the pictures, sounds and texts are covered by
# debian/copyright. Lists each file that lacks one and fails.
#   scripts/check-licence-lines.sh [SOURCE_DIR]
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files; }
else
  list() { find . -path ./build -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||'; }
fi
missing=0
checked=0
while IFS= read -r f; do
  [[ -f $f ]] || continue
  base=${f##*/}
  case $f in
    *.cpp|*.h|*.c|*.hpp|*.py|*.sh|*.js|*.cmake|*.html) ;;
    .ci/run) ;;
    *)
      case $base in
        CMakeLists.txt|play|test|rules|Dockerfile|prerm|postrm|postinst) ;;
        *) continue ;;
      esac ;;
  esac
  checked=$((checked + 1))
  if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: '; then
    echo "check-licence-lines: no SPDX line in $f" >&2
    missing=$((missing + 1))
  fi
done < <(list)
if ((missing > 0)); then
  echo "check-licence-lines: FAILED: $missing of $checked source files name no licence" >&2
  exit 1
fi
echo "check-licence-lines: all $checked source files name their licence"

#!/usr/bin/env bash
# Proves tools/check-layering.sh catches what it claims: each case below plants
# one slip in a scratch copy of the project and the check must fail on it.
# A clean copy must pass first, or a failing check would prove nothing.
# Exit status 1 when the check lets a slip through.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r CMakeLists.txt main.cpp cmake platform foundation web controls grid app tests bench tools "$scratch"/

first_source() { find "$1" -maxdepth 1 -name '*.cpp' | sort | head -n 1; }

# name | file the slip goes into | the line planted at its end
CASES=(
  "quoted include upward|$(first_source grid)|#include \"app/PageFetcher.h\""
  "angle-bracket include upward|$(first_source web)|#include <app/PageFetcher.h>"
  "relative include upward|$(first_source foundation/text)|#include \"../../grid/GridRow.h\""
  "Qt header in foundation|$(first_source foundation/text)|#include <QWidget>"
  "lower-case Qt header in foundation|$(first_source foundation/text)|#include <qwidget.h>"
  "Qt header in a test|$(first_source tests/foundation)|#include <QString>"
  "upward link in a layer's CMake file|web/CMakeLists.txt|target_link_libraries(cenwu_web PUBLIC cenwu_controls)"
  "browser library linked into the controls|controls/CMakeLists.txt|target_link_libraries(cenwu_controls PUBLIC cenwu_web_browser)"
  "Qt linked from the top-level CMake file|CMakeLists.txt|target_link_libraries(cenwu_foundation PUBLIC Qt6::Widgets)"
  "upward link from a shared CMake file|cmake/Sources.cmake|target_link_libraries(cenwu_platform_net PUBLIC cenwu_platform_ui)"
)

if ! "$scratch/tools/check-layering.sh" >/dev/null 2>&1; then
  echo "Layering self-test: the check fails on the unchanged project; fix that first." >&2
  exit 1
fi

missed=()
for case in "${CASES[@]}"; do
  IFS='|' read -r name file line <<<"$case"
  if [ -z "$file" ] || [ ! -f "$scratch/$file" ]; then
    missed+=("$name: nowhere to plant it ($file)")
    continue
  fi
  cp "$scratch/$file" "$scratch/$file.orig"
  printf '\n%s\n' "$line" >>"$scratch/$file"
  if "$scratch/tools/check-layering.sh" >/dev/null 2>&1; then
    missed+=("$name: $file: $line")
  fi
  mv "$scratch/$file.orig" "$scratch/$file"
done

if [ ${#missed[@]} -gt 0 ]; then
  echo "Layering self-test: the check let these slips through:" >&2
  printf '  %s\n' "${missed[@]}" >&2
  exit 1
fi
echo "Layering self-test passed (${#CASES[@]} slips caught)."

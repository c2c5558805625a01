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

# name | file the slip goes into | the lines planted at its end ("\n" between
# lines), and more file | lines pairs for a slip in several files; a file
# written "^file" gets the lines at its start instead.
CASES=(
  "quoted include upward|$(first_source grid)|#include \"app/PageFetcher.h\""
  "angle-bracket include upward|$(first_source web)|#include <app/PageFetcher.h>"
  "relative include upward|$(first_source foundation/text)|#include \"../../grid/GridRow.h\""
  "include upward through a lower folder|$(first_source foundation/text)|#include \"foundation/../app/PageFetcher.h\""
  "angle-bracket include upward through a lower folder|$(first_source platform/core)|#include <platform/../app/PageFetcher.h>"
  "upper layer as an include folder|foundation/CMakeLists.txt|target_include_directories(cenwu_foundation PRIVATE \${PROJECT_SOURCE_DIR}/app)"
  "include upward found through an include folder|foundation/CMakeLists.txt|target_include_directories(cenwu_foundation PRIVATE \${PROJECT_SOURCE_DIR}/foundation)|$(first_source foundation/text)|#include <../app/PageFetcher.h>"
  "Qt header in foundation|$(first_source foundation/text)|#include <QWidget>"
  "lower-case Qt header in foundation|$(first_source foundation/text)|#include <qwidget.h>"
  "Qt header in a test|$(first_source tests/foundation)|#include <QString>"
  "upward link in a layer's CMake file|web/CMakeLists.txt|target_link_libraries(cenwu_web PUBLIC cenwu_controls)"
  "browser library linked into the controls|controls/CMakeLists.txt|target_link_libraries(cenwu_controls PUBLIC cenwu_web_browser)"
  "Qt linked from the top-level CMake file|CMakeLists.txt|target_link_libraries(cenwu_foundation PUBLIC Qt6::Widgets)"
  "upward link from a shared CMake file|cmake/Sources.cmake|target_link_libraries(cenwu_platform_net PUBLIC cenwu_platform_ui)"
  "upper-case link call with a space|foundation/CMakeLists.txt|TARGET_LINK_LIBRARIES (cenwu_foundation PUBLIC Qt6::Widgets)"
  "upward link in a generator expression|web/CMakeLists.txt|target_link_libraries(cenwu_web PUBLIC \$<\$<BOOL:1>:cenwu_grid>)"
  "upward link through a variable|grid/CMakeLists.txt|set(above cenwu_app)\ntarget_link_libraries(cenwu_grid PRIVATE \${above})"
  "upward link through another library|foundation/CMakeLists.txt|add_library(cenwu_between INTERFACE)\ntarget_link_libraries(cenwu_between INTERFACE cenwu_web)\ntarget_link_libraries(cenwu_foundation PRIVATE cenwu_between)"
  "Qt through link_libraries|^foundation/CMakeLists.txt|link_libraries(Qt6::Core)"
  "Qt include folder in foundation|foundation/CMakeLists.txt|target_include_directories(cenwu_foundation PRIVATE \$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>)"
  "upper layer's source compiled into a lower one|foundation/CMakeLists.txt|target_sources(cenwu_foundation PRIVATE \${PROJECT_SOURCE_DIR}/$(first_source app))"
)

if ! "$scratch/tools/check-layering.sh" >/dev/null 2>&1; then
  echo "Layering self-test: the check fails on the unchanged project; fix that first." >&2
  exit 1
fi

missed=()
for case in "${CASES[@]}"; do
  IFS='|' read -ra fields <<<"$case"
  name=${fields[0]}
  planted=()
  for ((i = 1; i < ${#fields[@]}; i += 2)); do
    file=${fields[i]#^} line=${fields[i + 1]}
    if [ -z "$file" ] || [ ! -f "$scratch/$file" ]; then
      missed+=("$name: nowhere to plant it ($file)")
      planted+=(-)
      break
    fi
    cp "$scratch/$file" "$scratch/$file.orig"
    planted+=("$file")
    if [[ ${fields[i]} == ^* ]]; then
      { printf '%b\n' "$line"; cat "$scratch/$file.orig"; } >"$scratch/$file"
    else
      printf '\n%b\n' "$line" >>"$scratch/$file"
    fi
  done
  if [[ " ${planted[*]} " != *" - "* ]] && "$scratch/tools/check-layering.sh" >/dev/null 2>&1; then
    missed+=("$name: ${fields[*]:1}")
  fi
  for file in "${planted[@]}"; do [ "$file" = - ] || mv "$scratch/$file.orig" "$scratch/$file"; done
done

if [ ${#missed[@]} -gt 0 ]; then
  echo "Layering self-test: the check let these slips through:" >&2
  printf '  %s\n' "${missed[@]}" >&2
  exit 1
fi
echo "Layering self-test passed (${#CASES[@]} slips caught)."

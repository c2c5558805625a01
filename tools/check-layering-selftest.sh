#!/usr/bin/env bash
# Proves tools/check-layering.sh catches what it claims: each case below plants
# one slip in a scratch copy of the project and the check must fail on it.
# A clean copy must pass first, or a failing check would prove nothing.
# A slip counts as caught when the check fails on it as it fails on a slip (exit
# status 1), not when CMake cannot configure the project with it.
# Exit status 1 when the check lets a slip through.
#   tools/check-layering-selftest.sh [-v]   (-v shows what the check says on each slip)
set -uo pipefail
verbose=${1:-}
cd "$(dirname "$0")/.." || exit 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

first_source() { find "$1" -maxdepth 1 -name '*.cpp' | sort | head -n 1; }
# Beside a source, the path of its first quoted include: a header there is
# found ahead of the one it names now.
shadow_beside() { echo "$(dirname "$1")/$(sed -n 's/^#include "\(.*\)".*/\1/p' "$1" | head -n 1)"; }

# name | file the slip goes into | the lines planted at its end ("\n" between
# lines), and more file | lines pairs for a slip in several files; a file
# written "^file" gets the lines at its start instead, one written "+file" is
# made with them (and removed afterwards). A file field "check" runs the check
# there, which must pass: what follows is then planted on a cache that holds
# the objects as they were.
# Every check runs on the copy's cache of preprocessed objects, warm from the
# checks before it, so a slip the cache would hide (a new header found ahead of
# the one an object read, a changed response file) shows here.
# Slips in the sources first, then in the CMake files: each of these costs a
# configure, and the sources' cases then share one in each copy.
CASES=(
  "quoted include upward|$(first_source grid)|#include \"app/PageFetcher.h\""
  "angle-bracket include upward|$(first_source web)|#include <app/PageFetcher.h>"
  "relative include upward|$(first_source foundation/text)|#include \"../../grid/GridRow.h\""
  "include upward through a lower folder|$(first_source foundation/text)|#include \"foundation/../app/PageFetcher.h\""
  "angle-bracket include upward through a lower folder|$(first_source platform/core)|#include <platform/../app/PageFetcher.h>"
  "Qt header in foundation|$(first_source foundation/text)|#include <QWidget>"
  "lower-case Qt header in foundation|$(first_source foundation/text)|#include <qwidget.h>"
  "Qt header in a test|$(first_source tests/foundation)|#include <QString>"
  "upward include in an .inc file a foundation source includes|+foundation/text/Planted.inc|#include \"app/PageFetcher.h\"|$(first_source foundation/text)|#include \"foundation/text/Planted.inc\""
  "header outside every layer, included from foundation|+planted/Plain.h|#pragma once|$(first_source foundation/text)|#include \"planted/Plain.h\""
  "header in a new top-level folder that includes app/, included from foundation|+planted/Bridge.h|#pragma once\n#include \"app/PageFetcher.h\"|$(first_source foundation/text)|#include \"planted/Bridge.h\""
  "#include_next upward|$(first_source foundation/text)|#include_next <app/PageFetcher.h>"
  "%:include upward|$(first_source foundation/text)|%:include \"app/PageFetcher.h\""
  "comment between # and include|$(first_source foundation/text)|# /* planted */ include \"app/PageFetcher.h\""
  "line splice between # and include|$(first_source foundation/text)|"'#\\\ninclude "app/PageFetcher.h"'
  "#include MACRO upward|$(first_source foundation/text)|#define CENWU_PLANTED_HEADER \"app/PageFetcher.h\"\n#include CENWU_PLANTED_HEADER"
  "Qt header in the controls|$(first_source controls)|#include <QWidget>"
  "Qt header the window framework's header already brought in|$(first_source controls)|#include \"platform/ui/KeyCodes.h\"\n#include <QKeyEvent>"
  "new header beside a source, found ahead of the one it included|+$(shadow_beside "$(first_source grid)")|#pragma once\n#include \"app/PageFetcher.h\""
  "new header in the project folder, found ahead of a system header|+curl/curl.h|#pragma once\n#include \"app/PageFetcher.h\""
  "upper layer as an include folder|foundation/CMakeLists.txt|target_include_directories(cenwu_foundation PRIVATE \${PROJECT_SOURCE_DIR}/app)"
  "include upward found through an include folder|foundation/CMakeLists.txt|target_include_directories(cenwu_foundation PRIVATE \${PROJECT_SOURCE_DIR}/foundation)|$(first_source foundation/text)|#include <../app/PageFetcher.h>"
  "upward link in a layer's CMake file|web/CMakeLists.txt|target_link_libraries(cenwu_web PUBLIC cenwu_controls)"
  "browser library linked into the controls|controls/CMakeLists.txt|target_link_libraries(cenwu_controls PUBLIC cenwu_web_browser)"
  "Qt linked from the top-level CMake file|CMakeLists.txt|target_link_libraries(cenwu_foundation PUBLIC Qt6::Widgets)"
  "upward link from a shared CMake file|cmake/Sources.cmake|cmake_language(DEFER DIRECTORY \${CMAKE_SOURCE_DIR} CALL target_link_libraries cenwu_platform_net PUBLIC cenwu_platform_ui)"
  "upper-case link call with a space|foundation/CMakeLists.txt|TARGET_LINK_LIBRARIES (cenwu_foundation PUBLIC Qt6::Widgets)"
  "upward link in a generator expression|web/CMakeLists.txt|target_link_libraries(cenwu_web PUBLIC \$<\$<BOOL:1>:cenwu_grid>)"
  "upward link through a variable|grid/CMakeLists.txt|set(above cenwu_app)\ntarget_link_libraries(cenwu_grid PRIVATE \${above})"
  "upward link through another library|foundation/CMakeLists.txt|add_library(cenwu_between INTERFACE)\ntarget_link_libraries(cenwu_between INTERFACE cenwu_web)\ntarget_link_libraries(cenwu_foundation PRIVATE cenwu_between)"
  "Qt through link_libraries|^foundation/CMakeLists.txt|link_libraries(Qt6::Core)"
  "Qt include folder in foundation|foundation/CMakeLists.txt|target_include_directories(cenwu_foundation PRIVATE \$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>)"
  "upper layer's source compiled into a lower one|foundation/CMakeLists.txt|target_sources(cenwu_foundation PRIVATE \${PROJECT_SOURCE_DIR}/$(first_source app))"
  "browser engine linked into the controls|controls/CMakeLists.txt|target_link_libraries(cenwu_controls PRIVATE Qt6::WebEngineWidgets)"
  "browser engine linked into the window framework|platform/CMakeLists.txt|target_link_libraries(cenwu_platform_ui PRIVATE Qt6::WebEngineCore)"
  "browser engine through a helper library|grid/CMakeLists.txt|add_library(cenwu_helper INTERFACE)\ntarget_link_libraries(cenwu_helper INTERFACE Qt6::WebEngineWidgets)\ntarget_link_libraries(cenwu_grid PRIVATE cenwu_helper)"
  "app/ header forced by -include|foundation/CMakeLists.txt|target_compile_options(cenwu_foundation PRIVATE -include \${PROJECT_SOURCE_DIR}/app/PageFetcher.h)"
  "app/ header forced on whoever links the grid|grid/CMakeLists.txt|target_compile_options(cenwu_grid INTERFACE -include \${PROJECT_SOURCE_DIR}/app/PageFetcher.h)"
  "app/ folder by -I with a bare include|foundation/CMakeLists.txt|target_compile_options(cenwu_foundation PRIVATE -I\${PROJECT_SOURCE_DIR}/app)|$(first_source foundation/text)|#include \"PageFetcher.h\""
  "app/ header precompiled|foundation/CMakeLists.txt|target_precompile_headers(cenwu_foundation PRIVATE \${PROJECT_SOURCE_DIR}/app/PageFetcher.h)"
  "Qt by a link option|foundation/CMakeLists.txt|target_link_options(cenwu_foundation INTERFACE -lQt6Widgets)"
  "app/ header forced by a response file that changed|+planted/flags.rsp|-DCENWU_PLANTED|foundation/CMakeLists.txt|set_source_files_properties(\${PROJECT_SOURCE_DIR}/$(first_source foundation/text) PROPERTIES COMPILE_OPTIONS @\${PROJECT_SOURCE_DIR}/planted/flags.rsp)|check||+planted/flags.rsp|-include app/PageFetcher.h"
)

# The cases run in a few scratch copies side by side: most of the time goes to
# CMake's configures, one process each.
jobs=${CENWU_SELFTEST_JOBS:-3}
layering=${CENWU_LAYERING_DIR:-build/layering}

# run_cases N: the cases N, N + jobs, ... in scratch copy N; the slips the check
# lets through go to $work/missed.N, what it says with -v to $work/said.N.
run_cases() {
  local scratch=$work/copy.$1 name file line i case
  local -a fields planted made
  mkdir -p "$scratch/build/layering"
  cp -r CMakeLists.txt main.cpp cmake platform foundation web controls grid app tests bench tools "$scratch"/
  # The copy starts from this project's preprocessed objects (their cache holds
  # no absolute paths), so only what a slip changes is read again.
  [ -f "$layering/preprocessed.json" ] && cp "$layering/preprocessed.json" "$scratch/build/layering/"
  check() {
    if [ "$verbose" = -v ]; then
      env -u CENWU_LAYERING_DIR "$scratch/tools/check-layering.sh" 2>&1 | sed 's/^/    /'
      return "${PIPESTATUS[0]}"
    fi
    env -u CENWU_LAYERING_DIR "$scratch/tools/check-layering.sh" >/dev/null 2>&1
  }
  if ! check; then
    echo "the check fails on the unchanged project; fix that first" >>"$work/broken"
    return
  fi
  for ((c = $1; c < ${#CASES[@]}; c += jobs)); do
    IFS='|' read -ra fields <<<"${CASES[c]}"
    name=${fields[0]}
    planted=() made=()
    for ((i = 1; i < ${#fields[@]}; i += 2)); do
      file=${fields[i]#[+^]} line=${fields[i + 1]}
      if [ "${fields[i]}" = check ]; then
        [ "$verbose" = -v ] && echo "$name (before the slip):"
        check || echo "$name: the check fails before the slip is planted" >>"$work/missed.$1"
        continue
      fi
      if [[ ${fields[i]} == +* ]]; then
        mkdir -p "$(dirname "$scratch/$file")"
        printf '%b\n' "$line" >"$scratch/$file"
        made+=("$file")
        continue
      fi
      if [ -z "$file" ] || [ ! -f "$scratch/$file" ]; then
        echo "$name: nowhere to plant it ($file)" >>"$work/missed.$1"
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
    if [[ " ${planted[*]} " != *" - "* ]]; then
      [ "$verbose" = -v ] && echo "$name:"
      check
      case $? in
        1) ;;
        0) echo "$name: ${fields[*]:1}" >>"$work/missed.$1" ;;
        *) echo "$name: the project does not configure with it" >>"$work/missed.$1" ;;
      esac
    fi
    for file in "${planted[@]}"; do [ "$file" = - ] || mv "$scratch/$file.orig" "$scratch/$file"; done
    for file in "${made[@]}"; do rm -f "$scratch/$file"; done
  done >"$work/said.$1"
}

for ((n = 0; n < jobs; n++)); do run_cases "$n" & done
wait
[ "$verbose" = -v ] && cat "$work"/said.*

if [ -f "$work/broken" ]; then
  echo "Layering self-test: the check fails on the unchanged project; fix that first." >&2
  exit 1
fi
if cat "$work"/missed.* >/dev/null 2>&1; then
  echo "Layering self-test: the check let these slips through:" >&2
  cat "$work"/missed.* | sed 's/^/  /' >&2
  exit 1
fi
echo "Layering self-test passed (${#CASES[@]} slips caught)."

#!/usr/bin/env bash
# The layers of docs/DESIGN.md, checked from the sources and the CMake files:
#  - every project include goes to the same layer or one below it (the table below),
#    whether written "a/b.h", <a/b.h> or relative to the including file ("../a/b.h");
#  - every library links only libraries of its own layer or below, and
#    foundation/ and web/ reach no Qt library, not even through another one;
#    links are read from every CMake file of the project, not only the layers' own;
#  - Qt headers (<QWidget>, <QtCore/...>, <qwidget.h>) appear only in platform/ui and
#    platform/browser, and on the test side in tests/support/input (synthetic input);
#    tests, benchmarks and tools reach Qt through tests/support/input/TestInput.h
#    (the benchmarks' Qt peers in bench/qt measure Qt itself and include it).
# Exit status 1 with the offending lines when anything goes upward.
# tools/check-layering-selftest.sh plants each kind of slip and proves this check fails on it.
cd "$(dirname "$0")/.." || exit 2

# Layer units, lowest first, and what each may use (itself included).
declare -A MAY_USE=(
  [core]="core"
  [net]="core net"
  [ui]="core ui"
  [browser]="core ui browser"
  [foundation]="core net foundation"
  [web]="core net foundation web"
  [web_browser]="core net ui browser foundation web web_browser"
  # The controls and the grid draw on the window framework; the browser view is
  # the app's, and linking it would load the engine into every control test.
  [controls]="core net ui foundation web controls"
  [grid]="core net ui foundation web controls grid"
  [app]="core net ui browser foundation web web_browser controls grid app"
)
# Units that must stay free of Qt, in their includes and their whole link graph.
QT_FREE="core net foundation web"

# The unit of a project path (a source file or an include) into UNIT, "" when none.
# (Sets a variable instead of printing: the check runs it for every include.)
unit_of_path() {
  case "$1" in
    platform/core/*|platform/os/*) UNIT=core ;;
    platform/net/*) UNIT=net ;;
    platform/ui/*) UNIT=ui ;;
    platform/browser/*) UNIT=browser ;;
    foundation/*) UNIT=foundation ;;
    web/browser/*) UNIT=web_browser ;;
    web/*) UNIT=web ;;
    controls/*) UNIT=controls ;;
    grid/*) UNIT=grid ;;
    app/*) UNIT=app ;;
    *) UNIT="" ;;
  esac
}

# The unit of a library target, "" for one that is not a layer.
unit_of_target() {
  case "$1" in
    cenwu_platform_core) echo core ;;
    cenwu_platform_net) echo net ;;
    cenwu_platform_ui) echo ui ;;
    cenwu_platform_browser) echo browser ;;
    cenwu_foundation) echo foundation ;;
    cenwu_web) echo web ;;
    cenwu_web_browser) echo web_browser ;;
    cenwu_controls) echo controls ;;
    cenwu_grid) echo grid ;;
    cenwu_app) echo app ;;
    *) echo "" ;;
  esac
}

allowed() {  # allowed FROM TO
  local u
  for u in ${MAY_USE[$1]}; do [ "$u" = "$2" ] && return 0; done
  return 1
}

qt_free() {
  local u
  for u in $QT_FREE; do [ "$u" = "$1" ] && return 0; done
  return 1
}

failures=()
QT_INCLUDE='^\s*#\s*include\s*[<"](Q[A-Za-z]|qt[a-z]*/|Qt[A-Za-z]*/|q[a-z0-9_]*\.h[>"])'

# The project path an include names, seen from the including file, into INCLUDED:
# paths that start with "." or name a file beside the includer are taken relative to it.
include_path() {  # include_path FILE TARGET
  local dir=${1%/*}
  if [[ $2 == .* ]] || { [[ $2 == */* ]] && [ -e "$dir/$2" ]; }; then
    INCLUDED=$(realpath -m --relative-to=. "$dir/$2")
  else
    INCLUDED=$2
  fi
}

# 1. Includes: one grep over the layers, read line by line without a process per line.
LAYER_DIRS=(platform foundation web controls grid app)
SOURCES=(--include='*.h' --include='*.cpp' --include='*.hpp')
INCLUDE_RE='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">]'
while IFS= read -r hit; do
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; text=${rest#*:}
  unit_of_path "$file"; from=$UNIT
  [ -n "$from" ] || continue
  [[ $text =~ $INCLUDE_RE ]] || continue
  target=${BASH_REMATCH[1]}
  include_path "$file" "$target"
  unit_of_path "$INCLUDED"; to=$UNIT
  [ -n "$to" ] || continue
  allowed "$from" "$to" || failures+=("$file:$line: $from includes $target ($to)")
done < <(grep -rnHE '^\s*#\s*include\s*[<"]' "${SOURCES[@]}" "${LAYER_DIRS[@]}" | sort)

while IFS= read -r hit; do
  unit_of_path "${hit%%:*}"
  case "$UNIT" in
    ui|browser) ;;
    *) rest=${hit#*:}; failures+=("${hit%%:*}:${rest%%:*}: Qt header in $UNIT: ${rest#*:}") ;;
  esac
done < <(grep -rnHE "$QT_INCLUDE" "${SOURCES[@]}" "${LAYER_DIRS[@]}" | sort)

# Outside the layers (the thin main, tests, benchmarks, tools): Qt only through platform/
# and the tests' synthetic input, except the benchmarks' Qt peers (bench/qt), which
# measure Qt's own code.
hits=$(grep -rnE "$QT_INCLUDE" "${SOURCES[@]}" main.cpp tests bench tools 2>/dev/null |
  grep -v -e '^bench/qt/' -e '^tests/support/input/' || true)
[ -n "$hits" ] && while IFS= read -r h; do failures+=("$h: Qt header outside platform/"); done <<<"$hits"

# 2. The CMake link graph: cenwu_library(NAME ... LIBS ...) and target_link_libraries(NAME ...).
declare -A LINKS=()
while IFS= read -r cm; do
  text=$(sed -e 's/#.*$//' "$cm" | tr '\n' ' ')
  while IFS= read -r call; do
    [ -n "$call" ] || continue
    args=$(sed -E 's/^[a-z_]+\(\s*//; s/\)$//' <<<"$call")
    read -r name rest <<<"$args"
    if [[ $call == cenwu_library* ]]; then
      rest=$(sed -E 's/.*\bLIBS\b//' <<<"$rest")
      grep -qw LIBS <<<"$args" || rest=""
    fi
    rest=$(sed -E 's/\b(PUBLIC|PRIVATE|INTERFACE)\b//g' <<<"$rest")
    LINKS[$name]="${LINKS[$name]} $rest"
  done < <(grep -oE '(cenwu_library|target_link_libraries)\([^)]*\)' <<<"$text")
done < <(find . \( -path ./.git -o -name 'build*' \) -prune -o \
           -type f \( -name CMakeLists.txt -o -name '*.cmake' \) -print | sort)

for name in "${!LINKS[@]}"; do
  from=$(unit_of_target "$name")
  [ -n "$from" ] || continue
  for lib in ${LINKS[$name]}; do
    to=$(unit_of_target "$lib")
    if [ -n "$to" ]; then
      allowed "$from" "$to" || failures+=("link: $name ($from) links $lib ($to)")
    elif qt_free "$from" && [[ $lib == Qt* ]]; then
      failures+=("link: $name ($from) links $lib")
    fi
  done
  # The whole graph below a Qt-free library stays free of Qt.
  if qt_free "$from"; then
    seen=" $name "
    todo="${LINKS[$name]}"
    while [ -n "${todo// /}" ]; do
      read -r lib todo <<<"$todo"
      [[ $seen == *" $lib "* ]] && continue
      seen+="$lib "
      to=$(unit_of_target "$lib")
      if [[ $lib == Qt* ]] || { [ -n "$to" ] && ! qt_free "$to"; }; then
        failures+=("link: $name ($from) reaches $lib")
      fi
      todo="$todo ${LINKS[$lib]}"
    done
  fi
done

if [ ${#failures[@]} -gt 0 ]; then
  echo "Layering: calls that do not go downward (see docs/DESIGN.md, Layers):" >&2
  printf '  %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "Layering check passed."

#!/usr/bin/env bash
# The layers of docs/DESIGN.md, checked from the sources and from what CMake makes
# of the CMake files:
#  - every project include goes to the same layer or one below it (the table below),
#    whether written "a/b.h", <a/b.h>, relative to the including file ("../a/b.h")
#    or through ".." ("foundation/../app/b.h"): each include is looked up as the
#    compiler looks it up (beside the includer for quotes, then the target's include
#    folders in order) and its path made canonical before its layer is read;
#  - the link graph is CMake's own (tools/layering-cmake.py configures the project
#    into a scratch folder with its graph output and file API), so calls in any
#    spelling or case, variables, generator expressions and link_libraries count
#    as CMake counts them: every library reaches only libraries of its own layer or
#    below, even through another library, and foundation/ and web/ reach no Qt
#    library at all;
#  - a layer library compiles only sources of the layers it may use, and its include
#    folders lie in those layers (or the project folder, or CMake's build folder);
#    foundation/ and web/ have no Qt include folder;
#  - Qt headers (<QWidget>, <QtCore/...>, <qwidget.h>) appear only in platform/ui and
#    platform/browser, and on the test side in tests/support/input (synthetic input);
#    tests, benchmarks and tools reach Qt through tests/support/input/TestInput.h
#    (the benchmarks' Qt peers in bench/qt measure Qt itself and include it).
# The scratch configure is kept in $CENWU_LAYERING_DIR (build/layering unless set)
# and repeated only when a CMake file or the list of files changed.
# Exit status 1 with the offending lines when anything goes upward, 2 when CMake
# cannot configure the project.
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

# The library target of each unit, and the unit of each layer library.
declare -A TARGET_OF=(
  [core]=cenwu_platform_core [net]=cenwu_platform_net [ui]=cenwu_platform_ui
  [browser]=cenwu_platform_browser [foundation]=cenwu_foundation [web]=cenwu_web
  [web_browser]=cenwu_web_browser [controls]=cenwu_controls [grid]=cenwu_grid [app]=cenwu_app
)
declare -A UNIT_OF_TARGET=()
for u in "${!TARGET_OF[@]}"; do UNIT_OF_TARGET[${TARGET_OF[$u]}]=$u; done

# The unit of a library target into UNIT, "" for one that is not a layer.
unit_of_target() {
  UNIT=""
  [ -n "$1" ] && UNIT=${UNIT_OF_TARGET[$1]}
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

# What CMake makes of the project: link edges, include folders and sources by target.
facts=$(python3 tools/layering-cmake.py . "${CENWU_LAYERING_DIR:-build/layering}") || exit 2
declare -A LINKS=() ROOTS=()
while read -r kind name value; do
  case $kind in
    link) LINKS[$name]+=" $value" ;;
    root) ROOTS[$name]+="$value"$'\n' ;;
    source)
      unit_of_target "$name"; from=$UNIT
      unit_of_path "$value"; to=$UNIT
      if [ -n "$from" ] && [ -n "$to" ] && ! allowed "$from" "$to"; then
        failures+=("cmake: $name ($from) compiles $value ($to)")
      fi ;;
  esac
done <<<"$facts"

# The include folders of each layer: none in a layer it may not use (a folder there
# would let a bare name reach upward), and no Qt folder for a Qt-free one.
for name in "${!ROOTS[@]}"; do
  unit_of_target "$name"; from=$UNIT
  [ -n "$from" ] || continue
  while IFS= read -r root; do
    [ -n "$root" ] || continue
    if [[ $root == /* ]]; then
      if qt_free "$from" && [[ ${root,,} =~ /qt[0-9]*(/|$) ]]; then
        failures+=("cmake: $name ($from) includes from $root")
      fi
      continue
    fi
    unit_of_path "$root/"
    if [ -n "$UNIT" ] && ! allowed "$from" "$UNIT"; then
      failures+=("cmake: $name ($from) includes from $root ($UNIT)")
    fi
  done <<<"${ROOTS[$name]}"
done

# path with "." and ".." taken out, as far as it goes, into NORMAL.
normal_path() {
  local IFS=/ part lead=""
  local -a parts kept=()
  [[ $1 == /* ]] && lead=/
  set -f; parts=($1); set +f
  for part in "${parts[@]}"; do
    case $part in
      ''|.) ;;
      ..) if [ ${#kept[@]} -gt 0 ] && [ "${kept[-1]}" != .. ]; then unset 'kept[-1]'
          elif [ -z "$lead" ]; then kept+=(..); fi ;;
      *) kept+=("$part") ;;
    esac
  done
  NORMAL="$lead${kept[*]}"
  [ -n "$NORMAL" ] || NORMAL=.
}

# The project path an include names, seen from FILE of unit FROM, into INCLUDED:
# found as the compiler finds it, a quoted one beside the includer first, then
# in the include folders of the unit's library in order; one found nowhere is
# read as written (relative to the includer when it starts with ".").
include_path() {  # include_path FILE FROM QUOTE TARGET
  local dir=${1%/*} root
  local -a roots
  if [ "$3" = '"' ] && [ -e "$dir/$4" ]; then normal_path "$dir/$4"; INCLUDED=$NORMAL; return; fi
  local IFS=$'\n'
  set -f; roots=(${ROOTS[${TARGET_OF[$2]}]}); set +f
  for root in "${roots[@]}"; do
    if [ -e "$root/$4" ]; then normal_path "$root/$4"; INCLUDED=$NORMAL; return; fi
  done
  if [[ $4 == .* ]]; then normal_path "$dir/$4"; else normal_path "$4"; fi
  INCLUDED=$NORMAL
}

# 1. Includes: one grep over the layers, read line by line without a process per line.
LAYER_DIRS=(platform foundation web controls grid app)
SOURCES=(--include='*.h' --include='*.cpp' --include='*.hpp')
INCLUDE_RE='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">]'
while IFS= read -r hit; do
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; text=${rest#*:}
  unit_of_path "$file"; from=$UNIT
  [ -n "$from" ] || continue
  [[ $text =~ $INCLUDE_RE ]] || continue
  target=${BASH_REMATCH[2]}
  include_path "$file" "$from" "${BASH_REMATCH[1]}" "$target"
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

# 2. The link graph: every library a layer library reaches, directly or through
# any other target, is of its own layer or below; a Qt-free one reaches no Qt.
for name in "${!LINKS[@]}"; do
  unit_of_target "$name"; from=$UNIT
  [ -n "$from" ] || continue
  declare -A seen=([$name]=1)
  set -f; todo=(${LINKS[$name]}); set +f
  while [ ${#todo[@]} -gt 0 ]; do
    lib=${todo[0]}; todo=("${todo[@]:1}")
    [ -n "${seen[$lib]}" ] && continue
    seen[$lib]=1
    unit_of_target "$lib"; to=$UNIT
    how=reaches
    [[ " ${LINKS[$name]} " == *" $lib "* ]] && how=links
    if [ -n "$to" ] && ! allowed "$from" "$to"; then
      failures+=("link: $name ($from) $how $lib ($to)")
    elif qt_free "$from" && { [[ $lib =~ ^Qt|[Qq]t[56] ]] || { [ -n "$to" ] && ! qt_free "$to"; }; }; then
      failures+=("link: $name ($from) $how $lib")
    fi
    set -f; todo+=(${LINKS[$lib]}); set +f
  done
  unset seen
done

if [ ${#failures[@]} -gt 0 ]; then
  echo "Layering: calls that do not go downward (see docs/DESIGN.md, Layers):" >&2
  printf '  %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "Layering check passed."

#!/usr/bin/env bash
# The layers of docs/DESIGN.md, checked against what CMake and the compiler make of
# the project: tools/layering-cmake.py configures it into a scratch folder with
# CMake's graph output and file API and runs the preprocessor (nothing else) over
# every compile command. It fails when
#  - an object of a layer library reads a project file of a layer it may not use
#    (the table below), or one that lies in no layer. The reads are the
#    preprocessor's own, so every spelling it accepts (#include_next, %:include, a
#    comment or line splice in the directive, a macro), .inc files, -include and -I
#    options and precompiled headers count as they do in a build;
#  - an include directive outside platform/ui and platform/browser names a Qt
#    header (a file under a qt, qt5 or qt6 folder); on the test side
#    tests/support/input (synthetic input) and bench/qt (the benchmarks' peers,
#    which measure Qt itself) may;
#  - a layer library reaches, in CMake's link graph and through any target, a
#    library of a layer it may not use, or links an outside library that is not
#    its own: only platform's libraries link outside libraries, each those of
#    OWN_LIBS below, so the window framework alone links Qt's widgets and the
#    browser view alone the engine; a Qt-free one reaches no Qt library at all;
#  - a layer library hands link options to whoever links it (they bypass the graph);
#  - a layer library compiles a source of a layer it may not use, has an include
#    folder (include directories and -I, -iquote, -isystem, -idirafter options,
#    its own and those it hands on) in one, a Qt folder when it is Qt-free, or
#    puts a file of one before its sources (-include, -imacros, precompiled headers);
#  - the preprocessor cannot read an object to its end.
# The scratch folder is $CENWU_LAYERING_DIR (build/layering unless set); the
# configure is repeated only when a CMake file changed or a source glob finds other
# files, and an object is preprocessed again only when it, a file it reads or a response
# file it names changed, or a file appeared where it looked for one (a new header ahead
# of the one it found).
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
  [foundation]="core foundation"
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
# The outside libraries each platform library links itself; no other layer links one.
# (libcurl, libpsl and libcrypto are opened at their first use: only their headers count.)
declare -A OWN_LIBS=(
  [core]="Threads::Threads dl PkgConfig::PCRE2"
  [ui]="Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Svg PkgConfig::XCB"
  [browser]="Qt6::WebEngineWidgets Qt6::OpenGLWidgets Qt6::Quick"
)

# The unit of a project path (a source file or an include) into UNIT, "" when none.
# (Sets a variable instead of printing: the check runs it for every file read.)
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

report() {  # report [NOTE]: print the failures and stop, if there are any
  [ ${#failures[@]} -gt 0 ] || return 0
  echo "Layering: calls that do not go downward (see docs/DESIGN.md, Layers):" >&2
  printf '  %s\n' "${failures[@]}" >&2
  [ -z "${1:-}" ] || echo "$1" >&2
  exit 1
}

facts() {  # facts cmake|compiler: what CMake or the compiler make of the project
  python3 tools/layering-cmake.py . "${CENWU_LAYERING_DIR:-build/layering}" "$1"
}

# 1. CMake: the link graph, include folders, forced files, sources, link options.
facts=$(facts cmake) || exit 2
declare -A LINKS=() ROOTS=() PROJECT_TARGET=()
while IFS=$'\t' read -r kind name value; do
  case $kind in
    target) PROJECT_TARGET[$name]=1 ;;
    link) LINKS[$name]+=" $value" ;;
    root) ROOTS[$name]+="$value"$'\n' ;;
    source|force)
      unit_of_target "$name"; from=$UNIT
      [ -n "$from" ] || continue
      unit_of_path "$value"; to=$UNIT
      if [ -n "$to" ] && ! allowed "$from" "$to"; then
        what=compiles; [ "$kind" = force ] && what="puts before its sources"
        failures+=("cmake: $name ($from) $what $value ($to)")
      fi ;;
    passes)
      unit_of_target "$name"
      [ -n "$UNIT" ] && failures+=("cmake: $name ($UNIT) hands the link option $value to whoever links it") ;;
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

# The outside libraries a unit may bring in: its own and all they link, into
# OWN_CLOSURE[unit] as " a b c ".
declare -A OWN_CLOSURE=()
own_closure() {
  local lib
  [ -n "${OWN_CLOSURE[$1]+set}" ] && return
  local -A got=()
  local -a todo
  set -f; todo=(${OWN_LIBS[$1]}); set +f
  while [ ${#todo[@]} -gt 0 ]; do
    lib=${todo[0]}; todo=("${todo[@]:1}")
    [ -n "${got[$lib]}" ] && continue
    got[$lib]=1
    set -f; todo+=(${LINKS[$lib]}); set +f
  done
  OWN_CLOSURE[$1]=" ${!got[*]} "
}

# The link graph: every edge a layer library reaches, directly or through any other
# target. A project library must be of its own layer or below. An outside library
# may hang from another outside library (what it needs) or from a project target on
# behalf of the nearest layer library above it on the way, which must own it: a
# helper target (Qt's resource library of the window framework) speaks for the
# layer library that links it.
for name in "${!LINKS[@]}"; do
  unit_of_target "$name"; from=$UNIT
  [ -n "$from" ] || continue
  declare -A seen=(["$name|$from"]=1)
  todo=("$name|$from")
  while [ ${#todo[@]} -gt 0 ]; do
    at=${todo[0]%|*} owner=${todo[0]##*|}; todo=("${todo[@]:1}")
    set -f
    for lib in ${LINKS[$at]}; do
      how="reaches $lib through $at"; [ "$at" = "$name" ] && how="links $lib"
      next=$owner
      unit_of_target "$lib"; to=$UNIT
      if [ -n "$to" ]; then
        if ! allowed "$from" "$to"; then
          failures+=("link: $name ($from) $how ($to)")
        elif qt_free "$from" && ! qt_free "$to"; then
          failures+=("link: $name ($from) $how, which is not Qt-free")
        fi
        next=$to
      elif [ -z "${PROJECT_TARGET[$lib]}" ] && [ -n "${PROJECT_TARGET[$at]}" ]; then
        # An outside library hanging from a project target; what it needs in turn is its own business.
        own_closure "$owner"
        if [[ ${OWN_CLOSURE[$owner]} != *" $lib "* ]]; then
          failures+=("link: $name ($from) $how, an outside library that no $owner library may link")
        elif qt_free "$from" && [[ $lib =~ ^Qt|[Qq]t[56] ]]; then
          failures+=("link: $name ($from) $how, which is Qt")
        fi
      fi
      if [ -z "${seen[$lib|$next]}" ]; then seen[$lib|$next]=1; todo+=("$lib|$next"); fi
    done
    set +f
  done
  unset seen
done

# Reading every object is the slow part: it waits until CMake's part is clean.
report "(The includes are read once these are mended.)"

# 2. The compiler: every project file each object reads, and the Qt headers named.
facts=$(facts compiler) || exit 2
while IFS=$'\t' read -r kind name value by; do
  case $kind in
    reads)
      unit_of_target "$name"; from=$UNIT
      [ -n "$from" ] || continue
      unit_of_path "$value"; to=$UNIT
      where="included by $by"; [ "$by" = - ] && where="from its compile command"
      # What a file of a forbidden layer includes in turn is that file's slip.
      unit_of_path "$by"
      [ -n "$UNIT" ] && ! allowed "$from" "$UNIT" && continue
      if [ -z "$to" ]; then
        failures+=("$name ($from) reads $value, which lies in no layer ($where)")
      elif ! allowed "$from" "$to"; then
        failures+=("$name ($from) reads $value ($to) ($where)")
      fi ;;
    includes)
      shopt -s nocasematch
      if [[ ${value%/*}/ =~ /qt[0-9]*/ ]]; then
        unit_of_path "$name"
        case "$UNIT:$name" in
          ui:*|browser:*|*:tests/support/input/*|*:bench/qt/*) ;;
          *) failures+=("$name: Qt header $value outside platform/ui and platform/browser") ;;
        esac
      fi
      shopt -u nocasematch ;;
    fails) failures+=("$name: the preprocessor cannot read $value: $by") ;;
  esac
done <<<"$facts"

report
echo "Layering check passed."

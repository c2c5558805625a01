#!/usr/bin/env bash
# Compares what one whole run of the program leaves behind with two builds:
#
#   tools/compare-run.sh [-o FOLDER] OLD_BUILD_DIR NEW_BUILD_DIR
#
# Each build's gallery plays the scene "program-compare" under xvfb-run (the
# real start-up, window, browser view, collector, a login handed over and
# passed in the browser page, two exports and the close, against the loopback
# marketplace of tools/testserver; see tools/gallery/CompareScene.cpp). Its
# scene must be the same in both builds. What is compared:
#   export/     every file the CSV export and the templated text export wrote
#               (the text one in GBK, one file per keyword, with descriptions)
#   settings/   the settings folder as the program left it on closing; the
#               UTF-16LE settings file is compared as text (its byte-order
#               mark kept), which is its bytes in another spelling; the list
#               records (ini/列表记录, which builds before them do not write)
#               are left out, and only they
#   requests.txt  every request the marketplace received, in order: method,
#               path, query and every header
#   messages.txt  the message boxes
# Only what legitimately varies between two runs is normalised:
#   - the marketplace's port (every run gets a free one) becomes PORT, in
#     addresses, the Host and Referer headers and the settings file;
#   - the export folder's own path in the messages becomes DIR;
#   - the review request's "callback=jQuery<random>" and "_=<Unix time ms>";
#   - the browser's own traffic: a search page is navigated twice about 100 ms
#     apart, and whether the first navigation reaches the server before the
#     second replaces it (and whether the second then carries
#     "Cache-Control: max-age=0") is timing, so a navigation repeated in a row,
#     with the redirects it led to, counts once, and navigations lose that
#     header; "/favicon.ico" is left out.
#   The program's own HTTP requests are compared whole, repeats included.
# -o keeps both raw and normalised captures in FOLDER (else a temporary folder,
# kept only on a difference). Prints the differences; exit 0 identical, 1
# different, 2 a run failed or a setup error. Builds nothing: build both first
# (the gallery target cenwu_gallery is enough). Takes about a minute.
set -uo pipefail

keep=""
while getopts "o:" opt; do
  case $opt in
    o) keep=$OPTARG ;;
    *) sed -n '2,/^set /p' "$0" | sed '$d' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 2 ] || { sed -n '2,/^set /p' "$0" | sed '$d' >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "compare-run: xvfb-run is missing" >&2; exit 2; }
command -v iconv >/dev/null || { echo "compare-run: iconv is missing" >&2; exit 2; }
for build in "$1" "$2"; do
  [ -x "$build/tools/cenwu_gallery" ] || { echo "compare-run: $build/tools/cenwu_gallery is missing" >&2; exit 2; }
done

if [ -n "$keep" ]; then
  mkdir -p "$keep" || exit 2
  work=$(cd "$keep" && pwd)
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/cenwu-compare-XXXXXX")
fi

# Plays the scene with build $1 into folder $2.
play() {
  local build=$1 dir=$2
  rm -rf "$dir" && mkdir -p "$dir" || return 1
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tools/cenwu_gallery" --page program-compare \
    --compare-folder "$dir" >"$dir/scene.log" 2>&1 || return 1
  rm -rf "$dir/profile"
  [ -s "$dir/requests.txt" ] && [ -s "$dir/settings/软件配置.ini" ] && [ -d "$dir/export" ]
}

# Request blocks: browser navigations without Cache-Control, favicon requests
# dropped. A navigation the browser started itself ("Sec-Fetch-Site: none")
# begins a chain with the navigations that follow from it (redirects, a form);
# a navigation that repeats the one before it is dropped, and so is a chain
# that repeats the chain right before it.
normalise_requests() {
  awk 'function flush() {
         if (chain != "" && chain != last) printf "%s", chain
         if (chain != "") last = chain
         chain = ""
       }
       BEGIN { RS = ""; ORS = "\n\n" }
       {
         if ($0 ~ /^GET \/favicon\.ico\n/) next
         if ($0 ~ /\n\tSec-Fetch-Mode: navigate(\n|$)/) {
           gsub(/\n\tCache-Control: max-age=0/, "")
           if ($0 == lastNavigation) next
           lastNavigation = $0
           if ($0 ~ /\n\tSec-Fetch-Site: none(\n|$)/) flush()
           chain = chain $0 ORS
           next
         }
         flush()
         last = lastNavigation = ""
         print
       }
       END { flush() }'
}

# Normalises the raw capture $1 into folder $2.
normalise() {
  local raw=$1 out=$2 port file
  port=$(tr -dc '0-9' <"$raw/port.txt")
  [ -n "$port" ] || return 1
  rm -rf "$out" && mkdir -p "$out" || return 1
  cp -r "$raw/export" "$raw/settings" "$out/" || return 1
  rm -f "$out/settings/ini/列表记录"
  # Addresses in the exported files (UTF-8 or GBK: ASCII bytes either way).
  grep -rlF "127.0.0.1:$port" "$out/export" | while IFS= read -r file; do
    LC_ALL=C sed -i "s/127\.0\.0\.1:$port/127.0.0.1:PORT/g" "$file"
  done
  iconv -f UTF-16LE -t UTF-8 "$raw/settings/软件配置.ini" | sed "s/127\.0\.0\.1:$port/127.0.0.1:PORT/g" \
    >"$out/settings/软件配置.ini" || return 1
  sed "s#$raw/export#DIR#g" "$raw/messages.txt" >"$out/messages.txt"
  LC_ALL=C sed -e "s/127\.0\.0\.1:$port/127.0.0.1:PORT/g" \
    -e '/^GET \/comment\//s/callback=jQuery[0-9]*/callback=jQueryN/; /^GET \/comment\//s/&_=[0-9]*/\&_=T/' \
    "$raw/requests.txt" | normalise_requests >"$out/requests.txt"
}

status=0
for side in old new; do
  build=$1
  [ $side = new ] && build=$2
  echo "compare-run: $side run ($build)"
  if ! play "$build" "$work/$side-raw"; then
    echo "compare-run: the $side run failed: see $work/$side-raw/scene.log" >&2
    exit 2
  fi
  normalise "$work/$side-raw" "$work/$side" || { echo "compare-run: could not read the $side run's capture" >&2; exit 2; }
  printf '  %s requests (%s after normalising), %s exported files\n' \
    "$(grep -c '^[A-Z]* /' "$work/$side-raw/requests.txt")" "$(grep -c '^[A-Z]* /' "$work/$side/requests.txt")" \
    "$(find "$work/$side/export" -type f | wc -l)"
done

if diff -r "$work/old" "$work/new" >"$work/differences.txt"; then
  echo "compare-run: identical (exports, settings, requests, messages)"
else
  status=1
  echo "compare-run: DIFFERENT ($(wc -l <"$work/differences.txt") lines of diff in $work/differences.txt):"
  head -n 60 "$work/differences.txt"
fi
if [ -z "$keep" ] && [ $status -eq 0 ]; then rm -rf "$work"; else echo "compare-run: captures kept in $work"; fi
exit $status

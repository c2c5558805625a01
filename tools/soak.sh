#!/usr/bin/env bash
# Soak run: the whole program collects from the loopback marketplace on a busy
# machine, and nothing it was served may go missing without a word.
#
#   tools/soak.sh [-n RUNS] [-j PARALLEL] [-k KEYWORDS] [-i SECONDS] [-w LOOPS] [-b BUILD_DIR] [-o FOLDER]
#
# Each run is the gallery's "program-soak" scene under xvfb-run (the real
# start-up, window, browser view, collector and export, against the test
# marketplace on 127.0.0.1) while LOOPS busy loops run (default 2 x cores;
# -w 0 for none); -j runs that many scenes at once, -i is the program's
# "换页间隔秒" (default 0.2), -o keeps every run's folder there (a failed
# run's folder is always kept). Then it checks
#   - the end message "采集完成！总共已采集 N 个" has N the exported rows, and
#     "，M 页未能读取" with as many pages named (keyword and page number) when
#     some could not be read;
#   - every product of every complete search reply is in the export, once,
#     unless the end message names its page, and the export holds no other;
#   - every result page of every keyword was asked for (a keyword whose first
#     page is named ends there);
#   - every page that was never served complete is named.
# One line per run, a total line, exit 1 on any loss (2 on a setup error).
# Builds nothing: run ./dev build first. Takes minutes; not part of ctest.
#
# KEYWORDS is a comma-separated list in the marketplace's keyword forms
# (tools/testserver/FixtureMarketplace.h): "-pN" N pager pages (2N result
# pages), "-lazy" a list that arrives by script, "-emptyK" K empty replies
# per page, "-flakyK" K incomplete replies per page, "-brokenN" page N always
# incomplete, "noresult2021" a keyword without products.
set -uo pipefail
cd "$(dirname "$0")/.."

runs=1
keywords="soak衬衫-p12,soak-lazy-p8,soak-empty2-p3,soak-flaky2-p3,soak-p4-broken5,soak-p2-broken1,noresult2021"
interval=0.2
build=build
loops=$((2 * $(nproc)))
keep=""
jobs=1
while getopts "n:j:k:i:b:w:o:" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    k) keywords=$OPTARG ;;
    i) interval=$OPTARG ;;
    b) build=$OPTARG ;;
    w) loops=$OPTARG ;;
    o) keep=$OPTARG ;;
    *) sed -n '2,/^set /p' "$0" | sed '$d' >&2; exit 2 ;;
  esac
done
gallery="$build/tools/cenwu_gallery"
[ -x "$gallery" ] || { echo "soak: $gallery is missing (./dev build)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "soak: xvfb-run is missing" >&2; exit 2; }

busy=()
stop_busy() { [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null; busy=(); }
trap stop_busy EXIT
trap 'exit 2' INT TERM
for ((i = 0; i < loops; i++)); do
  (while :; do :; done) &
  busy+=($!)
done

# The result pages a keyword has: 2 x its pager count, none without products.
pages_of() {
  case $1 in noresult*) echo 0; return ;; esac
  local n=1 word
  IFS=- read -ra words <<<"$1"
  for word in "${words[@]}"; do [[ $word =~ ^p([0-9]{1,2})$ ]] && n=${BASH_REMATCH[1]}; done
  echo $((2 * n))
}

# The pages the end message names, "keyword<TAB>page", for the keywords of the run:
# a keyword, then its page number after a few other characters ("<keyword> 第 3 页").
named_pages() {
  head -n 1 "$1" | awk -v list="$keywords" '
    { n = split(list, k, ",")
      for (i = 1; i <= n; i++) {
        line = $0
        while ((at = index(line, k[i])) > 0) {
          line = substr(line, at + length(k[i]))
          if (match(line, /^[^0-9a-zA-Z-]*[0-9]+/) && RLENGTH <= 12) {
            page = substr(line, 1, RLENGTH); gsub(/[^0-9]/, "", page)
            print k[i] "\t" page
          }
        }
      } }' | sort -u
}

# Checks one run's folder; prints the run's figures and findings on one line.
check_run() {
  local dir=$1 label=$2 bad=0 notes=""
  local served exported rows seconds pages replies retries failed named message count
  [ -s "$dir/summary.txt" ] || { echo "$label: the scene wrote no summary: FAIL"; return 1; }
  rows=$(awk '/^rows/ {print $2}' "$dir/summary.txt")
  seconds=$(awk '/^seconds/ {print $2}' "$dir/summary.txt")
  message=$(head -n 1 "$dir/messages.txt")
  named_pages "$dir/messages.txt" >"$dir/named.tsv"
  named=$(wc -l <"$dir/named.tsv")

  # The end message: the rows, and as many unread pages as it names.
  [[ $message == "采集完成！总共已采集 $rows 个"* ]] || { bad=1; notes+="; end message \"$message\" for $rows rows"; }
  count=0
  [[ $message =~ ，([0-9]+)\ 页未能读取 ]] && count=${BASH_REMATCH[1]}
  [ "$count" -eq "$named" ] || { bad=1; notes+="; end message counts $count unread pages and names $named"; }
  [ "$named" -gt 0 ] || [ "$message" = "采集完成！总共已采集 $rows 个" ] || { bad=1; notes+="; end message \"$message\""; }

  # Products: each one served complete is exported once, unless its page is named.
  # The product address column holds ".../<sku>.html"; the shop column "index-<id>.html".
  tail -n +2 "$dir/export.csv" 2>/dev/null | grep -ao '/[0-9]\+\.html' | tr -dc '0-9\n' >"$dir/exported.all"
  sort -u "$dir/exported.all" >"$dir/exported.ids"
  exported=$(wc -l <"$dir/exported.all")
  served=$(cut -f1 "$dir/served-skus.tsv" | sort -u | wc -l)
  awk -F'\t' 'FILENAME == ARGV[1] { out[$1] = 1; next }
              FILENAME == ARGV[2] { named[$1 "\t" $2] = 1; next }
              !($1 in out) && !(($2 "\t" $3) in named) && !($1 in seen) { seen[$1] = 1; print $2 "/" $3 }' \
    "$dir/exported.ids" "$dir/named.tsv" "$dir/served-skus.tsv" >"$dir/lost.txt"
  local lost extra
  lost=$(wc -l <"$dir/lost.txt")
  extra=$(cut -f1 "$dir/served-skus.tsv" | sort -u | comm -13 - "$dir/exported.ids" | wc -l)
  if [ "$lost" -gt 0 ]; then bad=1; notes+="; LOST $lost products unnamed ($(sort "$dir/lost.txt" | uniq -c | awk '{printf "%s%s x%d", (NR > 1 ? ", " : ""), $2, $1}'))"; fi
  if [ "$extra" -gt 0 ]; then bad=1; notes+="; $extra products never served"; fi
  if [ "$exported" -ne "$(wc -l <"$dir/exported.ids")" ]; then bad=1; notes+="; products exported twice"; fi
  if [ "$exported" -ne "$rows" ]; then bad=1; notes+="; grid $rows rows, export $exported"; fi

  # Pages: served complete at least once, answered otherwise (no result), or only
  # ever incomplete or empty (failed; those must be named).
  awk -F'\t' '{ key = $1 "\t" $2; seen[key] = 1; if ($3 == "complete" || $3 == "other") done[key] = 1 }
              END { for (k in seen) print k "\t" (k in done ? "ok" : "failed") }' \
    "$dir/served-pages.tsv" | sort >"$dir/pages.tsv"
  pages=$(wc -l <"$dir/pages.tsv")
  replies=$(wc -l <"$dir/served-pages.tsv")
  # A browser fetch navigates twice: every two replies of a page past its first two are a retry.
  retries=$(awk -F'\t' '{ n[$1 "\t" $2]++ } END { for (k in n) r += int((n[k] + 1) / 2) - 1; print r + 0 }' \
    "$dir/served-pages.tsv")
  failed=$(grep -c $'\tfailed$' "$dir/pages.tsv")
  local keyword want page
  IFS=, read -ra list <<<"$keywords"
  for keyword in "${list[@]}"; do
    want=$(pages_of "$keyword")
    # A named first page ends its keyword.
    grep -qxF "$keyword"$'\t1' "$dir/named.tsv" && want=1
    for ((page = 1; page <= want; page++)); do
      awk -F'\t' -v k="$keyword" -v p="$page" '$1 == k && $2 == p { found = 1 } END { exit !found }' "$dir/pages.tsv" ||
        { bad=1; notes+="; page $keyword/$page never asked"; }
    done
  done
  while IFS=$'\t' read -r keyword page; do
    grep -qxF "$keyword"$'\t'"$page" "$dir/named.tsv" || { bad=1; notes+="; page $keyword/$page served incomplete, unnamed"; }
  done < <(awk -F'\t' '$3 == "failed" {print $1 "\t" $2}' "$dir/pages.tsv")

  local per_page=0
  [ "$pages" -gt 0 ] && per_page=$(awk -v s="$seconds" -v p="$pages" 'BEGIN { printf "%.2f", s / p }')
  printf '%s: %d pages, %d replies, %d retries, %d products served, %d exported, %d lost unnamed, %d pages incomplete on purpose, %d named unread, %s s (%s s/page):%s\n' \
    "$label" "$pages" "$replies" "$retries" "$served" "$exported" "$lost" "$failed" "$named" "$seconds" "$per_page" \
    "$([ $bad -eq 0 ] && echo " OK" || echo " FAIL:${notes#;}")"
  echo "$pages $replies $retries $served $lost $failed $named $seconds" >"$dir/figures"
  return $bad
}

# One scene and its check; the check's line goes to the folder's "line".
run_one() {
  local dir=$1 label=$2
  xvfb-run -a -s "-screen 0 1600x1000x24" "$gallery" --page program-soak --soak-folder "$dir" \
    --keywords "$keywords" --interval "$interval" >"$dir/scene.log" 2>&1
  check_run "$dir" "$label" >"$dir/line" 2>&1
}

failures=0
total_pages=0 total_replies=0 total_retries=0 total_served=0 total_lost=0 total_failed=0 total_named=0 total_seconds=0
for ((first = 1; first <= runs; first += jobs)); do
  dirs=() pids=()
  for ((run = first; run < first + jobs && run <= runs; run++)); do
    dir=$(mktemp -d "${TMPDIR:-/tmp}/cenwu-soak-XXXXXX")
    dirs+=("$dir")
    run_one "$dir" "run $run/$runs (load $loops)" &
    pids+=($!)
    # xvfb-run -a takes the first free display: let one start before the next looks.
    [ $((run + 1)) -lt $((first + jobs)) ] && sleep 3
  done
  for ((i = 0; i < ${#pids[@]}; i++)); do
    run=$((first + i)) dir=${dirs[i]}
    ok=1
    wait "${pids[i]}" || { ok=0; failures=$((failures + 1)); }
    cat "$dir/line"
    if [ -f "$dir/figures" ]; then
      read -r p r t s l f n sec <"$dir/figures"
      total_pages=$((total_pages + p)) total_replies=$((total_replies + r)) total_retries=$((total_retries + t))
      total_served=$((total_served + s)) total_lost=$((total_lost + l)) total_failed=$((total_failed + f))
      total_named=$((total_named + n))
      total_seconds=$(awk -v a="$total_seconds" -v b="$sec" 'BEGIN { print a + b }')
    fi
    rm -rf "$dir/profile" "$dir/settings"
    if [ -n "$keep" ]; then
      mkdir -p "$keep" && mv "$dir" "$keep/run-$run"
    elif [ $ok -eq 1 ]; then
      rm -rf "$dir"
    else
      echo "  kept $dir"
    fi
  done
done
stop_busy
printf 'total: %d runs, %d failed, %d pages, %d replies, %d retries, %d products served, %d lost unnamed, %d pages incomplete on purpose, %d named unread, %.2f s/page\n' \
  "$runs" "$failures" "$total_pages" "$total_replies" "$total_retries" "$total_served" "$total_lost" "$total_failed" \
  "$total_named" \
  "$(awk -v s="$total_seconds" -v p="$total_pages" 'BEGIN { print (p > 0 ? s / p : 0) }')"
[ "$failures" -eq 0 ]

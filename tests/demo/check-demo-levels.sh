#!/usr/bin/env bash
# Renders the demonstration as the main command does and measures it as the README tells a user
# to (sox's stats over the steady part of a step), then holds each level against the README's
# table, the range it states and the peak line it quotes: the text cannot drift from the product.
# usage: check-demo-levels.sh SOURCE_DIR PLUGHOST MODULE FOLDER
set -euo pipefail
source_dir=$1 host=$2 module=$3 folder=$4
readme=$source_dir/README.md
prose=$(tr -s ' \n' ' ' <"$readme") # the README's words, whatever its line breaks
command -v sox >/dev/null || { echo "sox is not installed (scripts/install-deps.sh installs it)"; exit 1; }
mkdir -p "$folder"
summary=$("$source_dir/scripts/render-demo.sh" "$host" "$module" "$folder")

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Whether two levels in dB agree to the README's one decimal.
agrees() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 0.051 && d > -0.051) }'; }
# One row of sox's stats ("Pk lev dB" or "RMS lev dB"): overall, left, right.
stats_row() { sox -V1 "$1" -n trim "$2" "$3" stats 2>&1 | awk -v row="$4" 'index($0, row) == 1 { print $(NF-2), $(NF-1), $NF }'; }

# | loud (`trim 0.8 0.2`) | -3.0, -6.0 dBFS | -29.0, -28.5 dBFS | -32.2 dBFS |
rows=$(grep -E '^ *\| (loud|quiet) \(`trim [0-9.]+ [0-9.]+`\)' "$readme" || true)
[ "$(printf '%s\n' "$rows" | grep -c .)" -eq 2 ] || fail "the README has no loud and quiet row in its level table"
declare -A out_rms
while IFS= read -r row; do
  [ -n "$row" ] || continue
  step=$(sed -E 's/^ *\| ([a-z]+).*/\1/' <<<"$row")
  read -r start length < <(sed -E 's/.*`trim ([0-9.]+) ([0-9.]+)`.*/\1 \2/' <<<"$row")
  read -r in_peak in_rms out_left out_right out_overall <<<"$(cut -d'|' -f3- <<<"$row" | grep -oE -- '-?[0-9]+\.[0-9]+' | tr '\n' ' ')"
  read -r pk _ _ < <(stats_row "$folder/demo-in.wav" "$start" "$length" "Pk lev dB")
  read -r in_measured _ _ < <(stats_row "$folder/demo-in.wav" "$start" "$length" "RMS lev dB")
  agrees "$pk" "$in_peak" || fail "$step step in: peak $pk dBFS, the README says $in_peak"
  agrees "$in_measured" "$in_rms" || fail "$step step in: RMS $in_measured dBFS, the README says $in_rms"
  read -r _ left right < <(stats_row "$folder/demo-out.wav" "$start" "$length" "Pk lev dB")
  read -r rms _ _ < <(stats_row "$folder/demo-out.wav" "$start" "$length" "RMS lev dB")
  agrees "$left" "$out_left" || fail "$step step out: left peak $left dBFS, the README says $out_left"
  agrees "$right" "$out_right" || fail "$step step out: right peak $right dBFS, the README says $out_right"
  agrees "$rms" "$out_overall" || fail "$step step out: RMS $rms dBFS, the README says $out_overall"
  out_rms[$step]=$rms
  echo "$step step: in $pk dBFS peak, $in_measured dBFS RMS; out $left, $right dBFS peak, $rms dBFS RMS"
done <<<"$rows"

# "... come out 5.1 dB apart ..."
stated=$(grep -oE 'come out [0-9]+\.[0-9] dB apart' <<<"$prose" | grep -oE '[0-9]+\.[0-9]' | head -1 || true)
if [ -z "$stated" ]; then
  fail "the README states no range (\"come out N dB apart\")"
elif [ -n "${out_rms[loud]:-}" ] && [ -n "${out_rms[quiet]:-}" ]; then
  range=$(awk -v l="${out_rms[loud]}" -v q="${out_rms[quiet]}" 'BEGIN { printf "%.1f", l - q }')
  agrees "$range" "$stated" || fail "loud and quiet steps come out $range dB apart, the README says $stated"
fi

peak_line=$(grep -E '^peak: ' <<<"$summary" | sed -E 's/ +/ /g')
grep -qF "\"$peak_line\"" <<<"$prose" || fail "plughost prints \"$peak_line\", which the README does not quote"
[ "$failures" -eq 0 ] || exit 1
echo "the README's levels hold"

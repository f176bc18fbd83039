#!/usr/bin/env bash
# Writes the fuzz targets' seed inputs into the folder given: texts/ holds small texts in code
# page 932, EUC-JP, ISO-2022-JP and ASCII, each with CR LF, LF and CR breaks and once with a
# NUL, and in UTF-16; masks/ holds mask, name and entry triples for the mask target. Made afresh on each run,
# so only this script is kept in the repository.
set -euo pipefail
out=$1
mkdir -p "$out/texts" "$out/masks"

sample='あいう漢字テキスト

ABC ｶﾀｶﾅ abc
～ ― ＼ 〓 表示
終わり'
for encoding in CP932 EUC-JP ISO-2022-JP-3 ASCII; do
  name=${encoding,,}
  lf="$out/texts/$name-lf"
  printf '%s\n' "$sample" | iconv -c -f UTF-8 -t "$encoding" > "$lf" 2>/dev/null || true
  sed 's/$/\r/' "$lf" > "$out/texts/$name-crlf"
  tr '\n' '\r' < "$lf" > "$out/texts/$name-cr"
  { head -n 1 "$lf"; printf 'A\0B'; tail -n +2 "$lf"; } > "$out/texts/$name-nul"
done
for encoding in UTF-16LE UTF-16BE UTF-16; do
  printf '%s\n' "$sample" | iconv -f UTF-8 -t "$encoding" > "$out/texts/${encoding,,}" 2>/dev/null || true
done
# Patterns that ran away for seconds on a single line, for the pattern target: the pattern (its
# backslashes doubled, also the trail byte of ソ), a backslash and a byte that end it, the line,
# and the target's choices read from the end (part size, threads, case).
runaway() {
  { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | LC_ALL=C sed 's/\\/\\\\/g'; printf '\\n'
    printf '%s1' "$2" | iconv -f UTF-8 -t CP932
    printf '\x03\xff\x01\x00'; } > "$out/texts/runaway-$3"
}
repeat() { local text=; for ((i = 0; i < $2; i++)); do text+=$1; done; printf '%s' "$text"; }
runaway 'a*a+1.' "$(repeat a 4000)" 1
runaway 'a*[^b]+1.' "$(repeat a 4000)" 2
runaway 'イ*[^a]+1.' "$(repeat イ 2000)" 3
runaway '[ｱ-ﾝ]X　{0,}|イ*[^ソaa-z]+1[^ソソソ]+' "$(repeat イ 1990)" 4
printf '' > "$out/texts/empty"
printf '\r\n\r\n\n\r' > "$out/texts/breaks"

# The mask target reads its strings one after another, each ended by a backslash and a byte
# (a doubled backslash stands for one).
i=0
while IFS= read -r line; do
  printf '%b' "$line" > "$out/masks/mask-$i"
  i=$((i + 1))
done <<'MASKS'
*.txt\\nREADME.TXT\\nfile
*.*\\nnoext\\nx
a?c;*.doc;\\nabc\\n..
*\xe3\x81\x82*\\nx\xe3\x81\x82y.txt\\n\xe3\x81\x82
C:\\\\dir\\\\a.txt\\n\x81\\\\x.txt\\nb
/a/./b/../c//\\n/usr/../etc/\\nname
MASKS

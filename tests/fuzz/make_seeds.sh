#!/usr/bin/env bash
# Writes the fuzz targets' seed inputs into the folder given: texts/ holds small texts in code
# page 932, EUC-JP, ISO-2022-JP and ASCII, each with CR LF, LF and CR breaks and once with a
# NUL, and in UTF-16; masks/ holds mask, name and entry triples for the mask target. Made afresh on each run,
# so only this script is kept in the repository.
set -euo pipefail
out=$1
mkdir -p "$out/texts" "$out/masks" "$out/archives"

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

# The archive target starts from small archives of the formats the browser enters, written by
# Python's own modules (and an lzh written byte by byte) when Python is there.
if command -v python3 > /dev/null; then
  python3 - "$out/archives" <<'PY'
import io, sys, tarfile, zipfile, struct
out = sys.argv[1]
text = "あいう\r\n\r\n漢字\n".encode("cp932")
with zipfile.ZipFile(out + "/utf8.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("日本語/読んでね.txt", text)
    z.writestr("a.txt", b"a\n")
with zipfile.ZipFile(out + "/stored.zip", "w") as z:
    z.writestr("dir/", b"")
    z.writestr("dir/b.txt", text)
for mode, name in (("w:gz", "tree.tar.gz"), ("w:bz2", "tree.tar.bz2"), ("w:xz", "tree.tar.xz"), ("w", "tree.tar")):
    with tarfile.open(out + "/" + name, mode) as t:
        info = tarfile.TarInfo("a/b/c.txt")
        info.size = len(text)
        t.addfile(info, io.BytesIO(text))
name = "資料\\表.txt".encode("cp932")
data = b"lzh\r\n"
crc = 0
for b in data:
    crc ^= b
    for _ in range(8):
        crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
body = b"-lh0-" + struct.pack("<IIIBB", len(data), len(data), 0x210000, 0x20, 0) + bytes([len(name)]) + name + struct.pack("<H", crc)
open(out + "/old.lzh", "wb").write(bytes([len(body), sum(body) & 0xFF]) + body + data + b"\0")
PY
fi

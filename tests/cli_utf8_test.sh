#!/bin/sh
# glyfor-cli on UTF-8 sources (--input-charset utf-8, or entry 7 of the settings): what it
# collects against iconv's CP932, the gcc conversion, and the exact lines on stderr.
# Usage: cli_utf8_test.sh GLYFOR_CLI FIXTURE_DIR WORK_DIR
set -eu

cli=$1
fixtures=$2
work=$3

. "$(dirname "$0")/cli_support.sh"

# stderr_is PRINTF_FORMAT: stderr is exactly these bytes.
stderr_is() {
    # shellcheck disable=SC2059
    printf "$1" > "$work/expected_stderr"
    cmp -s "$work/expected_stderr" "$work/stderr" ||
        fail "stderr: $(cat "$work/stderr"); expected: $(cat "$work/expected_stderr")"
}

# A Glyfor.ini as the window saves it, entries 5 (literals only) and 7 (UTF-8 input) as given.
# write_ini FILE LITERALS UTF8
write_ini() {
    {
        printf '20\r\n0\r\n0\r\n0\r\n0\r\n0\r\n%s\r\n0\r\n%s\r\n' "$2" "$3"
        for entry in 8 9 10 11 12 13 14 15 16 17 18 19; do printf '0\r\n'; done
        printf '5\r\n\r\n\r\n\r\n\r\n\r\n'
    } > "$1"
}

export SOURCE_DATE_EPOCH=1765321500
# Messages show characters in the terminal's character set: UTF-8 here, unless a case says.
export LC_ALL=C.UTF-8
rm -rf "$work"
mkdir -p "$work"
cp "$fixtures/literals.c" "$work/sjis.c"
iconv -f CP932 -t UTF-8 "$fixtures/literals.c" > "$work/utf8.c"
write_ini "$work/utf8.ini" 0 1
write_ini "$work/utf8_literals.ini" 1 1

# The fixture saved as UTF-8 gives what the Shift-JIS original gives, with either way of
# saying so, plainly and with the literal rules; read as Shift-JIS it gives something else.
while IFS='|' read -r name sjis_args utf8_args; do
    before=$failed
    current="$name"
    # shellcheck disable=SC2086
    (cd "$work" && "$cli" scan $sjis_args sjis.c > expected.txt 2> expected_stderr.txt)
    # shellcheck disable=SC2086
    if run 0 scan $utf8_args utf8.c; then
        cmp -s "$work/stdout" "$work/expected.txt" || fail "not the set of the Shift-JIS file"
        cmp -s "$work/stderr" "$work/expected_stderr.txt" || fail "stderr: $(cat "$work/stderr")"
    fi
    # shellcheck disable=SC2086
    (cd "$work" && "$cli" generate $sjis_args -o expected.inc sjis.c)
    # shellcheck disable=SC2086
    if run 0 generate $utf8_args -o utf8.inc utf8.c; then
        cmp -s "$work/utf8.inc" "$work/expected.inc" || fail "not the font of the Shift-JIS file"
    fi
    done_case "$before"
done <<EOF
--input-charset utf-8||--input-charset utf-8
upper case, as gcc takes it||--input-charset UTF-8
entry 7 of the settings||--settings utf8.ini
literals and entry 7|--literals|--settings utf8_literals.ini
literals and the option|--literals|--literals --input-charset utf-8
EOF
before=$failed
(cd "$work" && "$cli" scan sjis.c > expected.txt 2> /dev/null)
if run 0 scan --settings utf8.ini --input-charset cp932 sjis.c; then
    current="--input-charset cp932 over entry 7"
    cmp -s "$work/stdout" "$work/expected.txt" || fail "not the set of the Shift-JIS file"
fi
if run 0 scan utf8.c; then
    current="UTF-8 read as Shift-JIS"
    cmp -s "$work/stdout" "$work/expected.txt" && fail "the same set from the wrong reading"
fi
done_case "$before"

# Every character CP932 has, the user-defined rows aside, written as UTF-8, gives the set of
# what iconv's CP932 makes of it. One character a line: a code the font lacks is dropped, and
# a line break after it keeps the Shift-JIS scan from reading its trail byte afresh.
before=$failed
current="every CP932 character"
LC_ALL=C awk 'BEGIN {
    for (lead = 129; lead <= 239; lead++) {
        if (lead >= 160 && lead <= 223) continue
        for (trail = 64; trail <= 252; trail++) if (trail != 127) printf "%c%c\n", lead, trail
    }
    for (lead = 250; lead <= 252; lead++)
        for (trail = 64; trail <= 252; trail++) if (trail != 127) printf "%c%c\n", lead, trail
}' > "$work/codes.bin"
iconv -c -f CP932 -t UTF-8 "$work/codes.bin" > "$work/all.utf8" 2> /dev/null || true
iconv -f UTF-8 -t CP932 "$work/all.utf8" > "$work/all_twin.txt"
(cd "$work" && "$cli" scan -q all_twin.txt > all_expected.txt 2> all_expected_stderr.txt)
if run 0 scan -q --input-charset utf-8 all.utf8; then
    cmp -s "$work/stdout" "$work/all_expected.txt" || fail "not iconv's set"
    cmp -s "$work/stderr" "$work/all_expected_stderr.txt" ||
        fail "$(cat "$work/stderr"), iconv's: $(cat "$work/all_expected_stderr.txt")"
fi
done_case "$before"

# Where characters are lost, as the compiler would tell: a character without a CP932 code, bytes
# that are no UTF-8, COL in characters; a byte order mark at the start says nothing.
printf '\357\273\277/* caf\303\251 */\nx = "\356\200\200\302\245\342\210\222";\n' > "$work/lost.c"
printf 'y = "\300\257\355\240\200\343\201";' >> "$work/lost.c"
printf 'z = "\343\201' > "$work/cut.c"
no_code='lost.c:1:7: warning: U+00E9 (\303\251) has no CP932 code; the compiler will reject it\n'
malformed='lost.c:3:6: warning: 0xc0 0xaf is not UTF-8 (an overlong form); skipped\nlost.c:3:7: warning: 0xed 0xa0 0x80 is not UTF-8 (a surrogate); skipped\nlost.c:3:8: warning: 0xe3 0x81 is not UTF-8 (a sequence cut short); skipped\n'
dropped='is a user-defined or vendor code the font lacks; the character is dropped'
while IFS='|' read -r name status args message; do
    before=$failed
    # shellcheck disable=SC2086
    if run "$status" $args; then
        current="$name"
        stderr_is "$message"
    fi
    done_case "$before"
done <<EOF
scan|0|scan --input-charset utf-8 lost.c|${no_code}lost.c:2:6: warning: 0xf040 (U+E000) $dropped\n${malformed}1 characters detected\n
scan --literals leaves the comment out|0|scan --literals --input-charset utf-8 lost.c|lost.c:2:6: warning: 0xf040 (U+E000) $dropped\n${malformed}1 characters detected\n0 characters skipped: only outside string literals\n
scan -q|0|scan -q --input-charset utf-8 lost.c|1 characters detected\n
a sequence cut by the end of the file|0|scan --input-charset utf-8 cut.c|cut.c:1:6: warning: 0xe3 0x81 is not UTF-8 (a sequence cut short by the end of the file); skipped\n0 characters detected\n
EOF

# check: a character without a CP932 code is an error, even with -q, and fails the build.
(cd "$work" && "$cli" generate -q -o lost.inc --input-charset utf-8 lost.c)
before=$failed
if run 1 check -q --font lost.inc --input-charset utf-8 lost.c; then
    stderr_is 'lost.c:1:7: error: U+00E9 (\303\251) has no CP932 code; the compiler will reject it\nlost.c:2:6: error: 0xf040 (U+E000) is a user-defined or vendor code the font lacks; the character is dropped\n0 characters missing from lost.inc, 1 dropped, 0 with a blank glyph; 0 characters of it used by no FILE (0 x 28 = 0 bytes of flash)\n1 characters have no CP932 code\n'
fi
if run 1 check -q --literals --font lost.inc --input-charset utf-8 lost.c; then
    current="check --literals: the comment's character is no error"
    stderr_is 'lost.c:2:6: error: 0xf040 (U+E000) is a user-defined or vendor code the font lacks; the character is dropped\n0 characters missing from lost.inc, 1 dropped, 0 with a blank glyph; 0 characters of it used by no FILE (0 x 28 = 0 bytes of flash)\n'
fi
# A terminal that cannot show the character gets its code point alone.
LC_ALL=C
if run 0 scan --input-charset utf-8 cut.c lost.c; then
    stderr_has 'lost.c:1:7: warning: U+00E9 has no CP932 code; the compiler will reject it'
fi
LC_ALL=C.UTF-8
done_case "$before"

# A Shift-JIS file read as UTF-8: ten warnings, then a note that counts the rest.
before=$failed
if run 0 scan --input-charset utf-8 sjis.c; then
    [ "$(grep -a -c 'is not UTF-8' "$work/stderr")" -eq 10 ] || fail "not ten warnings"
    stderr_has 'more places that are not UTF-8; is the file Shift-JIS (--input-charset cp932)?'
fi
done_case "$before"

# A UTF-8 sequence cut by a block of the file, and a pipe, which is read once.
before=$failed
{
    head -c 65535 /dev/zero | tr '\0' 'a'
    printf '\356\200\200\343\201\202'
} > "$work/boundary.c"
if run 0 scan --input-charset utf-8 boundary.c; then
    stderr_is "boundary.c:1:65536: warning: 0xf040 (U+E000) $dropped\n1 characters detected\n"
    [ "$(cat "$work/stdout")" = "$(printf '\202\240')" ] || fail "not the hiragana a"
fi
rm -f "$work/fifo.c"
mkfifo "$work/fifo.c"
timeout 60 cp "$work/lost.c" "$work/fifo.c" &
writer=$!
if run 0 scan -q --input-charset utf-8 fifo.c; then
    stderr_is '1 characters detected\n'
fi
wait "$writer" || fail "the FIFO got no reader"
done_case "$before"

# preview --text-file: a UTF-8 wording file, a byte order mark before it or not, draws the
# picture of its Shift-JIS twin; read as Shift-JIS it draws another. A character without a
# CP932 code cannot be stored, so nothing is drawn.
before=$failed
printf '温度\n設定 ～\n' > "$work/words_utf8.txt"
printf '\357\273\277' | cat - "$work/words_utf8.txt" > "$work/words_bom.txt"
iconv -f UTF-8 -t CP932 "$work/words_utf8.txt" > "$work/words_sjis.txt"
(cd "$work" && "$cli" generate -q -o words.inc words_sjis.txt)
if run 0 preview --text-file words_sjis.txt --size 48x32 -o sjis.png words.inc; then
    for input in words_utf8.txt words_bom.txt; do
        current="preview --input-charset utf-8 $input"
        if run 0 preview --text-file "$input" --input-charset utf-8 --size 48x32 -o utf8.png \
            words.inc; then
            cmp -s "$work/sjis.png" "$work/utf8.png" || fail "not the picture of the Shift-JIS file"
        fi
    done
    if run 0 preview --text-file words_utf8.txt --size 48x32 -o cp932.png words.inc; then
        cmp -s "$work/sjis.png" "$work/cp932.png" && fail "the same picture from the wrong reading"
    fi
fi
if run 1 preview --text-file lost.c --input-charset utf-8 --size 48x32 -o lost.png words.inc; then
    stderr_has 'lost.c: U+00E9'
    [ ! -e "$work/lost.png" ] || fail "a picture was written"
fi
if run 2 preview --input-charset utf-8 words.inc; then
    stderr_has '--input-charset goes with --text-file'
fi
done_case "$before"

# Usage errors.
before=$failed
if run 2 scan --input-charset latin1 utf8.c; then
    stderr_has '--input-charset must be cp932 or utf-8, not latin1'
fi
if run 2 scan utf8.c --input-charset; then
    stderr_has 'option --input-charset needs cp932 or utf-8'
fi
if run 2 check --font lost.inc --input-charset utf-8 --input-charset cp932 lost.c; then
    stderr_has 'option --input-charset given twice'
fi
done_case "$before"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/bin/sh
# The user's own glyphs end to end, from a BDF file that font tools wrote to the firmware's
# reader: the glyphs drawn in tests/fixtures/user_glyphs.txt become a BDF source, each glyph's
# box cropped to its ink as editors save it, which bdftopcf and pcf2bdf convert to PCF and
# back. glyfor-cli reads that file; the generated font must hold exactly the drawn pixels, read
# back by the firmware's reader, and scan and check must take the user-defined codes without a
# word.
# Usage: cli_glyphs_test.sh GLYFOR_CLI CC FIXTURE_DIR WORK_DIR
set -eu

cli=$1
cc=$2
fixtures=$3
work=$4
here=$(cd "$(dirname "$0")/readback" && pwd)

. "$(dirname "$0")/cli_support.sh"
. "$here/check_font.sh"

export SOURCE_DATE_EPOCH=1765321500
rm -rf "$work"
mkdir -p "$work"

# The drawing (a code, then 16 rows of 14 dots, '#' for ink; rows 0..14 may hold ink, BDF y 12
# down to -2) as a BDF font addressed by Shift-JIS code.
awk 'function decimal(text,    i, n) {
         n = 0
         for (i = 1; i <= length(text); ++i) n = n * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
         return n
     }
     function hex(bits,    s, i, n, digits) {
         digits = "0123456789ABCDEF"
         while (length(bits) % 8 != 0) bits = bits "0"
         s = ""
         for (i = 1; i <= length(bits); i += 4) {
             n = substr(bits, i, 1) * 8 + substr(bits, i + 1, 1) * 4 + \
                 substr(bits, i + 2, 1) * 2 + substr(bits, i + 3, 1)
             s = s substr(digits, n + 1, 1)
         }
         return s
     }
     function flush(    y, x, left, right, top, bottom, bits) {
         if (code == "") return
         left = 99; right = -1; top = 99; bottom = -1
         for (y = 0; y < 16; ++y)
             for (x = 0; x < 14; ++x)
                 if (substr(row[y], x + 1, 1) == "#") {
                     if (x < left) left = x
                     if (x > right) right = x
                     if (y < top) top = y
                     if (y > bottom) bottom = y
                 }
         printf "STARTCHAR u%s\nENCODING %d\nSWIDTH 960 0\nDWIDTH 14 0\n", code, decimal(code)
         printf "BBX %d %d %d %d\nBITMAP\n", right - left + 1, bottom - top + 1, left, 12 - bottom
         for (y = top; y <= bottom; ++y) {
             bits = ""
             for (x = left; x <= right; ++x) bits = bits (substr(row[y], x + 1, 1) == "#" ? 1 : 0)
             print hex(bits)
         }
         print "ENDCHAR"
         ++glyphs
     }
     BEGIN {
         print "STARTFONT 2.1"
         print "FONT -glyfor-user-medium-r-normal--14-130-75-75-c-140-glyfor-0"
         print "SIZE 14 75 75\nFONTBOUNDINGBOX 14 15 0 -2"
         print "STARTPROPERTIES 4\nFONT_ASCENT 13\nFONT_DESCENT 2"
         print "CHARSET_REGISTRY \"Glyfor\"\nCHARSET_ENCODING \"0\"\nENDPROPERTIES\nCHARS 4"
     }
     /^[0-9a-f]+$/ { flush(); code = $0; n = 0; next }
     { row[n++] = $0 }
     END { flush(); print "ENDFONT" }' "$fixtures/user_glyphs.txt" > "$work/source.bdf"
bdftopcf -o "$work/user.pcf" "$work/source.bdf"
pcf2bdf -o "$work/glyphs.bdf" "$work/user.pcf"
# The text the firmware shows: the four codes of the drawing.
printf '\210\237\360\100\360\101\371\374' > "$work/menu.txt"

before=$failed
if run 0 scan --glyphs glyphs.bdf menu.txt; then
    printf '\210\237\360\100\360\101\371\374' > "$work/expected"
    cmp -s "$work/stdout" "$work/expected" || fail "scan: not the four characters"
    [ "$(cat "$work/stderr")" = "4 characters detected" ] || fail "scan: $(cat "$work/stderr")"
fi
# Without the glyphs the user-defined codes are lost, loudly.
if run 0 scan menu.txt; then
    grep -q 'menu.txt:1:3: warning: 0xf040' "$work/stderr" || fail "no warning without --glyphs"
fi
done_case "$before"

# The generated file holds exactly the drawn pixels, through the firmware's reader, and no
# other code; the drawing file is the reader's list of expected pixels as it stands.
before=$failed
if run 0 generate --glyphs glyphs.bdf -o user.inc menu.txt; then
    [ ! -s "$work/stderr" ] || fail "generate: $(cat "$work/stderr")"
    current="firmware reader"
    check_font "$cc" "$fixtures/user_glyphs.txt" "$work/user.inc" unsigned "$work/menu.txt" ||
        fail "the firmware reader does not read the drawn glyphs back"
fi
# The editor's cropped boxes and the converted file's whole boxes place the pixels alike.
if run 0 generate --glyphs source.bdf -o cropped.inc menu.txt; then
    cmp -s "$work/user.inc" "$work/cropped.inc" || fail "cropped boxes give another font"
fi
done_case "$before"

# check takes the font with the same glyphs as it stands, and notes what is not built in.
before=$failed
if run 0 check --glyphs glyphs.bdf --font user.inc menu.txt; then
    grep -q 'warning' "$work/stderr" && fail "a warning: $(cat "$work/stderr")"
    grep -qF 'user.inc: note: 1 glyphs differ from the built-in font' "$work/stderr" ||
        fail "no note of the redrawn glyph: $(cat "$work/stderr")"
    grep -qF 'user.inc: note: 3 glyphs come from neither built-in plane' "$work/stderr" ||
        fail "no note of the user-defined glyphs: $(cat "$work/stderr")"
fi
# Without the glyph file, the codes FONT holds are still characters: nothing is dropped.
if run 0 check --font user.inc menu.txt; then
    grep -q 'warning' "$work/stderr" && fail "a warning: $(cat "$work/stderr")"
    grep -qF '0 characters missing from user.inc, 0 dropped, 0 with a blank glyph; 0 characters of it used by no FILE' \
        "$work/stderr" || fail "not all four used: $(cat "$work/stderr")"
fi
done_case "$before"

# The glyph file is an input of the font: make and ninja generate it again when it changes,
# whether --glyphs or the settings file names it.
before=$failed
{
    printf '20\r\n'
    for entry in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19; do printf '0\r\n'; done
    printf '5\r\nglyphs.bdf\r\n\r\n\r\n\r\n\r\n'
} > "$work/team.ini"
while IFS='|' read -r args dep; do
    # shellcheck disable=SC2086
    if run 0 generate $args --depfile user.d -o dep.inc menu.txt; then
        [ "$(cat "$work/user.d")" = "$dep" ] || fail "depfile: $(cat "$work/user.d")"
        cmp -s "$work/dep.inc" "$work/user.inc" || fail "not the font of the glyph file"
    fi
done <<END_OF_CASES
--glyphs glyphs.bdf|dep.inc: glyphs.bdf menu.txt
--settings team.ini|dep.inc: team.ini glyphs.bdf menu.txt
--settings team.ini --glyphs source.bdf|dep.inc: team.ini source.bdf menu.txt
END_OF_CASES
done_case "$before"

# preview --text draws the user's glyphs as the firmware will once the font holds them: over
# a font without them, --glyphs gives the frame of the font generated with them.
before=$failed
"$cli" generate -o "$work/builtin.inc" "$work/menu.txt" 2> /dev/null
if run 0 preview --text-file menu.txt --size 56x16 --scale 1 -o with.png user.inc &&
    run 0 preview --text-file menu.txt --size 56x16 --scale 1 --glyphs glyphs.bdf -o over.png \
        builtin.inc; then
    [ ! -s "$work/stderr" ] || fail "a warning with the glyphs: $(cat "$work/stderr")"
    cmp -s "$work/with.png" "$work/over.png" || fail "not the frame of the font with the glyphs"
fi
if run 0 preview --text-file menu.txt --size 56x16 --scale 1 -o without.png builtin.inc; then
    stderr_has 'menu.txt:1:3: warning: 0xf040'
    cmp -s "$work/with.png" "$work/without.png" && fail "the glyphs were drawn without --glyphs"
fi
done_case "$before"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/bin/sh
# The BDF example of the README's "Your own glyphs", used as the README says: the glyph comes
# out of generate at its code, pixel for pixel where its box puts it (the 14 x 14 font box is
# glyph rows 1..14), read back through the firmware's reader.
# Usage: readme_glyphs_test.sh README GLYFOR_CLI CC WORK_DIR
set -eu

readme=$1
cli=$2
cc=$3
work=$4
here=$(cd "$(dirname "$0")/readback" && pwd)

. "$here/check_font.sh"

rm -rf "$work"
mkdir -p "$work"
awk '/^## Your own glyphs/ { section = 1; next }
     /^## / { section = 0 }
     section && /^```bdf$/ { code = 1; next }
     code && /^```$/ { code = 0; exit }
     code' "$readme" > "$work/glyphs.bdf"
if [ ! -s "$work/glyphs.bdf" ]; then
    echo "readme_glyphs: no BDF example in $readme" >&2
    exit 1
fi
grep -q '^BBX 14 14 0 -2$' "$work/glyphs.bdf" || {
    echo "readme_glyphs: the example is not drawn in the 14 x 14 font box" >&2
    exit 1
}
# The drawing as the reader's list of expected pixels: its code, row 0 blank, the 14 bitmap
# rows, row 15 blank.
awk '/^ENCODING / { printf "%04x\n", $2 }
     /^BITMAP$/ { bitmap = 1; print ".............."; next }
     /^ENDCHAR$/ { bitmap = 0; print ".............."; next }
     bitmap {
         line = ""
         for (i = 1; i <= 4; ++i) {
             n = index("0123456789ABCDEF", substr($0, i, 1)) - 1
             for (bit = 8; bit >= 1; bit /= 2) {
                 line = line (n >= bit ? "#" : ".")
                 if (n >= bit) n -= bit
             }
         }
         print substr(line, 1, 14)
     }' "$work/glyphs.bdf" > "$work/pixels.txt"
code=$(head -n 1 "$work/pixels.txt")
[ "$code" = "f040" ] || { echo "readme_glyphs: the example is at $code, not 0xF040" >&2; exit 1; }
printf '\360\100' > "$work/text.txt"
(cd "$work" && "$cli" generate --glyphs glyphs.bdf -o font.inc text.txt) 2> "$work/stderr"
if [ -s "$work/stderr" ]; then
    echo "readme_glyphs: generate said: $(cat "$work/stderr")" >&2
    exit 1
fi
check_font "$cc" "$work/pixels.txt" "$work/font.inc" unsigned "$work/text.txt"
echo "readme_glyphs: the README's glyph file gives its glyph"

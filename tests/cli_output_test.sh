#!/bin/sh
# The files glyfor-cli writes, tried as a hostile user or an unlucky build would: an output
# named twice or over an input, links planted in shared directories, a kill or a file size
# limit in the middle of a write, and a build that runs again with nothing changed.
# Usage: cli_output_test.sh GLYFOR_CLI GLYPH_DUMP WORK_DIR
set -eu

cli=$1
glyph_dump=$2
work=$3

. "$(dirname "$0")/cli_support.sh"

rm -rf "$work"
mkdir -p "$work"
export SOURCE_DATE_EPOCH=1765321500
printf '\210\237' > "$work/in.c"    # 亜
printf '\210\240' > "$work/other.c" # 唖
{
    printf '20\r\n'
    for entry in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19; do printf '0\r\n'; done
    printf '5\r\n\r\n\r\n\r\n\r\n\210\241\r\n'
} > "$work/team.ini"
# A settings file that names a glyph file, and that file.
{
    printf '20\r\n'
    for entry in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19; do printf '0\r\n'; done
    printf '5\r\nglyphs.bdf\r\n\r\n\r\n\r\n\r\n'
} > "$work/glyphs.ini"
printf 'STARTFONT 2.1\nFONT x\nSIZE 14 75 75\nFONTBOUNDINGBOX 14 14 0 -2\nCHARS 0\nENDFONT\n' \
    > "$work/glyphs.bdf"
"$cli" generate -o "$work/font.inc" "$work/in.c"
cp "$work/font.inc" "$work/font.png"
ln -s in.c "$work/link_to_in.c"
ln "$work/in.c" "$work/hard_in.c"
mkdir -p "$work/sub"

# Every file with its checksum: what a refused command must leave as it was.
snapshot() {
    (cd "$work" && find . -path ./stdout -prune -o -path ./stderr -prune -o -type f -print |
        LC_ALL=C sort | while read -r f; do printf '%s %s\n' "$f" "$(cksum < "$f")"; done)
}

# Two names of one file, one of them an output: exit 1 before anything is read or written,
# both names in the message.
while IFS='|' read -r args first second; do
    before=$failed
    kept=$(snapshot)
    # shellcheck disable=SC2086
    if run 1 $args; then
        stderr_has "glyfor-cli: $first and $second are one file"
        [ "$(snapshot)" = "$kept" ] || fail "files changed"
        [ ! -s "$work/stdout" ] || fail "output despite the error"
    fi
    done_case "$before"
done <<END_OF_CASES
generate -o new.inc --preview new.inc in.c|OUT new.inc|PNG new.inc
generate -o new.inc --preview sub/../new.inc in.c|OUT new.inc|PNG sub/../new.inc
generate -o font.inc --preview font.inc in.c|OUT font.inc|PNG font.inc
generate -o in.c in.c|OUT in.c|FILE in.c
generate -o ./in.c other.c in.c|OUT ./in.c|FILE in.c
generate -o link_to_in.c in.c|OUT link_to_in.c|FILE in.c
generate -o hard_in.c in.c|OUT hard_in.c|FILE in.c
generate -o new.inc --preview other.c in.c other.c|PNG other.c|FILE other.c
generate --settings team.ini -o team.ini in.c|OUT team.ini|INI team.ini
generate --settings team.ini -o new.inc --preview team.ini in.c|PNG team.ini|INI team.ini
generate -o - --preview - in.c|OUT -|PNG -
generate -o new.inc --depfile new.inc in.c|OUT new.inc|DEP new.inc
generate -o new.inc --depfile in.c in.c|DEP in.c|FILE in.c
generate -o new.inc --preview new.d --depfile new.d in.c|PNG new.d|DEP new.d
generate Glyfor.inc|OUT Glyfor.inc|FILE Glyfor.inc
preview -o font.inc font.inc|OUT font.inc|FONT font.inc
preview -o in.c link_to_in.c|OUT in.c|FONT link_to_in.c
preview font.png|OUT font.png|FONT font.png
preview --text A --size 8x8 -o font.inc font.inc|OUT font.inc|FONT font.inc
preview --text-file in.c --size 8x8 -o in.c font.inc|OUT in.c|FILE in.c
preview --text-file link_to_in.c --size 8x8 -o in.c font.inc|OUT in.c|FILE link_to_in.c
generate --glyphs glyphs.bdf -o glyphs.bdf in.c|OUT glyphs.bdf|BDF glyphs.bdf
generate --glyphs glyphs.bdf -o new.inc --depfile glyphs.bdf in.c|DEP glyphs.bdf|BDF glyphs.bdf
generate --settings glyphs.ini -o glyphs.bdf in.c|OUT glyphs.bdf|BDF glyphs.bdf
generate --settings glyphs.ini -o new.inc --preview ./glyphs.bdf in.c|PNG ./glyphs.bdf|BDF glyphs.bdf
preview --glyphs font.png font.inc|OUT font.png|BDF font.png
preview --text A --size 8x8 --glyphs in.c -o in.c font.inc|OUT in.c|BDF in.c
END_OF_CASES

# Several outputs into one device, or one FILE named twice, destroy nothing.
before=$failed
if run 0 generate -o /dev/null --preview /dev/null in.c in.c ./in.c; then
    [ -c /dev/null ] || fail "/dev/null is no longer a device"
fi
done_case "$before"

# Links planted by another user in a sticky, world-writable directory, as /tmp is: followed
# only as the kernel's fs.protected_symlinks would, whatever this machine's setting.
if [ "$(id -u)" -eq 0 ] && id nobody > /dev/null 2>&1; then
    mkdir -p "$work/shared"
    chmod 1777 "$work/shared"
    printf 'precious' > "$work/victim"
    while IFS='|' read -r name link_owner status; do
        before=$failed
        rm -f "$work/shared/Glyfor.inc"
        ln -s ../victim "$work/shared/Glyfor.inc"
        chown -h "$link_owner" "$work/shared/Glyfor.inc"
        if run "$status" generate -o shared/Glyfor.inc in.c; then
            current="$name: $current"
            if [ "$status" -eq 1 ]; then
                stderr_has "glyfor-cli: shared/Glyfor.inc: Permission denied (a link of another user"
                [ "$(cat "$work/victim")" = precious ] || fail "the victim was replaced"
            else
                cmp -s "$work/victim" "$work/font.inc" || fail "the link was not followed"
            fi
            [ -L "$work/shared/Glyfor.inc" ] || fail "the link is gone"
            [ "$(ls -A "$work/shared")" = Glyfor.inc ] || fail "left: $(ls -A "$work/shared")"
        fi
        printf 'precious' > "$work/victim"
        done_case "$before"
    done <<END_OF_CASES
another user's link|nobody|1
my own link|root|0
END_OF_CASES
else
    echo "skipped: links of another user (needs root and the user nobody)"
fi

# A link to nothing is no new file at the place it names.
before=$failed
ln -s sub/nowhere.inc "$work/dangling.inc"
if run 1 generate -o dangling.inc in.c; then
    stderr_has "glyfor-cli: dangling.inc: No such file or directory (a link to a file that does not exist)"
    [ ! -e "$work/sub/nowhere.inc" ] || fail "the file the link names was made"
    [ -L "$work/dangling.inc" ] || fail "the link is gone"
fi
done_case "$before"

# Errors while writing name the file the user named, never the temporary file, and leave
# nothing behind. The read-only directory stops only a user other than root.
"$glyph_dump" "$work/pixels.txt" "$work/all_cells.txt"
"$cli" generate -q -o "$work/full.inc" "$work/all_cells.txt"
# The program and its input go to a directory of their own under /tmp, which that user can
# reach wherever the build tree is.
as_user=
if [ "$(id -u)" -eq 0 ]; then as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"; fi
ro_test=$(mktemp -d /tmp/glyfor-ro.XXXXXX)
cp "$cli" "$work/in.c" "$ro_test/"
mkdir "$ro_test/ro"
chmod 755 "$ro_test"
chmod 555 "$ro_test/ro"
before=$failed
current="generate -o ro/new.inc"
status=0
# shellcheck disable=SC2086
(cd "$ro_test" && $as_user "./$(basename "$cli")" generate -o ro/new.inc in.c) 2> "$work/stderr" ||
    status=$?
[ "$status" -eq 1 ] || fail "exit $status, expected 1"
[ "$(cat "$work/stderr")" = "glyfor-cli: ro/new.inc: Permission denied" ] ||
    fail "stderr: $(cat "$work/stderr")"
[ -z "$(ls -A "$ro_test/ro")" ] || fail "left: $(ls -A "$ro_test/ro")"
rm -rf "$ro_test"
done_case "$before"
# One block of `ulimit -f` is far less than the font of every character.
before=$failed
current="generate past ulimit -f"
status=0
(cd "$work" && ulimit -f 1 && "$cli" generate -q -o big.inc all_cells.txt) 2> "$work/stderr" ||
    status=$?
[ "$status" -eq 1 ] || fail "exit $status, expected 1"
[ "$(cat "$work/stderr")" = "glyfor-cli: big.inc: File too large" ] ||
    fail "stderr: $(cat "$work/stderr")"
left=$(ls "$work" | grep '^big\.inc' || true)
[ -z "$left" ] || fail "left: $left"
done_case "$before"

# Killed while it writes the picture, the program dies of the signal and leaves no
# temporary file; the picture it would replace stays as it was.
for signal in TERM INT HUP; do
    before=$failed
    current="preview killed by SIG$signal"
    printf 'old picture' > "$work/kill.png"
    # A shell starts its background jobs with SIGINT ignored, which the program keeps.
    (cd "$work" && exec env --default-signal=INT "$cli" preview --scale 8 -o kill.png full.inc) \
        2> "$work/stderr" &
    pid=$!
    tries=0
    while ! ls "$work" | grep -q '^kill\.png\..*\.tmp$' && [ "$tries" -lt 1000 ]; do
        sleep 0.01
        tries=$((tries + 1))
    done
    ls "$work" | grep -q '^kill\.png\..*\.tmp$' || fail "no temporary file seen"
    kill -s "$signal" "$pid" 2> /dev/null || true
    status=0
    wait "$pid" || status=$?
    [ "$status" -gt 128 ] || fail "exit $status: not killed by the signal"
    [ "$(cat "$work/kill.png")" = "old picture" ] || fail "kill.png was changed"
    left=$(ls "$work" | grep '^kill\.png\.' || true)
    [ -z "$left" ] || fail "left: $left"
    done_case "$before"
done

# A build that runs again with nothing changed keeps the font's time and its preview's, so
# nothing made from them is made again; a change still replaces them.
before=$failed
(cd "$work" && "$cli" generate -o same.inc --preview same.png in.c)
touch -d '2001-01-01 00:00:00' "$work/same.inc" "$work/same.png"
old_time=$(stat -c %Y "$work/same.inc")
old_inode=$(stat -c %i "$work/same.inc")
if run 0 generate -o same.inc --preview same.png in.c; then
    [ "$(stat -c %Y "$work/same.inc")" = "$old_time" ] || fail "same.inc got a new time"
    [ "$(stat -c %Y "$work/same.png")" = "$old_time" ] || fail "same.png got a new time"
    [ "$(stat -c %i "$work/same.inc")" = "$old_inode" ] || fail "same.inc is a new file"
fi
if run 0 generate -o same.inc --preview same.png in.c other.c; then
    grep -q 0x88a0 "$work/same.inc" || fail "the new character is missing"
    [ "$(stat -c %Y "$work/same.inc")" != "$old_time" ] || fail "same.inc kept its old time"
    [ "$(stat -c %Y "$work/same.png")" != "$old_time" ] || fail "same.png kept its old time"
fi
left=$(ls "$work" | grep '^same\..*\.tmp$' || true)
[ -z "$left" ] || fail "left: $left"
done_case "$before"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/bin/sh
# The README's picture of a menu screen is what preview --text draws today from the committed
# wording file, by the commands the README gives. A change of the drawer, the fonts or the
# picture shows here; look at the new picture before committing it.
# Usage: menu_screen_test.sh GLYFOR_CLI SOURCE_DIR WORK_DIR
set -eu

cli=$1
source=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
# As the README has them, from the source tree.
(
    cd "$source"
    "$cli" generate -q -o "$work/menu.inc" doc/menu_screen.txt
    "$cli" preview --text-file doc/menu_screen.txt --size 128x64 --scale 3 \
        -o "$work/menu_screen.png" "$work/menu.inc"
) 2> "$work/stderr"
if [ -s "$work/stderr" ]; then
    echo "menu_screen: the commands said something:" >&2
    cat "$work/stderr" >&2
    exit 1
fi
grep -qF '![' "$source/README.md" && grep -qF '(doc/menu_screen.png)' "$source/README.md" || {
    echo "menu_screen: README.md does not show doc/menu_screen.png" >&2
    exit 1
}
if ! cmp -s "$work/menu_screen.png" "$source/doc/menu_screen.png"; then
    echo "menu_screen: $work/menu_screen.png differs from doc/menu_screen.png;" \
        "if it is right, copy it there" >&2
    exit 1
fi
echo "menu_screen: doc/menu_screen.png is what preview --text draws"

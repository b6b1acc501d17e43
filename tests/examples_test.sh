#!/bin/sh
# The README's recipes as a user runs them: glyfor-cli and its CMake package installed from
# this build, each example copied out of the tree and built as written, with the installed
# program found on PATH. Then the incremental builds: a source changed without a new character
# leaves the font file and its object as they were; a new character regenerates both. And
# the committed font's gate: it fails on a new character and on a stale one, without touching
# the committed file.
# Usage: examples_test.sh EXAMPLES_DIR BUILD_DIR WORK_DIR
set -eu

examples=$1
build=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" > /dev/null
PATH="$work/prefix/bin:$PATH"
export PATH
# Outside any git checkout the examples' banners say 1970; the same in every run.
unset SOURCE_DATE_EPOCH
# Messages in plain ASCII, whatever the terminal.
export LC_ALL=C

failed=0
current=""
fail() {
    echo "FAIL: $current: $*" >&2
    failed=$((failed + 1))
}

# 警告, a kanji that no example text uses, in a new string literal.
add_character() {
    printf 'const char *const warning_text = "\214\170\215\220";\n' >> "$1"
}
# Modification times to the nanosecond.
stamp() {
    stat -c %y "$@"
}

# incremental NAME DIR BUILD_COMMAND FONT OBJECT
incremental() {
    current="$1: incremental build"
    dir=$2
    build_command=$3
    font=$dir/$4
    object=$dir/$5
    before=$(stamp "$font" "$object")
    touch "$dir/src/menu.c"
    (cd "$dir" && sh -c "$build_command") > "$work/log" 2>&1 || fail "rebuild: $(cat "$work/log")"
    [ "$(stamp "$font" "$object")" = "$before" ] || fail "an unchanged font was written again"
    add_character "$dir/src/menu.c"
    (cd "$dir" && sh -c "$build_command") > "$work/log" 2>&1 || fail "rebuild: $(cat "$work/log")"
    after=$(stamp "$font" "$object")
    [ "$(echo "$after" | head -n 1)" != "$(echo "$before" | head -n 1)" ] || fail "font not regenerated"
    [ "$(echo "$after" | tail -n 1)" != "$(echo "$before" | tail -n 1)" ] || fail "object not rebuilt"
    grep -q '0x8c78' "$font" || fail "the new character is not in the font"
}

# (a) The font made in the build, by make.
current="font-in-build: make test"
cp -R "$examples/font-in-build" "$work/make"
if (cd "$work/make" && make test) > "$work/log" 2>&1; then
    grep -q 'menu_test: passed' "$work/log" || fail "$(cat "$work/log")"
    # Only the literals' characters: none of the comment's.
    grep -q 'FONT_KANJI_NUM		13' "$work/make/build/font_kanji.inc" || fail "not the 13 literal characters"
    incremental font-in-build/make "$work/make" "make test" build/font_kanji.inc build/font_kanji.o
else
    fail "$(cat "$work/log")"
fi

# (a) The same by CMake, which finds the package through the program on PATH.
current="font-in-build: cmake"
cp -R "$examples/font-in-build" "$work/cmake"
rm -f "$work/cmake/Makefile"
cmake_build='cmake --build cmake-build && ctest --test-dir cmake-build --output-on-failure'
if (cd "$work/cmake" && cmake -B cmake-build && sh -c "$cmake_build") > "$work/log" 2>&1; then
    object=$(cd "$work/cmake" && find cmake-build -name 'font_kanji.c.o')
    incremental font-in-build/cmake "$work/cmake" "$cmake_build" cmake-build/font_kanji.inc "$object"
else
    fail "$(cat "$work/log")"
fi

# (b) The committed font: the host test and the gate pass as committed; the committed font is
# what `make font` makes of the committed sources.
current="committed-font"
cp -R "$examples/committed-font" "$work/committed"
dir=$work/committed
cp "$dir/src/font_kanji.inc" "$work/committed.inc"
(cd "$dir" && make test check-font) > "$work/log" 2>&1 || fail "$(cat "$work/log")"
(cd "$dir" && SOURCE_DATE_EPOCH=0 make font) > "$work/log" 2>&1 || fail "$(cat "$work/log")"
cmp -s "$dir/src/font_kanji.inc" "$work/committed.inc" || fail "the committed font is not current"
# A new character fails the gate at its place; the gate leaves the committed font alone.
add_character "$dir/src/menu.c"
line=$(wc -l < "$dir/src/menu.c")
if (cd "$dir" && make check-font) > "$work/log" 2>&1; then
    fail "check-font passed with a character missing"
fi
grep -q "^src/menu.c:$line:35: error: 0x8c78 (U+8B66" "$work/log" || fail "$(cat "$work/log")"
cmp -s "$dir/src/font_kanji.inc" "$work/committed.inc" || fail "check-font changed the font"
# Regenerated, it passes; without the text again, the font holds a stale glyph and fails.
(cd "$dir" && make font check-font) > "$work/log" 2>&1 || fail "$(cat "$work/log")"
cp "$examples/committed-font/src/menu.c" "$dir/src/menu.c"
if (cd "$dir" && make check-font) > "$work/log" 2>&1; then
    fail "check-font passed with a stale glyph"
fi
grep -q 'src/font_kanji.inc: error: 0x8c78 (U+8B66) is used by no FILE' "$work/log" ||
    fail "$(cat "$work/log")"

[ "$failed" -eq 0 ] && echo "examples: passed"
[ "$failed" -eq 0 ]

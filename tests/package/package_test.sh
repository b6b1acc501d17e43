#!/bin/sh
# The packages as a user gets them, unpacked and run: the installed glyfor-cli prints its
# version and writes the committed golden file byte for byte; from the zip, glyfor-cli.exe
# does the same under Wine and glyfor.exe opens its window and closes cleanly.
#
#   package_test.sh deb PACKAGE.deb VERSION GOLDEN_DIR WORK_DIR
#   package_test.sh zip PACKAGE.zip VERSION GOLDEN_DIR WORK_DIR WINE_RUN WINDOW_PROBE.exe
set -eu

# Paths are taken from where the script is called, before it moves to WORK_DIR.
absolute() {
    case $1 in
    /*) echo "$1" ;;
    *) echo "$PWD/$1" ;;
    esac
}
kind=$1 package=$(absolute "$2") version=$3 golden=$(absolute "$4") work=$5
if [ "$kind" = zip ]; then
    wine_run=$(absolute "$6") probe=$(absolute "$7")
fi
fail() {
    echo "package_test: $*" >&2
    exit 1
}
[ -f "$package" ] || fail "$package: no such package (make dist builds it)"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# The 49 characters of the golden file, taken from its list of characters, and the moment its
# banner shows.
LC_ALL=C awk 'list && /^\*\//{exit} list{print} /^\/\*[^*]/{list=1}' \
    "$golden/sparse_49.inc" >input.txt
[ -s input.txt ] || fail "no character list in $golden/sparse_49.inc"
export SOURCE_DATE_EPOCH=1796857500  # 2026-12-09 23:05:00 UTC

# The notice of every font whose glyphs the programs carry, as the source tree has them.
notices=$(cd "$golden/../../font" && ls ./*.NOTICE)
bdfs=$(cd "$golden/../../font" && ls ./*.bdf)

# Every file of the package, nothing more.
expect_files() {
    (cd "$1" && find . -type f | sort) >files.txt
    printf '%s\n' "$2" | sort | diff -u - files.txt || fail "the package holds other files"
}

check_cli() {
    # Under Wine a Windows program ends its lines in CR LF.
    out=$("$@" --version | tr -d "\r")
    [ "$out" = "glyfor-cli $version" ] || fail "--version printed '$out'"
    # An absolute path, as a build passes it: under Wine too, "/" never starts an option.
    "$@" generate -o out.inc "$PWD/input.txt" >cli.log 2>&1 || { cat cli.log; fail "generate failed"; }
    cmp out.inc "$golden/sparse_49.inc" || fail "generate wrote another file than the golden one"
}

case $kind in
deb)
    [ "$(dpkg-deb -f "$package" Package)" = glyfor-cli ] || fail "package name"
    [ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "package version"
    [ "$(dpkg-deb -f "$package" Architecture)" = "$(dpkg --print-architecture)" ] ||
        fail "package architecture"
    dpkg-deb -f "$package" Depends | grep -q libc6 || fail "no dependency on libc6"
    maintainer=$(dpkg-deb -f "$package" Maintainer)
    echo "$maintainer" | grep -q '^[^<]*[^ <] <[^@ >]*@[^@ >]*\.[^@ >]*>$' ||
        fail "Maintainer '$maintainer' has no address"
    dpkg -x "$package" root
    doc=root/usr/share/doc/glyfor-cli
    expect_files root "./usr/bin/glyfor-cli
$(echo "$notices" | sed 's|^\./|./usr/share/doc/glyfor-cli/|')
./usr/share/doc/glyfor-cli/README.md
./usr/share/doc/glyfor-cli/changelog.gz
./usr/share/doc/glyfor-cli/copyright
./usr/share/cmake/Glyfor/GlyforConfig.cmake
./usr/share/cmake/Glyfor/GlyforConfigVersion.cmake
./usr/share/cmake/Glyfor/GlyforFont.cmake
./usr/share/glyfor-cli/firmware/font_ank.c
./usr/share/glyfor-cli/firmware/font_ank.h
./usr/share/glyfor-cli/firmware/font_kanji.c
./usr/share/glyfor-cli/firmware/font_kanji.h
./usr/share/glyfor-cli/firmware/font_text.c
./usr/share/glyfor-cli/firmware/font_text.h
./usr/share/man/man1/glyfor-cli.1.gz"
    # The copyright file in Debian's machine-readable format, with a paragraph for every font.
    head -n 1 "$doc/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "copyright is not in the machine-readable format"
    for bdf in $bdfs; do
        grep -q "^Files:.* font/${bdf#./}" "$doc/copyright" || fail "copyright lacks ${bdf#./}"
    done
    grep -q '^License: public-domain' "$doc/copyright" || fail "copyright lacks the fonts' licence"
    # The changelog as Debian's tools read it, its last entry this version by the maintainer.
    gzip -dc "$doc/changelog.gz" >changelog
    [ "$(dpkg-parsechangelog -l changelog -S Version)" = "$version" ] ||
        fail "the changelog's last entry is not version $version"
    [ "$(dpkg-parsechangelog -l changelog -S Maintainer)" = "$maintainer" ] ||
        fail "the changelog's last entry is not by the Maintainer"
    cmp -s "$doc/README.md" "$golden/../../README.md" || fail "README.md is not the README"
    sh "$golden/../package/man_page_test.sh" root/usr/share/man/man1/glyfor-cli.1.gz \
        root/usr/bin/glyfor-cli man_page || fail "the man page"
    # Debian's own checks: no error; the warnings are printed for the log.
    lintian --fail-on error --tag-display-limit 0 "$package" >lintian.txt 2>&1 || {
        cat lintian.txt
        fail "lintian found errors"
    }
    cat lintian.txt
    check_cli root/usr/bin/glyfor-cli
    # Out of memory is a failure like any other, not an abort: the picture of every glyph at
    # the largest scale needs about 160 MB. (The tests' own build is sanitized and cannot run
    # within a memory limit.)
    LC_ALL=C awk 'BEGIN { for (l = 129; l <= 239; l++) { if (l > 159 && l < 224) continue;
        for (t = 64; t <= 252; t++) if (t != 127) printf "%c%c", l, t } }' >all_cells.txt
    root/usr/bin/glyfor-cli generate -o all.inc all_cells.txt 2>cli.log ||
        { cat cli.log; fail "generate of every cell failed"; }
    status=0
    (ulimit -v 100000 && root/usr/bin/glyfor-cli preview --scale 8 -o all.png all.inc) \
        2>cli.log || status=$?
    [ "$status" -eq 1 ] && grep -q 'Cannot allocate memory' cli.log ||
        { cat cli.log; fail "preview out of memory: exit $status, expected 1"; }
    ! ls all.png* 2>/dev/null || fail "preview out of memory left a picture behind"
    # The CMake package finds the program and the firmware's files beside it, wherever the
    # package was unpacked, and glyfor_add_font() writes the golden file too.
    mkdir project
    cat >project/CMakeLists.txt <<EOF
cmake_minimum_required(VERSION 3.20)
project(package_check C)
find_package(Glyfor $version EXACT REQUIRED)
add_library(font STATIC \${GLYFOR_FIRMWARE_DIR}/font_kanji.c)
target_compile_definitions(font PRIVATE __far=)
glyfor_add_font(font out.inc SOURCES ../input.txt)
EOF
    cmake -S project -B project/build -DGlyfor_DIR="$PWD/root/usr/share/cmake/Glyfor" \
        >cmake.log 2>&1 || { cat cmake.log; fail "find_package(Glyfor) failed"; }
    cmake --build project/build >>cmake.log 2>&1 ||
        { cat cmake.log; fail "glyfor_add_font did not generate its font"; }
    cmp project/build/out.inc "$golden/sparse_49.inc" ||
        fail "glyfor_add_font wrote another file than the golden one"
    ;;
zip)
    unzip -q "$package" -d unpacked
    top=unpacked/$(basename "$package" .zip)
    expect_files "$top" "$notices
./README.txt
./cmake/GlyforConfig.cmake
./cmake/GlyforConfigVersion.cmake
./cmake/GlyforFont.cmake
./firmware/font_ank.c
./firmware/font_ank.h
./firmware/font_kanji.c
./firmware/font_kanji.h
./firmware/font_text.c
./firmware/font_text.h
./glyfor-cli.exe
./glyfor.exe"
    # Every line of the README ends in CR LF.
    crlf_lines=$(LC_ALL=C grep -c "$(printf '\r')\$" "$top/README.txt" || true)
    if [ "$crlf_lines" -ne "$(wc -l <"$top/README.txt")" ]; then
        fail "README.txt has a line without CR LF"
    fi
    # Nothing beyond what every Windows has: no compiler runtime DLLs.
    for exe in "$top/glyfor.exe" "$top/glyfor-cli.exe"; do
        x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' >dlls.txt
        [ -s dlls.txt ] || fail "$exe: no imports found"
        if grep -viqx -e kernel32.dll -e user32.dll -e gdi32.dll -e comdlg32.dll \
            -e msvcrt.dll dlls.txt; then
            fail "$exe imports $(tr '\n' ' ' <dlls.txt)"
        fi
    done
    check_cli "$wine_run" "$top/glyfor-cli.exe"
    "$wine_run" "$probe" "$top/glyfor.exe" || fail "glyfor.exe did not open and close its window"
    ;;
*)
    fail "unknown package kind $kind"
    ;;
esac
echo "package_test: $kind package passes"

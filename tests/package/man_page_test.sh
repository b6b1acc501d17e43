#!/bin/sh
# The manual page as man shows it: rendered by `man -l` without a warning of groff's, with
# every section a reader looks for, every form of the program's usage in its SYNOPSIS and
# every option of the usage described.
# Usage: man_page_test.sh MAN_PAGE.1.gz GLYFOR_CLI WORK_DIR
set -eu

page=$1
cli=$2
work=$3
fail() {
    echo "man_page: $*" >&2
    exit 1
}
rm -rf "$work"
mkdir -p "$work"
# As lintian reads it: all of groff's warnings on, a fixed width, no colours or bold.
LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING=0 man --warnings -E UTF-8 -l "$page" \
    > "$work/page.txt" 2> "$work/warnings.txt" || fail "man -l $page failed: $(cat "$work/warnings.txt")"
[ ! -s "$work/warnings.txt" ] || fail "man -l warns: $(cat "$work/warnings.txt")"
# Without the overstriking of a terminal that man might use.
sed 's/.\x08//g' "$work/page.txt" > "$work/plain.txt"

# section NAME: the section's text, on one line with single spaces.
section() {
    awk -v name="$1" '/^[A-Z]/ { on = ($0 == name); next } on' "$work/plain.txt" |
        tr -s ' \n' '  ' | sed 's/^ //'
}
for name in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
    [ -n "$(section "$name")" ] || fail "no section $name"
done
section NAME | grep -q '^glyfor-cli - ' || fail "NAME: $(section NAME)"
section FILES | grep -qF /usr/share/glyfor-cli/firmware || fail "FILES lacks the firmware"
for variable in SOURCE_DATE_EPOCH LC_ALL LANG; do
    section ENVIRONMENT | grep -qF "$variable" || fail "ENVIRONMENT lacks $variable"
done
for status in 0 1 2; do
    section "EXIT STATUS" | grep -q "\(^\| \)$status " || fail "EXIT STATUS lacks $status"
done
section EXAMPLES | grep -qF 'glyfor-cli preview --text-file' || fail "EXAMPLES lacks preview"

# Every form of the usage, as the program prints it.
"$cli" --help > "$work/help.txt"
synopsis=$(section SYNOPSIS)
awk '/^$/ { exit } { sub(/^(Usage:)? */, ""); print }' "$work/help.txt" > "$work/forms.txt"
[ "$(wc -l < "$work/forms.txt")" -ge 5 ] || fail "the usage has too few forms"
while IFS= read -r form; do
    form=$(echo "$form" | tr -s ' ')
    case " $synopsis " in
    *" $form "*) ;;
    *) fail "SYNOPSIS lacks the form '$form'" ;;
    esac
done < "$work/forms.txt"
# Every option the usage names.
for option in $(grep -o -- '--[a-z][a-z-]*\|^ *-[a-z] ' "$work/help.txt" | tr -d ' ' | sort -u); do
    grep -qF -- "$option" "$work/plain.txt" || fail "the page never mentions $option"
done
echo "man_page: $page renders cleanly with every section, form and option"

/*
 * Checks that depfile_name escapes a file name for a make rule: blanks and # get a backslash, each
 * $ is doubled, and backslashes right before a blank are doubled. It also checks that depfile_text
 * writes the quoted target and its quoted prerequisites as one rule line.
 */
#include "app/depfile.h"

#include <gtest/gtest.h>

namespace glyfor {
namespace {

TEST(Depfile, NamesQuotedAsGccQuotesThem) {
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {
        {"src/menu.c", "src/menu.c"},
        {"my src/menu 1.c", "my\\ src/menu\\ 1.c"},
        {"a\tb", "a\\\tb"},
        {"cost$1.c", "cost$$1.c"},
        {"$$", "$$$$"},
        {"no#1.c", "no\\#1.c"},
        // A backslash is a plain character, except right before a blank, where it is doubled.
        {"dir\\file.c", "dir\\file.c"},
        {"a\\ b", "a\\\\\\ b"},
        {"a\\\\ b", "a\\\\\\\\\\ b"},
        {"C:\\x.c", "C:\\x.c"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(depfile_name(c.name), c.quoted) << c.name;
}

TEST(Depfile, TargetThenEveryPrerequisite) {
    EXPECT_EQ(depfile_text("font.inc", {"Glyfor.ini", "a b.c", "x.c"}),
              "font.inc: Glyfor.ini a\\ b.c x.c\n");
    // The target is quoted too, and with no prerequisites the line ends right after the colon.
    EXPECT_EQ(depfile_text("out $1.inc", {}), "out\\ $$1.inc:\n");
}

}  // namespace
}  // namespace glyfor

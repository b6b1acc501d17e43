/* The menu drawn on the host: every character it shows has a glyph in the generated font, and
 * the title stands in the middle of the first line. Prints the screen. */
#include <stdio.h>

#include "font_kanji.h"
#include "font_text.h"
#include "menu.h"

static unsigned char lcd[LCD_HEIGHT * (LCD_WIDTH / 8)];

static int ink(int x, int y) {
    return (lcd[y * (LCD_WIDTH / 8) + x / 8] >> (7 - x % 8)) & 1;
}

/* The double-byte characters of the text that the font lacks. */
static int missing_glyphs(const char *text) {
    const unsigned char *p = (const unsigned char *)text;
    int missing = 0;
    while (*p != 0) {
        if ((*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC)) {
            const unsigned short code = (unsigned short)(p[0] << 8 | p[1]);
            if (font_kanji_glyph(code) == 0) {
                printf("no glyph for 0x%04x\n", code);
                ++missing;
            }
            p += 2;
        } else {
            ++p;
        }
    }
    return missing;
}

int main(void) {
    int failures = 0;
    int i;
    int x;
    int y;
    int left = LCD_WIDTH;
    int right = -1;
    for (i = 0; i < menu_text_count; ++i) failures += missing_glyphs(menu_texts[i]);
    draw_menu(lcd);
    for (y = 0; y < LCD_HEIGHT; ++y) {
        for (x = 0; x < LCD_WIDTH; ++x) {
            putchar(ink(x, y) ? '#' : '.');
            if (y < FONT_TEXT_LINE && ink(x, y)) {
                if (x < left) left = x;
                if (x > right) right = x;
            }
        }
        putchar('\n');
    }
    /* Ink stays off a glyph's edge columns, so both margins may differ by a few dots. */
    if (right < 0 || left - (LCD_WIDTH - 1 - right) > 2 || (LCD_WIDTH - 1 - right) - left > 2) {
        printf("the title is not centred: ink from x = %d to %d\n", left, right);
        ++failures;
    }
    printf("%s\n", failures == 0 ? "menu_test: passed" : "menu_test: FAILED");
    return failures == 0 ? 0 : 1;
}

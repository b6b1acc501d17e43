/* 設定画面: この注釈の漢字はフォントに入らない (--literals)。 */
#include "menu.h"

#include "font_text.h"

/* 表, ソ and 能 end in the byte 0x5C, which is not a backslash here. */
const char *const menu_texts[] = {
    "表示設定",
    "1 ソフト更新",
    "2 機能一覧",
    "3 ｱﾗｰﾑ 12:30",
};
const int menu_text_count = (int)(sizeof menu_texts / sizeof menu_texts[0]);

void draw_menu(unsigned char *lcd) {
    int i;
    font_text_draw(lcd, LCD_WIDTH, LCD_HEIGHT, (LCD_WIDTH - font_text_width(menu_texts[0])) / 2,
                   0, menu_texts[0]);
    for (i = 1; i < menu_text_count; ++i) {
        font_text_draw(lcd, LCD_WIDTH, LCD_HEIGHT, 4, FONT_TEXT_LINE * i, menu_texts[i]);
    }
}

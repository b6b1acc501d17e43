/* The settings menu of a 128 x 64 monochrome LCD. */
#ifndef MENU_H
#define MENU_H

#define LCD_WIDTH 128
#define LCD_HEIGHT 64

/* The menu's texts in Shift-JIS, the title first. */
extern const char *const menu_texts[];
extern const int menu_text_count;

/* Draws the menu into a cleared frame of LCD_HEIGHT * (LCD_WIDTH / 8) bytes: the title
 * centred on the first line, the items below it. */
void draw_menu(unsigned char *lcd);

#endif

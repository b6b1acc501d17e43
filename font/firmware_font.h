/* The Kanji font as the firmware's reader (firmware/font_kanji.c) sees it when this program
 * runs the reader itself: the arrays a generated font file defines, with room for every cell,
 * filled at run time from a font file the tool read (font/firmware_text.cpp). Built with
 * FONT_KANJI_FILE naming this header instead of a generated file. */
#ifndef GLYFOR_FIRMWARE_FONT_H
#define GLYFOR_FIRMWARE_FONT_H

#define FONT_KANJI_INDEX 0
#define FONT_KANJI_SIZE 28
#define FONT_KANJI_UNIT 2304
#define FONT_KANJI_PAGE 5
/* The number of glyphs loaded, which a generated file gives as a constant. */
#define FONT_KANJI_NUM glyfor_firmware_kanji_count

#ifdef __cplusplus
extern "C" {
#endif

extern unsigned int glyfor_firmware_kanji_count;
extern unsigned short font_kanji_index[FONT_KANJI_PAGE * FONT_KANJI_UNIT];
extern char font_kanji1[FONT_KANJI_UNIT][FONT_KANJI_SIZE];
extern char font_kanji2[FONT_KANJI_UNIT][FONT_KANJI_SIZE];
extern char font_kanji3[FONT_KANJI_UNIT][FONT_KANJI_SIZE];
extern char font_kanji4[FONT_KANJI_UNIT][FONT_KANJI_SIZE];
extern char font_kanji5[FONT_KANJI_UNIT][FONT_KANJI_SIZE];

#ifdef __cplusplus
}
#endif

#endif

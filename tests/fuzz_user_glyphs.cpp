// The BDF reader of user glyphs on any bytes: it never crashes, a fault names a line of the
// text, and whatever it accepts is a font the writer can use: codes of the double-byte code
// space, sorted, each once, with no ink in glyph rows 15 and up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "charset/charset.h"
#include "font/user_glyphs.h"

namespace {

using namespace glyfor;

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UserGlyphs user;
    const BdfError error = read_user_glyphs(text, user);
    if (!error.message.empty()) {
        std::size_t lines = 1;
        for (const char c : text) lines += c == '\n' ? 1 : 0;
        check(error.line >= 1 && static_cast<std::size_t>(error.line) <= lines);
        check(user.glyphs.empty());
        return 0;
    }
    int previous = -1;
    for (const UserGlyph& g : user.glyphs) {
        check(g.code > previous);
        previous = g.code;
        const int lead = g.code >> 8;
        check(((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
              is_trail_byte(static_cast<unsigned char>(g.code & 0xFF)));
        for (int x = 0; x < kGlyphColumns; ++x) check((g.glyph[2 * x + 1] & 0x80) == 0);
        check(find_user_glyph(user, g.code) == &g.glyph);
    }
    return 0;
}

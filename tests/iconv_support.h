// glibc's iconv between UTF-8 and CP932, the conversions gcc makes with -finput-charset=UTF-8
// -fexec-charset=CP932, for the native tests to compare against.
#pragma once

#include <iconv.h>

#include <string>

namespace glyfor::testing {

// The whole text converted; empty when iconv rejects any of it.
inline std::string iconv_text(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(in.size() * 2 + 8, '\0');
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    const bool ok = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok || in_left != 0) return {};
    out.resize(out.size() - out_left);
    return out;
}

// The Shift-JIS twin of a UTF-8 text, as the compiler writes it.
inline std::string iconv_cp932(const std::string& utf8) {
    return iconv_text("CP932", "UTF-8", utf8);
}

// A Shift-JIS text as a UTF-8 editor saves it.
inline std::string iconv_utf8(const std::string& cp932) {
    return iconv_text("UTF-8", "CP932", cp932);
}

}  // namespace glyfor::testing

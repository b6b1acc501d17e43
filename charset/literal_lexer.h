// The lexer that finds the string and character literals of Shift-JIS C and C++ source, read as
// the compiler reads it: a backslash right before a line break joins the lines, comments may
// stand before a directive, and a ' inside a number separates digits. It is fed block by
// block, cut anywhere, and hands its consumer (the literal scanner) the bytes that lie inside
// literals.
//
// A consumer has two members:
//   void literal(const unsigned char* begin, const unsigned char* end);
//     Bytes of the current block inside one literal. A run never holds a pair with a
//     user-defined lead byte (those come through user_defined instead), and the last run of a
//     literal ends with the byte that ended it (closing quote or line break). That byte is
//     never a trail byte, so a lead byte right before it is dropped alone and no pairing of
//     the runs can join two literals. A run that ends with the block may end in a lead byte
//     whose trail starts the next run.
//   void user_defined(unsigned char lead, const unsigned char* trail);
//     A pair inside a literal whose lead byte is 0xF0..0xFC: one character that gives no cell.
//     The trail byte is in the current block; the lead byte comes right before it, possibly as
//     the last byte of the previous block.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "charset/charset.h"

namespace glyfor {

// Byte classes of the lexer, one entry per byte value.
enum LexClass : std::uint16_t {
    kLexLead = 1 << 0,          // 0x81..0x9F, 0xE0..0xFC: takes a trail byte, even if not accepted
    kLexTrail = 1 << 1,         // 0x40..0x7E, 0x80..0xFC
    kLexNewline = 1 << 2,       // LF
    kLexQuote = 1 << 3,         // " and '
    kLexSlash = 1 << 4,         // /
    kLexBackslash = 1 << 5,     // the backslash, 0x5C, which is also a trail byte
    kLexCloseParen = 1 << 6,    // )
    kLexBlank = 1 << 7,         // space and tab, which may surround the # of a directive
    kLexIdentifier = 1 << 8,    // letters, digits, _ and every byte from 0x80 up
    kLexNotDelimiter = 1 << 9,  // cannot be part of a raw string's delimiter
    kLexDigit = 1 << 10,        // 0..9, which may start a number
};

constexpr std::array<std::uint16_t, 256> make_lex_classes() {
    std::array<std::uint16_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        std::uint16_t bits = 0;
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) bits |= kLexLead;
        if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC)) bits |= kLexTrail;
        if (b == '\n') bits |= kLexNewline;
        if (b == '"' || b == '\'') bits |= kLexQuote;
        if (b == '/') bits |= kLexSlash;
        if (b == '\\') bits |= kLexBackslash;
        if (b == ')') bits |= kLexCloseParen;
        if (b == ' ' || b == '\t') bits |= kLexBlank;
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            b == '_' || b >= 0x80)
            bits |= kLexIdentifier;
        if (b <= ' ' || b >= 0x7F || b == '(' || b == ')' || b == '\\' || b == '"')
            bits |= kLexNotDelimiter;
        if (b >= '0' && b <= '9') bits |= kLexDigit;
        classes[static_cast<std::size_t>(b)] = bits;
    }
    return classes;
}
inline constexpr std::array<std::uint16_t, 256> kLexClass = make_lex_classes();

class LiteralLexer {
  public:
    // Lexes the next block, which holds no end-of-text byte.
    template <class Consumer>
    void lex(const unsigned char* begin, const unsigned char* end, Consumer& out);

  private:
    enum class Mode : std::uint8_t {
        kLineStart,      // only blanks and comments so far on this line: a # starts a directive
        kDirective,      // after the #
        kDirectiveName,  // matching the directive's name against "include"
        kAfterInclude,   // blanks after "include": a " opens the header name
        kHeaderName,     // "..." of an #include, not a literal
        kCode,
        kNumber,       // a preprocessing number, in which a ' before a digit or letter is a
                       // separator
        kNumberSign,   // after e, E, p or P in a number, which a sign continues
        kNumberQuote,  // a ' in a number: a separator, or the opening of a character literal
        kNumberTrail,  // after a lead byte in a number, whose trail belongs to the number
        kSlash,        // a / that may open a comment
        kLineComment,
        kBlockComment,
        kBlockStar,     // a * that may close the comment
        kSplice,        // a backslash in resume_: a line break right after it joins the lines
        kSpliceCr,      // ... followed by CR
        kLiteral,       // "..." or '...'; quote_ closes it
        kEscape,        // after a backslash in a literal
        kRawDelimiter,  // between R" and (
        kRawBody,       // where a backslash and a line break stay as they are
        kRawClose,      // after a ) that may start )delimiter"
    };

    static constexpr int kNoLead = -1;
    static constexpr std::size_t kMaxDelimiter = 16;
    static constexpr const char kInclude[] = "include";

    bool in_literal() const {
        return (mode_ == Mode::kSplice || mode_ == Mode::kSpliceCr ? resume_ : mode_) >=
               Mode::kLiteral;
    }
    static Mode after_plain(Mode mode);
    static Mode after_backslash(Mode mode);
    void end_splice(const unsigned char* p, const unsigned char*& literal, bool with_cr);

    bool opens_raw_string(const unsigned char* begin, const unsigned char* quote) const;
    bool odd_leads_before(const unsigned char* begin, const unsigned char* p) const;
    bool is_backslash(const unsigned char* begin, const unsigned char* p) const;
    bool spliced_before(const unsigned char* begin, const unsigned char* lf) const;
    struct LogicalByte {
        unsigned char byte = 0;
        bool identifier = false;  // a letter, digit, _, byte from 0x80 up or trail byte
    };
    static constexpr std::size_t kHistory = 6;  // a prefix u8R, the byte before it, a splice
    void history(const unsigned char* begin, const unsigned char* p, LogicalByte* out,
                 std::size_t n) const;
    void carry_over(const unsigned char* begin, const unsigned char* end);

    Mode mode_ = Mode::kLineStart;
    Mode resume_ = Mode::kCode;         // the mode a line splice returns to
    Mode after_comment_ = Mode::kCode;  // the mode a block comment returns to
    unsigned char quote_ = 0;
    int pending_lead_ = kNoLead;  // a lead byte in a literal that ended the previous block
    std::size_t matched_ = 0;     // of "include", or of the delimiter in kRawClose
    std::array<unsigned char, kMaxDelimiter> delimiter_{};
    std::size_t delimiter_size_ = 0;
    // What the text before this block ends in, for looking back across the block boundary.
    std::array<LogicalByte, kHistory> tail_{};  // its last bytes without splices, latest last
    bool odd_leads_ = false;          // an odd run of lead bytes: the next byte is a trail
    bool ends_backslash_ = false;     // a backslash
    bool ends_backslash_cr_ = false;  // a backslash and CR
};

namespace lexer_detail {

// The first byte at or after p in any class of the mask, or end.
inline const unsigned char* skip(const unsigned char* p, const unsigned char* end,
                                 std::uint16_t mask) {
    while (p < end && (kLexClass[*p] & mask) == 0) ++p;
    return p;
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// High bit set in each byte of the word equal to the byte; only the lowest one is reliable.
constexpr std::uint64_t bytes_equal(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kOnes * byte);
    return (x - kOnes) & ~x & kHighs;
}

// High bit set in each byte of the word that is a decimal digit.
constexpr std::uint64_t digit_bytes(std::uint64_t word) {
    const std::uint64_t low = word & ~kHighs;  // no carry crosses a byte below
    const std::uint64_t from_0 = low + kOnes * (0x80 - '0');
    const std::uint64_t past_9 = low + kOnes * (0x80 - '9' - 1);
    return from_0 & ~past_9 & ~word & kHighs;
}

// Code is mostly plain ASCII without a quote, a slash, a line break or a digit (which may start
// a number), so it goes eight bytes at a time up to the first of those.
inline const unsigned char* skip_code(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t hits = bytes_equal(word, '"') | bytes_equal(word, '\'') |
                                   bytes_equal(word, '/') | bytes_equal(word, '\n') |
                                   digit_bytes(word);
        if (hits == 0) {
            p += 8;
            continue;
        }
        return p + (std::endian::native == std::endian::little ? std::countr_zero(hits)
                                                               : std::countl_zero(hits)) /
                       8;
    }
    return skip(p, end, kLexQuote | kLexSlash | kLexNewline | kLexDigit);
}

}  // namespace lexer_detail

// The mode after a byte that means nothing of its own in `mode`.
inline LiteralLexer::Mode LiteralLexer::after_plain(Mode mode) {
    switch (mode) {
        case Mode::kHeaderName:
        case Mode::kLineComment:
        case Mode::kBlockComment:
        case Mode::kLiteral:
        case Mode::kRawDelimiter:
        case Mode::kRawBody:
        case Mode::kRawClose:
            return mode;
        case Mode::kBlockStar:
            return Mode::kBlockComment;
        case Mode::kEscape:
        case Mode::kNumberQuote:  // opens a character literal that the byte is part of
            return Mode::kLiteral;
        default:
            return Mode::kCode;
    }
}

// The mode after a backslash that joins no lines.
inline LiteralLexer::Mode LiteralLexer::after_backslash(Mode mode) {
    return mode == Mode::kLiteral || mode == Mode::kNumberQuote ? Mode::kEscape : after_plain(mode);
}

// A splice that turned out to be none: its backslash (and CR) count as what they are in the
// mode it interrupted. After a ' in a number they open a character literal, which starts here:
// what it missed of them is plain ASCII.
inline void LiteralLexer::end_splice(const unsigned char* p, const unsigned char*& literal,
                                     bool with_cr) {
    if (resume_ == Mode::kNumberQuote) {
        quote_ = '\'';
        literal = p;
    }
    mode_ = after_backslash(resume_);
    if (with_cr) mode_ = after_plain(mode_);
}

// R" opens a raw string after nothing that belongs to an identifier, or after the prefix L, u,
// U or u8; FOOR" is an identifier followed by an ordinary string, and "a"R"(b)" a literal
// whose suffix is R followed by an ordinary string. Line splices may stand anywhere in
// between.
inline bool LiteralLexer::opens_raw_string(const unsigned char* begin,
                                           const unsigned char* quote) const {
    std::array<LogicalByte, 4> h{};
    history(begin, quote, h.data(), h.size());
    const auto joins = [](const LogicalByte& b) {
        return b.identifier || (kLexClass[b.byte] & kLexQuote) != 0;
    };
    if (h[0].byte != 'R') return false;
    if (!joins(h[1])) return true;
    if (h[1].byte == 'L' || h[1].byte == 'u' || h[1].byte == 'U') return !joins(h[2]);
    return h[1].byte == '8' && h[2].byte == 'u' && !joins(h[3]);
}

// Whether an odd number of lead bytes comes right before p, so that the byte at p is the trail
// of the last of them. Bytes that cannot be lead bytes end a character, so the run of lead
// bytes before p pairs up from its start.
inline bool LiteralLexer::odd_leads_before(const unsigned char* begin,
                                           const unsigned char* p) const {
    const unsigned char* q = p;
    while (q > begin && (kLexClass[q[-1]] & kLexLead) != 0) --q;
    const bool odd = (p - q) % 2 != 0;
    return q == begin ? odd != odd_leads_ : odd;
}

// A byte 0x5C is a backslash when it starts a character, not when it is a trail byte.
inline bool LiteralLexer::is_backslash(const unsigned char* begin, const unsigned char* p) const {
    return *p == '\\' && !odd_leads_before(begin, p);
}

// Whether the LF at lf ends a line that a backslash right before it (or before its CR) joins
// to the next one.
inline bool LiteralLexer::spliced_before(const unsigned char* begin,
                                         const unsigned char* lf) const {
    if (lf == begin) return ends_backslash_ || ends_backslash_cr_;
    if (lf[-1] != '\r') return is_backslash(begin, lf - 1);
    return lf - 1 == begin ? ends_backslash_ : is_backslash(begin, lf - 2);
}

// The last n bytes before p once line splices are left out, latest first; those before the
// text are zero. They continue into the previous block's, less a backslash (and CR) at its
// end that a line break at this block's start joins to the next line.
inline void LiteralLexer::history(const unsigned char* begin, const unsigned char* p,
                                  LogicalByte* out, std::size_t n) const {
    std::size_t k = 0;
    std::size_t joined = 0;  // bytes at the end of the tail that a splice took
    const unsigned char* q = p;
    while (k < n && q > begin) {
        const unsigned char* const last = q - 1;
        if (*last != '\n' || !spliced_before(begin, last)) {
            out[k++] = {*last,
                        (kLexClass[*last] & kLexIdentifier) != 0 || odd_leads_before(begin, last)};
            q = last;
        } else if (last == begin) {
            joined = ends_backslash_cr_ ? 2 : 1;
            q = begin;
        } else if (last[-1] != '\r') {
            q = last - 1;
        } else if (last - 1 == begin) {
            joined = 1;
            q = begin;
        } else {
            q = last - 2;
        }
    }
    for (std::size_t t = tail_.size() - joined; k < n && t > 0; --t) out[k++] = tail_[t - 1];
    for (; k < n; ++k) out[k] = LogicalByte{};
}

// Keeps what looking back from the next block needs to know of the text up to end.
inline void LiteralLexer::carry_over(const unsigned char* begin, const unsigned char* end) {
    std::array<LogicalByte, kHistory> latest_first;
    history(begin, end, latest_first.data(), latest_first.size());
    const bool odd = odd_leads_before(begin, end);
    const bool backslash = is_backslash(begin, end - 1);
    const bool backslash_cr =
        end[-1] == '\r' && (end - 1 == begin ? ends_backslash_ : is_backslash(begin, end - 2));
    for (std::size_t k = 0; k < kHistory; ++k) tail_[kHistory - 1 - k] = latest_first[k];
    odd_leads_ = odd;
    ends_backslash_ = backslash;
    ends_backslash_cr_ = backslash_cr;
}

template <class Consumer>
void LiteralLexer::lex(const unsigned char* const begin, const unsigned char* const end,
                       Consumer& out) {
    using lexer_detail::skip;
    const auto is = [](unsigned char b, std::uint16_t mask) { return (kLexClass[b] & mask) != 0; };
    const unsigned char* p = begin;
    const unsigned char* literal = begin;  // where this block's part of the literal starts
    if (begin == end) return;

    if (pending_lead_ != kNoLead) {
        const auto lead = static_cast<unsigned char>(pending_lead_);
        pending_lead_ = kNoLead;
        if (is(*p, kLexTrail)) {
            if (in_literal() && !is_lead_byte(lead)) {
                out.user_defined(lead, p);
                literal = p + 1;
            }
            ++p;
        }
    }

    // Literals stop at lead bytes too; this takes the character starting there, so a trail
    // byte 0x5C is never a backslash and a user-defined pair is kept out of the runs.
    const auto take_character = [&]() {
        const unsigned char lead = *p;
        if (p + 1 == end) {
            pending_lead_ = lead;
            ++p;
            return;
        }
        if (!is(p[1], kLexTrail)) {
            ++p;
            return;
        }
        if (!is_lead_byte(lead)) {
            if (literal < p) out.literal(literal, p);
            out.user_defined(lead, p + 1);
            literal = p + 2;
        }
        p += 2;
    };
    const auto end_literal = [&](Mode next) {
        out.literal(literal, p);
        mode_ = next;
    };
    // Every mode that looks at the byte after a character it found calls this first: a
    // backslash there may join the next line, which the compiler removes before anything else.
    // The byte found is never a lead byte, so a backslash right after it starts a character.
    const auto splice = [&](unsigned char c) {
        if (c != '\\') return false;
        resume_ = mode_;
        mode_ = Mode::kSplice;
        ++p;
        return true;
    };
    const auto open_comment = [&](Mode after) {
        after_comment_ = after;
        mode_ = Mode::kSlash;
        ++p;
    };

    while (p < end) {
        const unsigned char c = *p;
        switch (mode_) {
            case Mode::kLineStart:
                if (is(c, kLexBlank) || c == '\n') {
                    ++p;
                } else if (c == '#') {
                    mode_ = Mode::kDirective;
                    ++p;
                } else if (c == '/') {
                    open_comment(Mode::kLineStart);
                } else if (!splice(c)) {
                    mode_ = Mode::kCode;
                }
                break;
            case Mode::kDirective:
                if (is(c, kLexBlank)) {
                    ++p;
                } else if (c == '\n') {
                    mode_ = Mode::kLineStart;
                    ++p;
                } else if (c == '/') {
                    open_comment(Mode::kDirective);
                } else if (is(c, kLexIdentifier)) {
                    mode_ = Mode::kDirectiveName;
                    matched_ = 0;
                } else if (!splice(c)) {
                    mode_ = Mode::kCode;
                }
                break;
            case Mode::kDirectiveName:
                if (matched_ < sizeof kInclude - 1 && c == kInclude[matched_]) {
                    ++matched_;
                    ++p;
                } else if (splice(c)) {
                } else if (matched_ == sizeof kInclude - 1 && !is(c, kLexIdentifier)) {
                    mode_ = Mode::kAfterInclude;
                } else {
                    mode_ = Mode::kCode;
                }
                break;
            case Mode::kAfterInclude:
                if (is(c, kLexBlank)) {
                    ++p;
                } else if (c == '"') {
                    mode_ = Mode::kHeaderName;
                    ++p;
                } else if (c == '/') {
                    open_comment(Mode::kAfterInclude);
                } else if (!splice(c)) {
                    mode_ = Mode::kCode;
                }
                break;
            case Mode::kHeaderName:
                // Neither " nor LF is ever a trail byte, and a backslash here separates
                // directories, so the name needs no pairing.
                p = skip(p, end, kLexQuote | kLexNewline);
                if (p == end) break;
                if (*p == '\n') {
                    if (!spliced_before(begin, p)) mode_ = Mode::kLineStart;
                } else if (*p == '"') {
                    mode_ = Mode::kCode;
                }
                ++p;
                break;
            case Mode::kCode:
                // Code needs no pairing: none of the bytes it looks for is a trail byte.
                p = lexer_detail::skip_code(p, end);
                if (p == end) break;
                if (*p == '\n') {
                    if (!spliced_before(begin, p)) mode_ = Mode::kLineStart;
                } else if (*p == '/') {
                    open_comment(Mode::kCode);
                    break;
                } else if (is(*p, kLexDigit)) {
                    // Mostly the byte right before tells; a line break may be a splice.
                    LogicalByte before{};
                    if (p > begin && p[-1] != '\n') {
                        before.identifier =
                            is(p[-1], kLexIdentifier) || odd_leads_before(begin, p - 1);
                    } else {
                        history(begin, p, &before, 1);
                    }
                    if (!before.identifier) {
                        mode_ = Mode::kNumber;
                    } else {
                        // The rest of the identifier holds nothing to stop at.
                        ++p;
                        while (p < end && is(*p, kLexIdentifier)) ++p;
                        break;
                    }
                } else {
                    quote_ = *p;
                    mode_ = quote_ == '"' && opens_raw_string(begin, p) ? Mode::kRawDelimiter
                                                                        : Mode::kLiteral;
                    delimiter_size_ = 0;
                    literal = p + 1;
                }
                ++p;
                break;
            case Mode::kNumber:
                if (c == 'e' || c == 'E' || c == 'p' || c == 'P') {
                    mode_ = Mode::kNumberSign;
                    ++p;
                } else if (is(c, kLexLead)) {
                    mode_ = Mode::kNumberTrail;
                    ++p;
                } else if (is(c, kLexIdentifier) || c == '.') {
                    ++p;
                } else if (c == '\'') {
                    mode_ = Mode::kNumberQuote;
                    ++p;
                } else if (c == '"') {
                    // A prefix R at the end of the number belongs to it: no raw string.
                    quote_ = c;
                    mode_ = Mode::kLiteral;
                    literal = ++p;
                } else if (!splice(c)) {
                    mode_ = Mode::kCode;
                }
                break;
            case Mode::kNumberSign:
                if (c == '+' || c == '-') {
                    mode_ = Mode::kNumber;
                    ++p;
                } else if (!splice(c)) {
                    mode_ = Mode::kNumber;
                }
                break;
            case Mode::kNumberQuote:
                if (is(c, kLexIdentifier)) {
                    mode_ = Mode::kNumber;
                } else if (!splice(c)) {
                    quote_ = '\'';
                    mode_ = Mode::kLiteral;
                    literal = p;
                }
                break;
            case Mode::kNumberTrail:
                mode_ = Mode::kNumber;
                if (is(c, kLexTrail)) ++p;
                break;
            case Mode::kSlash:
                if (c == '/') {
                    mode_ = Mode::kLineComment;
                    ++p;
                } else if (c == '*') {
                    mode_ = Mode::kBlockComment;
                    ++p;
                } else if (!splice(c)) {
                    mode_ = Mode::kCode;
                }
                break;
            case Mode::kLineComment: {
                // Only the end of the line matters, and whether a backslash right before it
                // joins the next line to the comment.
                const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
                if (lf == nullptr) {
                    p = end;
                    break;
                }
                p = static_cast<const unsigned char*>(lf);
                if (!spliced_before(begin, p)) mode_ = Mode::kLineStart;
                ++p;
                break;
            }
            case Mode::kBlockComment: {
                // Neither * nor / is ever a trail byte, so the comment needs no pairing.
                const void* star = std::memchr(p, '*', static_cast<std::size_t>(end - p));
                if (star == nullptr) {
                    p = end;
                    break;
                }
                p = static_cast<const unsigned char*>(star) + 1;
                mode_ = Mode::kBlockStar;
                break;
            }
            case Mode::kBlockStar:
                if (c == '/') {
                    mode_ = after_comment_;
                    ++p;
                } else if (c == '*') {
                    ++p;
                } else if (!splice(c)) {
                    mode_ = Mode::kBlockComment;
                    ++p;
                }
                break;
            case Mode::kSplice:
                if (c == '\n') {
                    mode_ = resume_;
                    ++p;
                } else if (c == '\r') {
                    mode_ = Mode::kSpliceCr;
                    ++p;
                } else {
                    end_splice(p, literal, false);
                }
                break;
            case Mode::kSpliceCr:
                if (c == '\n') {
                    mode_ = resume_;
                    ++p;
                } else {
                    end_splice(p, literal, true);
                }
                break;
            case Mode::kLiteral:
                p = skip(p, end, kLexQuote | kLexBackslash | kLexNewline | kLexLead);
                if (p == end) break;
                if (is(*p, kLexLead)) {
                    take_character();
                } else if (splice(*p)) {
                } else if (*p == '\n' || *p == quote_) {
                    // An unescaped line break ends a literal that was never closed, so one
                    // stray quote cannot swallow the rest of the file.
                    const bool line_break = *p++ == '\n';
                    end_literal(line_break ? Mode::kLineStart : Mode::kCode);
                } else {
                    ++p;  // the other kind of quote
                }
                break;
            case Mode::kEscape:
                // A lead byte after a backslash starts a character like any other: the escape
                // covers it whole, and it still counts.
                if (!splice(c)) {
                    mode_ = Mode::kLiteral;
                    if (!is(c, kLexLead)) ++p;
                }
                break;
            case Mode::kRawDelimiter:
                if (c == '(') {
                    mode_ = Mode::kRawBody;
                    ++p;
                } else if (is(c, kLexNotDelimiter) || delimiter_size_ == kMaxDelimiter) {
                    // Not a raw string after all: what was read so far holds no quote,
                    // backslash or line break, so lexing on as an ordinary string is the same
                    // as having done so from the quote.
                    mode_ = Mode::kLiteral;
                } else {
                    delimiter_[delimiter_size_++] = c;
                    ++p;
                }
                break;
            case Mode::kRawBody:
                p = skip(p, end, kLexCloseParen | kLexLead);
                if (p == end) break;
                if (is(*p, kLexLead)) {
                    take_character();
                } else {
                    mode_ = Mode::kRawClose;
                    matched_ = 0;
                    ++p;
                }
                break;
            case Mode::kRawClose:
                if (matched_ < delimiter_size_ && c == delimiter_[matched_]) {
                    ++matched_;
                    ++p;
                } else if (matched_ == delimiter_size_ && c == '"') {
                    ++p;
                    end_literal(Mode::kCode);
                } else {
                    mode_ = Mode::kRawBody;
                }
                break;
        }
    }

    if (in_literal()) {
        // A user-defined lead byte waiting for its trail is left out: it is either a
        // character of its own or dropped.
        const unsigned char* stop = end;
        if (pending_lead_ != kNoLead && !is_lead_byte(static_cast<unsigned char>(pending_lead_)))
            --stop;
        if (literal < stop) out.literal(literal, stop);
    }
    carry_over(begin, end);
}

}  // namespace glyfor

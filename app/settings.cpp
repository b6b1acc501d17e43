#include "app/settings.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

#include "app/replace_file.h"
#include "app/settings_path.h"

namespace glyfor {

std::array<char, kPathSize> settings_path{};

namespace {

constexpr char kProgramFile[] = "Glyfor.exe";
// A line feed inside a slot is stored as this byte, so a slot stays on one line.
constexpr char kStoredLineFeed = '\a';

// The bytes of a settings file: a buffer, or a stream read byte by byte (the file is small).
// No more than kMaxSettingsFileSize bytes are read of either: anything longer is no file the
// window wrote, and a device that never ends (/dev/zero) must not hold the reading up.
struct ByteInput {
    std::FILE* file = nullptr;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;

    int get() {
        if (at == kMaxSettingsFileSize) return EOF;
        if (file == nullptr) return at < size ? data[at++] : EOF;
        const int c = std::getc(file);
        if (c != EOF) ++at;
        return c;
    }
    int peek() {
        if (at == kMaxSettingsFileSize) return EOF;
        if (file == nullptr) return at < size ? data[at] : EOF;
        const int c = std::getc(file);
        if (c != EOF) std::ungetc(c, file);
        return c;
    }
};

// One line without its line break, cut to what a slot can hold.
struct Line {
    std::array<char, kTextSize> text;
    std::size_t length;
    bool cut;  // the line went on beyond what is kept
};

// Reads a whole line, however long; CR LF and LF end it, any other CR is kept. False when the
// input had ended before the line.
bool read_line(ByteInput& in, Line& line) {
    line.length = 0;
    line.cut = false;
    bool any = false;
    for (;;) {
        int c = in.get();
        if (c == EOF) break;
        any = true;
        if (c == '\r' && in.peek() == '\n') c = in.get();
        if (c == '\n') break;
        if (line.length < line.text.size() - 1) {
            line.text[line.length++] = static_cast<char>(c);
        } else {
            line.cut = true;
        }
    }
    line.text[line.length] = '\0';
    return any;
}

struct ParsedInt {
    std::int32_t value;
    bool plain;  // digits after an optional minus sign, as "%d" writes them, and nothing else
    bool exact;  // within 32 bits, not saturated
};

// Like atoi: leading blanks, an optional sign, then digits; no digits gives 0. Values beyond
// the 32-bit range saturate.
ParsedInt parse_int(const Line& line) {
    const char* text = line.text.data();
    const char* const end = text + line.length;
    const char* const start = text;
    while (text < end && (*text == ' ' || (*text >= '\t' && *text <= '\r'))) ++text;
    const bool negative = text < end && *text == '-';
    const bool signed_plus = text < end && *text == '+';
    if (negative || signed_plus) ++text;
    const char* const digits = text;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    bool exact = true;
    for (; text < end && *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > kLimit) {
            value = kLimit;
            exact = false;
        }
    }
    if (!negative && value == kLimit) {
        value = kLimit - 1;
        exact = false;
    }
    const bool plain =
        !signed_plus && digits == start + (negative ? 1 : 0) && text > digits && text == end;
    return ParsedInt{static_cast<std::int32_t>(negative ? -value : value), plain, exact};
}

void copy_slot(TextSlot& target, const char* text) {
    std::size_t i = 0;
    for (; text[i] != '\0' && i < target.size() - 1; ++i) {
        target[i] = text[i] == kStoredLineFeed ? '\n' : text[i];
    }
    target[i] = '\0';
}

// Line numbers are ints: no file that is read has that many lines.
static_assert(kMaxSettingsFileSize < INT_MAX);

// Where the one reading of a settings file stands. The strict check is this reading with
// `check` set: it stops at the first line the window would read other than as written, or
// not at all, and tells why.
struct Reading {
    ByteInput& in;
    SettingsCheck* check;  // null for the window's lenient load
    Line& line;
    int number = 0;  // of the line read last; the size limit keeps it far below INT_MAX
};

// False when the check refuses; the lenient load reads on.
bool refuse(Reading& r, int line, const char* reason) {
    if (r.check == nullptr) return true;
    *r.check = SettingsCheck{false, line, reason};
    return false;
}

// The next line; false at the end of the bytes, which the check refuses with `missing`.
bool next_line(Reading& r, const char* missing, const char* too_long) {
    if (!read_line(r.in, r.line)) {
        refuse(r, r.number + 1, missing);
        return false;
    }
    ++r.number;
    if (r.line.cut) return refuse(r, r.number, too_long);
    // A slot ends at a NUL, so what follows one would be lost without a word.
    if (std::memchr(r.line.text.data(), '\0', r.line.length) != nullptr)
        return refuse(r, r.number, "NUL byte, not a text file");
    return true;
}

bool next_integer(Reading& r, const char* missing, const char* not_one, bool is_count,
                  std::int32_t& value) {
    if (!next_line(r, missing, not_one)) return false;
    const ParsedInt parsed = parse_int(r.line);
    value = parsed.value;
    if (!parsed.plain || !parsed.exact || (is_count && value < 0))
        return refuse(r, r.number, not_one);
    return true;
}

void read_settings(Reading& r, Settings& values, TextSlots& slots) {
    std::int32_t integer_count = 0;
    if (!next_integer(r, "empty file, no count of integer lines", "not a count of integer lines",
                      true, integer_count))
        return;
    for (std::int32_t i = 0; i < integer_count; ++i) {
        std::int32_t value = 0;
        if (!next_integer(r, "the file ends before all its integer lines", "not a 32-bit integer",
                          false, value))
            return;
        if (i < kSettingsCount) values[static_cast<std::size_t>(i)] = value;
    }
    std::int32_t string_count = 0;
    if (!next_integer(r, "the file ends before the count of text lines",
                      "not a count of text lines", true, string_count))
        return;
    for (std::int32_t i = 0; i < string_count; ++i) {
        if (!next_line(r, "the file ends before all its text lines",
                       "longer than a text slot holds"))
            return;
        if (i < kSlotCount) copy_slot(slots[static_cast<std::size_t>(i)], r.line.text.data());
    }
    if (r.in.peek() != EOF) refuse(r, r.number + 1, "more lines than the counts announce");
}

void load_from(ByteInput& in, SettingsCheck* check, Settings& values, TextSlots& slots) {
    static Line line;
    values.fill(0);
    for (TextSlot& slot : slots) slot[0] = '\0';
    Reading reading{in, check, line};
    read_settings(reading, values, slots);
    if (values[kLanguage] != 0 && values[kLanguage] != 1) values[kLanguage] = 0;
}

bool write_int(Sink sink, std::int32_t value) {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d\r\n", static_cast<int>(value));
    return sink.write(sink.context, text, static_cast<std::size_t>(length));
}

bool write_slot(Sink sink, const TextSlot& slot) {
    const char* p = slot.data();
    const char* const end = p + strnlen(p, slot.size());
    while (p < end) {
        const auto* line_feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* const run_end = line_feed != nullptr ? line_feed : end;
        if (!sink.write(sink.context, p, static_cast<std::size_t>(run_end - p))) return false;
        if (line_feed == nullptr) break;
        if (!sink.write(sink.context, &kStoredLineFeed, 1)) return false;
        p = line_feed + 1;
    }
    return sink.write(sink.context, "\r\n", 2);
}

}  // namespace

void settings_path_init() {
    settings_path[0] = '\0';
    std::array<char, kPathSize> path;
    if (!full_path_in_current_directory(kProgramFile, path.data(), path.size())) return;
    const std::size_t length = std::strlen(path.data());
    if (length < 3) return;
    std::memcpy(path.data() + length - 3, "ini", 3);
    settings_path = path;
}

void load_settings() {
    reset_state();
    settings_path_init();
    if (settings_path[0] == '\0') return;
    std::FILE* file = std::fopen(settings_path.data(), "rb");
    if (file == nullptr) return;
    load_settings_from_file(file);
    std::fclose(file);
}

void load_settings_text(const char* data, std::size_t size, Settings& values, TextSlots& slots) {
    ByteInput in;
    in.data = reinterpret_cast<const unsigned char*>(data);
    in.size = size;
    load_from(in, nullptr, values, slots);
}

void load_settings_from(const char* data, std::size_t size) {
    reset_state();
    load_settings_text(data, size, settings, text_slots);
}

void load_settings_from_file(std::FILE* stream) {
    reset_state();
    ByteInput in;
    in.file = stream;
    load_from(in, nullptr, settings, text_slots);
}

SettingsCheck check_settings_text(const char* data, std::size_t size, Settings& values,
                                  TextSlots& slots) {
    SettingsCheck check{true, 0, ""};
    if (size > kMaxSettingsFileSize) {
        values.fill(0);
        for (TextSlot& slot : slots) slot[0] = '\0';
        return SettingsCheck{false, 1, "larger than any settings file the window writes"};
    }
    ByteInput in;
    in.data = reinterpret_cast<const unsigned char*>(data);
    in.size = size;
    load_from(in, &check, values, slots);
    return check;
}

bool format_settings(Sink sink) {
    bool ok = write_int(sink, kSettingsCount);
    for (const std::int32_t value : settings) ok = ok && write_int(sink, value);
    ok = ok && write_int(sink, kSlotCount);
    for (const TextSlot& slot : text_slots) ok = ok && write_slot(sink, slot);
    return ok;
}

void save_settings(const WindowRect* window) {
    if (window != nullptr) {
        settings[kWindowLeft] = window->left;
        settings[kWindowTop] = window->top;
        settings[kWindowRight] = window->right;
        settings[kWindowBottom] = window->bottom;
    }
    if (settings_path[0] == '\0') return;
    FileReplacement file;
    if (!replace_file_open(file, settings_path.data())) return;
    replace_file_commit(file, format_settings(file_sink(file.stream)));
}

bool stored_window_rect(WindowRect& rect) {
    // Widened, so that any stored numbers give a size; one that does not fit an int is no
    // size a window can take.
    const std::int64_t width = std::int64_t{settings[kWindowRight]} - settings[kWindowLeft];
    const std::int64_t height = std::int64_t{settings[kWindowBottom]} - settings[kWindowTop];
    constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();
    if (width <= 5 || height <= 5 || width > kMaxSize || height > kMaxSize) return false;
    rect = WindowRect{settings[kWindowLeft], settings[kWindowTop], settings[kWindowRight],
                      settings[kWindowBottom]};
    return true;
}

}  // namespace glyfor

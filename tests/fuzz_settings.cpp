// Loading any settings file: no write past a buffer (the sanitizers watch), every slot
// terminated, entry 0 a language, and saving what was loaded then loading that gives the same
// state and the same bytes. The strict check passes exactly the files that a plain reading of
// the format (lines split at LF, numbers through std::from_chars) reads whole, and what it
// passes, it and the loader read to the values that reading gives.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "app/state.h"
#include "tests/text_support.h"

namespace {

using namespace glyfor;

void check(bool ok) {
    if (!ok) std::abort();
}

std::string saved() {
    std::string out;
    check(format_settings(testing::string_sink(out)));
    return out;
}

// With an odd first byte every 0xFF byte of the rest stands for a run of 9000 'x', so that
// lines longer than a slot come from short inputs.
std::string file_from_input(const std::uint8_t* data, std::size_t size) {
    std::string file;
    const bool expand = (data[0] & 1) != 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (expand && data[i] == 0xFF) {
            file.append(9000, 'x');
        } else {
            file += static_cast<char>(data[i]);
        }
    }
    return file;
}

struct Tables {
    Settings values{};
    TextSlots slots{};
};

bool same(const Tables& a, const Tables& b) {
    if (a.values != b.values) return false;
    for (std::size_t i = 0; i < a.slots.size(); ++i) {
        if (std::strcmp(a.slots[i].data(), b.slots[i].data()) != 0) return false;
    }
    return true;
}

// The format read as plainly as it is written, apart from the loader's code: false when the
// bytes are not a whole settings file.
bool read_plainly(const std::string& file, Tables& out) {
    if (file.size() > kMaxSettingsFileSize) return false;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < file.size();) {
        std::size_t end = file.find('\n', start);
        const std::size_t next = end == std::string::npos ? file.size() : end + 1;
        if (end == std::string::npos) {
            end = file.size();
        } else if (end > start && file[end - 1] == '\r') {
            --end;
        }
        lines.emplace_back(file.data() + start, end - start);
        start = next;
    }
    for (const std::string_view line : lines) {
        if (line.size() >= kTextSize || line.find('\0') != std::string_view::npos) return false;
    }
    std::size_t at = 0;
    const auto integer = [&](std::int32_t& value, bool is_count) {
        if (at == lines.size()) return false;
        const std::string_view line = lines[at++];
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        return error == std::errc{} && end == line.data() + line.size() && !line.empty() &&
               (!is_count || value >= 0);
    };
    std::int32_t count = 0;
    if (!integer(count, true)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t value = 0;
        if (!integer(value, false)) return false;
        if (i < kSettingsCount) out.values[static_cast<std::size_t>(i)] = value;
    }
    if (!integer(count, true)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (at == lines.size()) return false;
        const std::string_view line = lines[at++];
        if (i >= kSlotCount) continue;
        TextSlot& slot = out.slots[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j < line.size(); ++j) slot[j] = line[j] == '\a' ? '\n' : line[j];
        slot[line.size()] = '\0';
    }
    if (at != lines.size()) return false;
    if (out.values[kLanguage] != 0 && out.values[kLanguage] != 1) out.values[kLanguage] = 0;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string file = file_from_input(data, size);

    static const auto checked = std::make_unique<Tables>();
    static const auto loaded = std::make_unique<Tables>();
    static const auto plain = std::make_unique<Tables>();
    *plain = Tables{};
    const SettingsCheck strict =
        check_settings_text(file.data(), file.size(), checked->values, checked->slots);
    load_settings_text(file.data(), file.size(), loaded->values, loaded->slots);
    check(strict.ok == read_plainly(file, *plain));
    check(strict.ok == (strict.line == 0));
    if (strict.ok) check(same(*checked, *loaded) && same(*checked, *plain));

    load_settings_from(file.data(), file.size());
    for (const TextSlot& slot : text_slots) check(strnlen(slot.data(), slot.size()) < slot.size());
    check(settings[kLanguage] == 0 || settings[kLanguage] == 1);

    const Settings loaded_settings = settings;
    const TextSlots loaded_slots = text_slots;
    const std::string first = saved();
    load_settings_from(first.data(), first.size());
    check(settings == loaded_settings);
    for (std::size_t i = 0; i < text_slots.size(); ++i) {
        check(std::strcmp(text_slots[i].data(), loaded_slots[i].data()) == 0);
    }
    check(saved() == first);
    return 0;
}

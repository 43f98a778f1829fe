// Reads the input as the global word list and cuts it into words as the checker does. A list
// read whole holds only personal words, in lower case, and is written and read back to the same
// set; a list that could not be read whole is never written over. Every word cut from a text
// is a piece of that text, in order, without overlap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/spelling/personal_dictionary.hpp"
#include "app/src/spelling/spell_words.hpp"
#include "app/src/state/state_files.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8_check.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/small_files.hpp"

namespace {

using namespace nembra::app;

void check_pieces(std::string_view text, const std::vector<SpellCandidate>& words) {
    std::uint64_t end = 0;
    for (const SpellCandidate& w : words) {
        if (w.text.empty() || w.offset < end || w.offset + w.text.size() > text.size()) std::abort();
        if (w.text.data() != text.data() + w.offset) std::abort();
        end = w.offset + w.text.size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nembra::testing::TempDir dir;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto path = dir / "global.txt";
    state::forget_unreadable_state_file(path);
    dir.write("global.txt", bytes);

    const LoadedSpellDictionary loaded = load_global_spell_dictionary(path);
    for (const std::string& word : loaded.words)
        if (!is_personal_word(word) || nembra::core::to_lower(word) != word) std::abort();
    const auto saved = save_global_spell_dictionary(path, loaded.words);
    if (loaded.problem) {
        if (saved || nembra::platform::read_small_file(path, 1 << 20).value_or("?") != bytes) std::abort();
    } else {
        if (!saved) std::abort();
        const LoadedSpellDictionary again = load_global_spell_dictionary(path);
        if (again.problem || again.words != loaded.words) std::abort();
    }

    if (nembra::core::first_utf8_error(bytes)) return 0;
    check_pieces(bytes, text_spell_words(bytes));
    check_pieces(bytes, split_identifier_words(bytes));
    const std::string_view line = bytes.substr(0, bytes.find('\n'));
    if (auto inserted = insert_personal_word(loaded.words, line)) {
        const auto& [words, added] = *inserted;
        if (added > 1 || words.size() != loaded.words.size() + added) std::abort();
        for (const std::string& word : words)
            if (!is_personal_word(word)) std::abort();
    }
    return 0;
}

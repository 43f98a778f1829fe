/*
 * Decides which characters and words count for spelling and cuts texts into candidate words. Each
 * test or cut works on decoded code points, while the offsets handed out are byte positions in the
 * given text. Personal words are tested both before and after lower-casing.
 */
#include "app/src/spelling/spell_words.hpp"

#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"
#include "core/src/word_break.hpp"

namespace nembra::app {
namespace {

bool is_small(char32_t c) { return (c >= 'a' && c <= 'z') || core::is_lower(c); }

bool is_alphanumeric(char32_t c) { return core::is_alphabetic(c) || core::is_number(c); }

struct Decoded {
    char32_t c;
    std::size_t offset;
};

std::vector<Decoded> decode_all(std::string_view text) {
    std::vector<Decoded> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto d = core::decode_utf8(text, i);
        // Offsets advance by encoded length: "éa" gives 0 and 2.
        out.push_back({d.code_point, i});
        i += d.length;
    }
    return out;
}

}  // namespace

bool is_spell_word_character(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    if (c == U'\'' || c == U'\u2019') return true;
    // U+00AA is the first letter beyond ASCII, so lower characters need no property lookup.
    return c >= 0xAA && core::is_alphabetic(c);
}

bool is_spell_capital(char32_t c) { return (c >= 'A' && c <= 'Z') || core::is_upper(c); }

bool is_personal_word(std::string_view word) {
    // The limit counts bytes, not characters, and validity is settled before anything is decoded.
    if (word.empty() || word.size() > kMaxSpellWordBytes || core::first_utf8_error(word)) return false;
    for (const Decoded& d : decode_all(word))
        if (!is_spell_word_character(d.c)) return false;
    return true;
}

SpellWordSet filter_personal_words(const SpellWordSet& words, std::size_t limit) {
    SpellWordSet out;
    for (const std::string& word : words) {
        // Counts the stored lower-case words, so "Cat" and "cat" use one place. Past the limit,
        // words later in byte order are lost.
        if (out.size() >= limit) break;
        if (!is_personal_word(word)) continue;
        // A word whose lower case is none (a capital I with a dot above) is dropped as well.
        if (std::string lower = core::to_lower(word); is_personal_word(lower)) out.insert(std::move(lower));
    }
    return out;
}

std::vector<SpellCandidate> text_spell_words(std::string_view text) {
    std::vector<SpellCandidate> out;
    for (const core::WordSegment& segment : core::word_segments(text)) {
        for (const Decoded& d : decode_all(segment.text)) {
            // One letter or digit keeps the whole segment, so "42" stays and a lone comma goes.
            if (!is_alphanumeric(d.c)) continue;
            out.push_back({segment.text, segment.offset});
            break;
        }
    }
    return out;
}

std::vector<SpellCandidate> split_identifier_words(std::string_view text) {
    std::vector<SpellCandidate> out;
    const std::vector<Decoded> chars = decode_all(text);
    std::size_t word_start = 0;
    bool in_word = false;
    auto close = [&](std::size_t end) {
        // Does nothing when no word is open, so neighbouring separators give no empty words.
        if (in_word) out.push_back({text.substr(word_start, end - word_start), word_start});
        in_word = false;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].c;
        // Digits and apostrophes separate too: "don't" gives don and t.
        if (!core::is_alphabetic(c)) {
            close(chars[i].offset);
            continue;
        }
        if (in_word) {
            const char32_t previous = chars[i - 1].c;
            const bool next_small = i + 1 < chars.size() && is_small(chars[i + 1].c);
            // In "HTTPServer" the S at 4 follows a capital and precedes a small letter, so HTTP
            // closes there.
            if ((is_small(previous) && is_spell_capital(c)) ||
                (is_spell_capital(previous) && is_spell_capital(c) && next_small))
                close(chars[i].offset);
        }
        // A capital that just closed a word opens the next one here.
        if (!in_word) {
            word_start = chars[i].offset;
            in_word = true;
        }
    }
    close(text.size());
    return out;
}

}  // namespace nembra::app

/*
 * Wraps a Hunspell handle built from two texts held in memory and then asked about single words.
 * The handle is tried once with a common word before it is handed out, so a dictionary that knows
 * nothing becomes an error text. One owner holds the handle, so a dictionary moves but is not
 * copied.
 */
#include "app/src/spelling/spell_dictionary.hpp"

#include <hunspell/hunspell.h>

#include <string>

#include "app/src/spelling/embedded_dictionary.hpp"
#include "platform/src/lazy_library.hpp"
#include "platform/src/memory_file.hpp"

namespace nembra::app {

std::expected<SpellDictionary, std::string> SpellDictionary::build(std::string_view affix_text,
                                                                   std::string_view word_list) {
    // The checker reads only from file names: it gets in-memory files, which vanish with them.
    auto affix = platform::MemoryFile::create("nembra-spell-affix", affix_text);
    if (!affix) return std::unexpected("cannot hold the affix text: " + affix.error().text());
    auto words = platform::MemoryFile::create("nembra-spell-words", word_list);
    if (!words) return std::unexpected("cannot hold the word list: " + words.error().text());
    SpellDictionary dictionary;
    // Hunspell reads both files during this call, so they need to live only until build returns.
    dictionary.checker_.reset(Hunspell_create(affix->path().c_str(), words->path().c_str()));
    if (!dictionary.checker_)
        return std::unexpected("cannot open the spell checker: " + platform::libhunspell_library().error());
    // The checker reports nothing when it could not read its data; it then knows no word at all.
    if (!Hunspell_spell(dictionary.checker_.get(), "the")) return std::unexpected("the dictionary has no words");
    return dictionary;
}

std::expected<SpellDictionary, std::string> SpellDictionary::bundled() {
    return build(embedded_affix_text(), embedded_word_list());
}

// A moved-from dictionary holds a null handle and must not be asked about words.
SpellDictionary::SpellDictionary(SpellDictionary&&) noexcept = default;
SpellDictionary& SpellDictionary::operator=(SpellDictionary&&) noexcept = default;
SpellDictionary::~SpellDictionary() = default;

void SpellDictionary::Release::operator()(Hunhandle* checker) const { Hunspell_destroy(checker); }

bool SpellDictionary::accepts(std::string_view word) const {
    // The copy supplies the terminating NUL that a string_view does not promise.
    return Hunspell_spell(checker_.get(), std::string(word).c_str()) != 0;
}

}  // namespace nembra::app

#pragma once
// The word checker over a dictionary in the Hunspell affix and word-list formats. The program
// asks it one thing: whether it accepts a word as written. Personal words are ours, not its.

#include <expected>
#include <memory>
#include <string>
#include <string_view>

struct Hunhandle;

namespace nembra::app {

class SpellDictionary {
public:
    // Fails with a text when the checker cannot read the two texts as a dictionary.
    static std::expected<SpellDictionary, std::string> build(std::string_view affix_text, std::string_view word_list);
    // The dictionary built into the program.
    static std::expected<SpellDictionary, std::string> bundled();

    SpellDictionary(SpellDictionary&&) noexcept;
    SpellDictionary& operator=(SpellDictionary&&) noexcept;
    ~SpellDictionary();

    bool accepts(std::string_view word) const;

private:
    struct Release {
        void operator()(Hunhandle* checker) const;
    };
    SpellDictionary() = default;
    std::unique_ptr<Hunhandle, Release> checker_;
};

}  // namespace nembra::app

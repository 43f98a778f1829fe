#include "app/src/spelling/embedded_dictionary.hpp"

// The build names the two dictionary files; their bytes are assembled into read-only data.
// The hash is part of this file's compile line only so that a new dictionary rebuilds it.
static_assert(sizeof(NEMBRA_DICTIONARY_HASH) > 1, "the dictionary hash is set by the build");

// ELF takes the section back with `.previous`; PE (Windows) has no such directive, and its
// read-only data section is `.rdata`, after which the compiler's code goes on in `.text`.
#ifdef __ELF__
#define NEMBRA_EMBEDDED_SECTION ".section .rodata\n"
#define NEMBRA_EMBEDDED_SECTION_END ".previous\n"
#else
#define NEMBRA_EMBEDDED_SECTION ".section .rdata,\"dr\"\n"
#define NEMBRA_EMBEDDED_SECTION_END ".text\n"
#endif

__asm__(NEMBRA_EMBEDDED_SECTION
        ".balign 16\n"
        "nembra_embedded_affix_begin:\n"
        ".incbin \"" NEMBRA_EN_US_AFF "\"\n"
        "nembra_embedded_affix_end:\n"
        ".balign 16\n"
        "nembra_embedded_words_begin:\n"
        ".incbin \"" NEMBRA_EN_US_DIC "\"\n"
        "nembra_embedded_words_end:\n"
        NEMBRA_EMBEDDED_SECTION_END);

extern "C" {
// Hidden: the labels are local to this object, so they are reached without the symbol table.
__attribute__((visibility("hidden"))) extern const char nembra_embedded_affix_begin[];
__attribute__((visibility("hidden"))) extern const char nembra_embedded_affix_end[];
__attribute__((visibility("hidden"))) extern const char nembra_embedded_words_begin[];
__attribute__((visibility("hidden"))) extern const char nembra_embedded_words_end[];
}

namespace nembra::app {

std::string_view embedded_affix_text() {
    return {nembra_embedded_affix_begin, static_cast<std::size_t>(nembra_embedded_affix_end - nembra_embedded_affix_begin)};
}

std::string_view embedded_word_list() {
    return {nembra_embedded_words_begin, static_cast<std::size_t>(nembra_embedded_words_end - nembra_embedded_words_begin)};
}

}  // namespace nembra::app

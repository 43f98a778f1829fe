/*
 * Reads return a copy, and a named write updates its own slot first and then copies the whole slot
 * to the unnamed register.
 */
#include "core/src/registers.hpp"

#include <utility>

namespace nembra::core {

RegisterContent read_register(const Registers& registers, std::optional<char32_t> name) {
    if (!name) return registers.unnamed;
    auto it = registers.named.find(*name);
    return it == registers.named.end() ? RegisterContent{} : it->second;
}

RegisterContent write_register(Registers& registers, std::optional<char32_t> name, bool append,
                               RegisterContent content) {
    if (!name) {
        registers.unnamed = std::move(content);
        return registers.unnamed;
    }
    // A new name gets an empty slot here, which even an append then simply overwrites.
    RegisterContent& slot = registers.named[*name];
    if (!append || slot.text.empty()) {
        slot = std::move(content);
    } else {
        // The separator is always one LF, whatever line ending the texts came with.
        slot.linewise = slot.linewise || content.linewise;
        // Appending linewise "b" to charwise "a" gives "a\n" here and "a\nb\n" at the end.
        if (slot.linewise && !slot.text.ends_with('\n')) slot.text += '\n';
        slot.text += content.text;
        if (slot.linewise && !slot.text.ends_with('\n')) slot.text += '\n';
    }
    registers.unnamed = slot;
    return registers.unnamed;
}

}  // namespace nembra::core

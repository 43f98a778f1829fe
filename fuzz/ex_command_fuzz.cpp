// Feeds the input to the two parsers of configured and typed text: the Ex command parser and
// the key-sequence parser. Every parsed sequence must read back from its configuration form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/src/keys/ex_command.hpp"
#include "app/src/keys/key_notation.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nembra::app;
    std::string_view input(reinterpret_cast<const char*>(data), size);

    const ExCommand command = parse_ex_command(input);
    if (auto message = ex_command_error_message(command); message && message->empty())
        __builtin_trap();
    if (const auto* sub = std::get_if<ex::Substitute>(&command); sub && sub->command.pattern.empty())
        __builtin_trap();
    (void)parse_substitute(input, true);

    if (auto keys = parse_key_sequence(input)) {
        if (keys->empty()) __builtin_trap();
        (void)format_key_sequence(*keys);
        auto again = parse_key_sequence(key_sequence_config_notation(*keys));
        if (!again || *again != *keys) __builtin_trap();
    }
    return 0;
}

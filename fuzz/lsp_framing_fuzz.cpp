// Feeds the input to the framing reader in pieces whose sizes come from the first byte, with a
// small body limit so that announced lengths are checked, not allocated. Every outcome must be
// a message, the end, or an error with a text; a message must be writable again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/src/lsp/transport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t piece = data[0] % 64 + 1;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    nembra::core::LspMessageReader reader(1 << 16);
    auto drain = [&] {
        while (auto outcome = reader.read_lsp_message()) {
            if (auto* message = std::get_if<nlohmann::json>(&*outcome)) (void)nembra::core::encode_lsp_message(*message);
            if (auto* error = std::get_if<nembra::platform::IoError>(&*outcome))
                if (error->text().empty()) __builtin_trap();
        }
    };
    for (size_t at = 0; at < input.size(); at += piece) {
        reader.feed(input.substr(at, piece));
        drain();
    }
    reader.feed_end();
    drain();
    return 0;
}

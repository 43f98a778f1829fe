// The language-server framing reader, with a small body limit so that announced lengths are
// checked, not allocated. A message must be writable again.
#include "core/src/lsp/transport.hpp"
#include "fuzz/framing_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nembra::core::LspMessageReader reader(1 << 16);
    fuzz_frames(reader, &nembra::core::LspMessageReader::read_lsp_message, data, size,
                [](const nlohmann::json& message) { (void)nembra::core::encode_lsp_message(message); });
    return 0;
}

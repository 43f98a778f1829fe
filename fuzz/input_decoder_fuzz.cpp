// Terminal input decoded in one read must give the same events as the same bytes split into
// reads of any sizes; neither may crash.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tui/src/input_decoder.hpp"

namespace {

std::vector<nembra::tui::InputEvent> decode(std::string_view input, const uint8_t* cuts, size_t cut_count) {
    nembra::tui::InputDecoder decoder(16);
    std::vector<nembra::tui::InputEvent> events;
    size_t pos = 0;
    size_t k = 0;
    while (pos < input.size()) {
        size_t len = cut_count == 0 ? input.size() : 1 + cuts[k++ % cut_count] % 9;
        decoder.feed(input.substr(pos, len));
        pos += std::min(len, input.size() - pos);
        while (auto e = decoder.next()) events.push_back(std::move(*e));
    }
    decoder.expire();
    while (auto e = decoder.next()) events.push_back(std::move(*e));
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint8_t* cuts = data;  // the first four bytes choose the read sizes
    std::string_view input(reinterpret_cast<const char*>(data + 4), size - 4);
    auto whole = decode(input, cuts, 0);
    auto split = decode(input, cuts, 4);
    if (whole != split) __builtin_trap();
    return 0;
}

#pragma once
// Shared by the framing tests of language servers and debug adapters: every outcome a reader
// gives for a whole input fed in pieces, and the text of an outcome that is an error.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/content_length_framing.hpp"

namespace nembra::core::testing {

template <typename Reader>
std::vector<FramedReadOutcome> read_all_frames(Reader reader, std::optional<FramedReadOutcome> (Reader::*next)(),
                                               std::string_view input, size_t piece) {
    std::vector<FramedReadOutcome> out;
    auto drain = [&] {
        while (auto o = (reader.*next)()) out.push_back(std::move(*o));
    };
    for (size_t at = 0; at < input.size(); at += piece) {
        reader.feed(input.substr(at, piece));
        drain();
    }
    reader.feed_end();
    drain();
    return out;
}

inline std::string frame_error_text(const FramedReadOutcome& o) {
    auto* e = std::get_if<platform::IoError>(&o);
    return e ? e->text() : "(no error)";
}

}  // namespace nembra::core::testing

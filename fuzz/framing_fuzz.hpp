#pragma once
// Shared by the framing fuzz targets: feeds the input to a reader in pieces whose sizes come
// from the first byte and hands every message to `on_message`. Every outcome must be a message,
// the end, or an error with a text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/src/content_length_framing.hpp"

template <typename Reader, typename OnMessage>
void fuzz_frames(Reader& reader, std::optional<nembra::core::FramedReadOutcome> (Reader::*next)(), const uint8_t* data,
                 size_t size, OnMessage on_message) {
    if (size == 0) return;
    size_t piece = data[0] % 64 + 1;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    auto drain = [&] {
        while (auto outcome = (reader.*next)()) {
            if (auto* message = std::get_if<nlohmann::json>(&*outcome)) on_message(*message);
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
}

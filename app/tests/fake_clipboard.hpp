#pragma once
// The one clipboard tests put in the system clipboard's place: in memory, reading back what was
// last written, and failing a read or a write when told to.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/clipboard/clipboard.hpp"

namespace nembra::testing {

using app::ClipboardAccess;
using app::ClipboardError;

class FakeClipboard final : public ClipboardAccess {
public:
    std::expected<std::string, ClipboardError> content = std::string();
    std::optional<ClipboardError> write_error;
    std::vector<std::string> written;
    int reads = 0;

    std::expected<std::string, ClipboardError> read_text() override {
        ++reads;
        return content;
    }
    std::expected<void, ClipboardError> write_text(std::string_view text) override {
        if (write_error) return std::unexpected(*write_error);
        written.emplace_back(text);
        content = std::string(text);
        return {};
    }
};

}  // namespace nembra::testing

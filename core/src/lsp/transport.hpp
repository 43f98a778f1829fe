#pragma once
// The base-protocol framing of a language-server connection: "Content-Length: N" header lines,
// a blank line, then N bytes of one JSON value. The reader is fed whatever bytes the server's
// output gives and hands out whole messages; it keeps its place between feeds, so a message
// may arrive in any number of pieces. The writer frames one JSON value as one buffer.
//
// Both sides are bounded: a header line may hold at most kMaxLspHeaderLine bytes and a body at
// most the reader's body limit (64 MiB by default); either breach is a read error that ends the
// connection, like every other read error. The reader never resynchronises after an error.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/src/io_error.hpp"

namespace nembra::core {

inline constexpr uint64_t kMaxLspBody = uint64_t{64} << 20;
inline constexpr size_t kMaxLspHeaderLine = 64 * 1024;

struct LspEndOfStream {
    friend bool operator==(const LspEndOfStream&, const LspEndOfStream&) = default;
};

// One message, the server's orderly end, or the error that ends the stream.
using LspReadOutcome = std::variant<nlohmann::json, LspEndOfStream, platform::IoError>;

class LspMessageReader {
public:
    explicit LspMessageReader(uint64_t max_body = kMaxLspBody) : max_body_(max_body) {}

    // Bytes from the server, in order. Feeding after an outcome other than a message does
    // nothing.
    void feed(std::string_view bytes);
    // The server's output has ended.
    void feed_end();

    // The next outcome that the bytes fed so far decide; nothing while more bytes are needed.
    // After end of stream or an error it keeps answering nothing.
    std::optional<LspReadOutcome> read_lsp_message();

    // Whether the reader wants more input: false once a message is complete and waiting to be
    // taken, so that the caller reads no further ahead than one message plus one read.
    bool wants_input() const;

private:
    enum class Phase : uint8_t { Header, Body, Done };
    std::optional<LspReadOutcome> step_header(bool& took_line);
    std::optional<LspReadOutcome> fail(platform::IoError error);

    uint64_t max_body_;
    Phase phase_ = Phase::Header;
    std::string input_;       // fed and not yet consumed
    size_t consumed_ = 0;     // bytes of input_ already used
    bool ended_ = false;
    std::optional<uint64_t> announced_;
    std::string body_;
};

// "bad Content-Length header: " and the raw value as a quoted string literal.
std::string bad_content_length_text(std::string_view raw);

// "Content-Length: N\r\n\r\n" followed by the compact JSON; fails when the value cannot be
// written (a string that is not UTF-8), with the JSON writer's text.
std::expected<std::string, platform::IoError> encode_lsp_message(const nlohmann::json& message);

}  // namespace nembra::core

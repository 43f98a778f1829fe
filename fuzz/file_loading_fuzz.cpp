// Loads the input as a file the way the editor opens one, and checks what loading decides: a
// file opens exactly when it is UTF-8, with its bytes unchanged, and is refused with the first
// bad sequence named. Building the text from pieces cut anywhere decides the same. The shown
// forms of bytes that are not UTF-8 keep what they can; line endings converted both ways agree;
// a text's width is the sum of its graphemes' widths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/src/buffer_open.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/line_ending.hpp"
#include "core/src/rope.hpp"
#include "core/src/utf8_check.hpp"
#include "core/tests/temp_dir.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

using namespace nembra::core;

void check_line_endings(std::string_view text) {
    const Rope rope(text);
    const std::size_t lf = text.find('\n');
    const LineEnding want = lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r' ? LineEnding::Crlf : LineEnding::Lf;
    if (detect_line_ending(rope) != want) std::abort();
    const std::string lf_text = retarget_line_endings(rope, LineEnding::Lf);
    if (lf_text != normalize_crlf_to_lf(text)) std::abort();
    const std::string crlf_text = retarget_line_endings(rope, LineEnding::Crlf);
    for (std::size_t i = crlf_text.find('\n'); i != std::string::npos; i = crlf_text.find('\n', i + 1))
        if (i == 0 || crlf_text[i - 1] != '\r') std::abort();
    if (retarget_line_endings(Rope(crlf_text), LineEnding::Lf) != lf_text) std::abort();
    if (retarget_line_endings(Rope(lf_text), LineEnding::Crlf) != crlf_text &&
        lf_text.find('\r') == std::string::npos)
        std::abort();
}

void check_widths(std::string_view text) {
    std::size_t sum = 0, covered = 0;
    for (std::string_view g : graphemes(text)) {
        if (g.empty() || g.data() != text.data() + covered) std::abort();
        covered += g.size();
        const int w = grapheme_display_width(g);
        if (w < 0 || w > 2) std::abort();
        sum += static_cast<std::size_t>(w);
    }
    if (covered != text.size() || string_display_width(text) != sum) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nembra::testing::TempDir dir;
    nembra::fuzz::FuzzInput in(data, size);
    const std::size_t piece = in.byte() % 16 + 1;
    const std::string_view bytes = in.rest();
    const std::optional<Utf8Error> bad = first_utf8_error(bytes);
    if (bad && (bad->valid_up_to >= bytes.size() || first_utf8_error(bytes.substr(0, bad->valid_up_to))))
        std::abort();

    const auto file = dir.write("file", bytes);
    auto loaded = load_buffer_from_path(file);
    if (loaded.has_value() == bad.has_value()) std::abort();
    if (loaded) {
        loaded->check_invariants();
        if (fmt_buffer_text(*loaded) != bytes) std::abort();
    } else if (loaded.error().text().find(bad->message()) == std::string::npos) {
        std::abort();
    }

    RopeBuilder builder;
    for (std::size_t at = 0; at < bytes.size(); at += piece) builder.append(bytes.substr(at, piece));
    auto built = std::move(builder).finish();
    if (built.has_value() == bad.has_value()) std::abort();
    if (!built && built.error() != *bad) std::abort();
    if (built && built->to_string() != bytes) std::abort();

    const std::string lossy = utf8_lossy(bytes);
    if (first_utf8_error(lossy) || (!bad && lossy != bytes)) std::abort();
    if (edit_keeping_original_bytes(bytes, lossy) != bytes) std::abort();
    const std::string escaped = utf8_escaped(bytes);
    if (first_utf8_error(escaped) || (!bad && escaped != bytes)) std::abort();

    const std::string_view text = bytes.substr(0, bad ? bad->valid_up_to : bytes.size());
    check_line_endings(text);
    check_widths(text);
    return 0;
}

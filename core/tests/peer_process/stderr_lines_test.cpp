#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/src/dap/client.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/peer_process/stderr_lines.hpp"

namespace nembra::core {
namespace {

struct Case {
    std::string bytes;
    std::vector<std::string> lines;
};

std::vector<std::string> split(StderrLineRules rules, const std::string& bytes) {
    StderrLines splitter(rules);
    std::vector<std::string> lines;
    splitter.take(bytes, lines);
    if (auto last = splitter.finish()) lines.push_back(*last);
    return lines;
}

// A debug adapter's lines lose one CR before LF, are cut with a marker, and get one U+FFFD for
// each maximal ill-formed subpart.
TEST(StderrLines, AdapterLinesAndTheEndOfTheStream) {
    const Case cases[] = {
        {"a\r\nb\n", {"a", "b"}},
        {"x", {"x"}},
        {"x\r", {"x\r"}},
        {"a\r\r\n", {"a\r"}},
        {"a\n", {"a"}},
        {std::string(8192, 'y') + "\n", {std::string(8192, 'y')}},
        {"\xe2\x82\n\xc3(\n", {"\xef\xbf\xbd", "\xef\xbf\xbd("}},
        {std::string(8191, 'z') + "\xc3\xa9\n", {std::string(8191, 'z') + "\xef\xbf\xbd [truncated]"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(kDapStderrLines, c.bytes), c.lines) << c.bytes.substr(0, 20);
}

// A language server's lines lose every CR at their end, the stream's last one too, are cut
// without a marker, and get one U+FFFD for each ill-formed byte.
TEST(StderrLines, ServerLinesAndTheEndOfTheStream) {
    const Case cases[] = {
        {"a\r\r\nb\n", {"a", "b"}},
        {"x\r", {"x"}},
        {"\n", {""}},
        {std::string(kMaxStderrLine + 10, 'y') + "\r\n", {std::string(kMaxStderrLine, 'y')}},
        {"\xe2\x82\n", {"\xef\xbf\xbd\xef\xbf\xbd"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(kLspStderrLines, c.bytes), c.lines) << c.bytes.substr(0, 20);
}

}  // namespace
}  // namespace nembra::core

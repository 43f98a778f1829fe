/*
 * Checks how an argument vector becomes one Windows command line. The expected text is compared on
 * each system; on Windows the line is also split again by the system, which shows that the quoting
 * means what it should to the receiving side.
 */
#include "platform/src/command_line.hpp"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include <vector>

namespace nembra::platform {
namespace {

TEST(WindowsCommandLine, QuotesWhatTheSplitWouldChangeAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{}, R"("C:\p q\tool.exe")"},
        {{"plain", "a\\b", "x=1"}, R"("C:\p q\tool.exe" plain a\b x=1)"},
        {{""}, R"("C:\p q\tool.exe" "")"},
        {{"two words", "tab\there"}, "\"C:\\p q\\tool.exe\" \"two words\" \"tab\there\""},
        {{"say \"hi\""}, R"("C:\p q\tool.exe" "say \"hi\"")"},
        {{"\""}, R"("C:\p q\tool.exe" "\"")"},
        // Backslashes double only before a quote, the closing one included.
        {{"dir\\ x\\"}, R"("C:\p q\tool.exe" "dir\ x\\")"},
        {{"a\\\"b"}, R"("C:\p q\tool.exe" "a\\\"b")"},
        {{"end\\\\"}, R"("C:\p q\tool.exe" end\\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(windows_command_line(R"(C:\p q\tool.exe)", c.args), c.line);
#ifdef _WIN32
        // And the system's own split gives the vector back.
        const int n = ::MultiByteToWideChar(CP_UTF8, 0, c.line.c_str(), -1, nullptr, 0);
        // A length of -1 makes the count include the terminating null, so the string is one
        // shorter than n.
        std::wstring wide(n - 1, L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, c.line.c_str(), -1, wide.data(), n);
        int count = 0;
        // The array and its strings come as one block, which a single LocalFree gives back.
        wchar_t** split = ::CommandLineToArgvW(wide.c_str(), &count);
        ASSERT_NE(split, nullptr);
        // The program itself comes first in the split, so argument i is found at i + 1.
        ASSERT_EQ(static_cast<size_t>(count), c.args.size() + 1);
        EXPECT_STREQ(split[0], LR"(C:\p q\tool.exe)");
        for (size_t i = 0; i < c.args.size(); ++i) {
            const std::wstring expected(c.args[i].begin(), c.args[i].end());  // ASCII
            EXPECT_EQ(std::wstring(split[i + 1]), expected);
        }
        ::LocalFree(split);
#endif
    }
}

}  // namespace
}  // namespace nembra::platform

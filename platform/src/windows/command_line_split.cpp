#include "platform/src/windows/command_line_split.hpp"

#include <windows.h>
#include <shellapi.h>

#include "platform/src/windows/text.hpp"

namespace nembra::platform {

std::vector<std::string> split_command_line(const std::wstring& line) {
    std::vector<std::string> out;
    // An empty line would be split into this program's own path.
    if (line.empty()) return out;
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(line.c_str(), &count);
    if (words == nullptr) return out;
    for (int i = 0; i < count; ++i) out.push_back(narrow(words[i]));
    ::LocalFree(words);
    return out;
}

}  // namespace nembra::platform

// Splits the input at NUL bytes into arguments and parses them; every error must render.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/src/base/cli.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    size_t start = 0;
    for (size_t i = 0; i <= input.size(); ++i) {
        if (i == input.size() || input[i] == '\0') {
            args.push_back(input.substr(start, i - start));
            start = i + 1;
        }
    }
    auto result = nembra::app::parse_command_line(args);
    if (!result) {
        std::string text = result.error().text();
        if (text.empty()) __builtin_trap();
    }
    return 0;
}

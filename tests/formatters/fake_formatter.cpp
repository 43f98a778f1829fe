// A formatter for the end-to-end tests, where no real one runs (Windows under Wine). The first
// argument picks the behaviour:
//   upper   writes standard input to standard output with ASCII letters in upper case.
//   fail    reads its input, writes "cannot parse line 1" to standard error and exits with 2.
//   hang    starts a process that sleeps until someone ends it, then never finishes itself:
//           whoever ran it must end both.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/testing/stand_in_programs.hpp"

namespace os = nembra::platform::test_support;

int main(int argc, char** argv) {
    os::sleep_if_started_to(argc, argv);
    os::use_binary_standard_streams();
    const std::string mode = argc > 1 ? argv[1] : "upper";
    std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (mode == "fail") {
        std::fputs("error: cannot parse line 1\n", stderr);
        return 2;
    }
    if (mode == "hang") {
        if (!os::start_sleeping_process()) return 1;
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::cout << text << std::flush;
    return 0;
}

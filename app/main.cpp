#include <string>
#include <vector>

#include "app/src/program/program_main.hpp"
#include "platform/src/program_arguments.hpp"

// The arguments as UTF-8 on every system (on Windows argv is in the ANSI code page, which cannot
// hold every file name).
int main(int argc, char** argv) {
    std::vector<std::string> args = nembra::platform::program_arguments(argc, argv);
    std::vector<char*> pointers;
    pointers.reserve(args.size() + 1);
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    return nembra::app::program_main(static_cast<int>(args.size()), pointers.data());
}

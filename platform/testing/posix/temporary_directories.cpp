/*
 * Makes a uniquely named directory with mkdtemp, which overwrites the six X's in the string it is
 * given; that same string is then the result.
 */
#include "platform/testing/temporary_directories.hpp"

#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace nembra::platform::test_support {

std::filesystem::path make_temporary_directory(std::string_view prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    return tmpl;
}

}  // namespace nembra::platform::test_support

#pragma once
// Git's glob matching of ignore patterns: `*` and `?` never match a slash when `pathname` is
// set, `**` between slashes (or at either end) matches any number of directories, `[...]` takes
// ranges, `!` or `^` negation, escapes and the POSIX classes, and a backslash makes the next
// character literal. Bytes compare exactly (no case folding).

#include <string_view>

namespace nembra::core {

bool wildmatch(std::string_view pattern, std::string_view text, bool pathname);

}  // namespace nembra::core

#pragma once
// Drawing and outlining never wait for a language's queries to compile: until they are there a
// buffer is drawn plain and has no outline yet. A test that looks at colours or symbols on its
// first frames compiles them first, as an editor that has run a moment has them.

#include <initializer_list>

#include "core/src/highlight_cache.hpp"
#include "core/src/language.hpp"
#include "core/src/outline.hpp"

namespace nembra::testing {

inline void compile_queries(std::initializer_list<core::Language> languages) {
    for (core::Language language : languages) {
        (void)core::shared_highlight_config(language);
        (void)core::shared_outline_query(language);
    }
}

}  // namespace nembra::testing

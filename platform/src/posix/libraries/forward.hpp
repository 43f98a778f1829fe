#pragma once
// The forwarders of a library opened on first use: each defines the library's C function under
// its own name, so every caller keeps calling it as declared by the library's header, and the
// compiler checks each definition against that declaration.

#include "platform/src/lazy_library.hpp"

// Defines `ret name params`, which calls `name` of the library that `nembra::platform::library()`
// gives, with `args` (the name in brackets, so that a macro of the same name, as GLib has some,
// is not expanded). When the library cannot be opened the call returns `failure`, a value the
// function itself returns on failure (`void()` for a function that returns nothing), so callers
// report it as any other failure.
#define NEMBRA_FORWARD(library, failure, ret, name, params, args)                                    \
    extern "C" ret(name) params {                                                                      \
        using Function = ret(*) params;                                                                \
        static const Function real =                                                                   \
            reinterpret_cast<Function>(::nembra::platform::library().symbol(#name));                  \
        if (!real) return failure;                                                                     \
        return real args;                                                                              \
    }

// A library whose accessor is defined once and never destroyed: a detached worker may still
// call a forwarder while the process exits. `...` is the optional after-open step.
#define NEMBRA_LAZY_LIBRARY(accessor, soname, ...)                                                   \
    namespace nembra::platform {                                                                       \
    LazyLibrary& accessor() {                                                                          \
        static LazyLibrary& library = *new LazyLibrary(soname __VA_OPT__(, ) __VA_ARGS__);             \
        return library;                                                                                \
    }                                                                                                  \
    }

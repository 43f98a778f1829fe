// Hunspell, opened when spelling first checks a text: a run that checks nothing (a log, a file
// over the spelling limit) never maps it.
#include <hunspell/hunspell.h>

#include "platform/src/posix/libraries/forward.hpp"

NEMBRA_LAZY_LIBRARY(libhunspell_library, "libhunspell-1.7.so.0")

NEMBRA_FORWARD(libhunspell_library, nullptr, Hunhandle*, Hunspell_create, (const char* affpath, const char* dpath),
               (affpath, dpath))
NEMBRA_FORWARD(libhunspell_library, void(), void, Hunspell_destroy, (Hunhandle * handle), (handle))
NEMBRA_FORWARD(libhunspell_library, 0, int, Hunspell_spell, (Hunhandle * handle, const char* word), (handle, word))

/*
 * Supplies the debug adapters, keyed `gdb` and `lldb`, that a configuration has by default.
 */
#include "app/src/config/config.hpp"


namespace nembra::app {

DebugConfig default_debug_config() {
    DebugConfig d;
    d.adapters.emplace("gdb", DebugAdapterConfig{"gdb", {"-i=dap"}});
    d.adapters.emplace("lldb", DebugAdapterConfig{"lldb-dap", {}});
    return d;
}

}  // namespace nembra::app

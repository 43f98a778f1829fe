#pragma once
// A handler as a table of the loop holds it: the loop's record and the table's own arguments.
// Rows outside the loop's files name their handlers by this type and make them with
// `with_parts` (state_parts.hpp) from functions that take only the parts they need, so the
// record itself stays the loop's.

namespace nembra::app {

struct RunLoopState;

template <class R, class... Own>
using LoopHandler = R (*)(RunLoopState&, Own...);
template <class R, class... Own>
using ConstLoopHandler = R (*)(const RunLoopState&, Own...);

}  // namespace nembra::app

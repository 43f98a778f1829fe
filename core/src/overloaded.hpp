#pragma once

namespace nembra::core {

// One lambda per alternative for std::visit.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// clang 16 has no deduction for aggregates yet.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace nembra::core

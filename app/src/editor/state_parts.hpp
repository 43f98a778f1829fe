#pragma once
// The run loop hands the rows of its tables (surfaces, questions, Ex commands, actions, drain
// steps) only the parts of its state a row asks for. A row function names the parts it needs
// among its parameters, in any order and with the constness it needs; `with_parts<f>` is the
// function of the table's signature that takes them out of the loop's record and calls `f`,
// passing the table's own arguments (a key, a frame, a command) to the remaining parameters in
// order. So no row function outside the loop sees the whole record.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "app/src/editor/state_parts_fwd.hpp"

namespace nembra::app {

namespace state_parts_detail {

template <class T, class... Ts>
inline constexpr bool one_of = (std::is_same_v<T, Ts> || ...);

template <class T>
using bare = std::remove_cvref_t<T>;

}  // namespace state_parts_detail

// A part of the loop's record a row function can ask for, by reference.
template <class T>
concept StatePart = std::is_lvalue_reference_v<T> &&
                    state_parts_detail::one_of<state_parts_detail::bare<T>, EditorState, QuestionQueue, ViewState,
                                               ServiceState, PendingInput, SurfaceStates>;

namespace state_parts_detail {

// Each part of the record, found in run_loop_state.cpp, so that this header needs the parts
// only declared; the tag names the part asked for.
EditorState& part(RunLoopState& state, EditorState* tag);
QuestionQueue& part(RunLoopState& state, QuestionQueue* tag);
ViewState& part(RunLoopState& state, ViewState* tag);
ServiceState& part(RunLoopState& state, ServiceState* tag);
PendingInput& part(RunLoopState& state, PendingInput* tag);
SurfaceStates& part(RunLoopState& state, SurfaceStates* tag);

}  // namespace state_parts_detail

// The part `Part` (possibly const) of the record.
template <class Part, class State>
    requires std::is_same_v<std::remove_const_t<State>, RunLoopState> &&
             (std::is_const_v<Part> || !std::is_const_v<State>)
Part& state_part(State& state) {
    return state_parts_detail::part(const_cast<RunLoopState&>(state), static_cast<std::remove_const_t<Part>*>(nullptr));
}

namespace state_parts_detail {

template <class... Ts>
struct List {};

template <std::size_t I, class... Ts>
using nth = std::tuple_element_t<I, std::tuple<Ts...>>;

template <class T>
inline constexpr bool is_record = std::is_same_v<bare<T>, RunLoopState> && std::is_lvalue_reference_v<T>;

// Where the record is among the table's parameters.
template <class... Args>
constexpr std::size_t record_index() {
    constexpr bool record[] = {is_record<Args>..., false};
    std::size_t k = 0;
    while (k < sizeof...(Args) && !record[k]) ++k;
    return k;
}

// How many of the first `I` parameters are not parts: the index of parameter I among the
// table's own arguments.
template <std::size_t I, class... Params>
constexpr std::size_t own_index() {
    constexpr bool not_part[] = {!StatePart<Params>..., false};
    std::size_t n = 0;
    for (std::size_t k = 0; k < I; ++k) n += not_part[k];
    return n;
}

template <auto F>
struct Signature;
template <class R, class... Params, R (*F)(Params...)>
struct Signature<F> {
    using Result = R;
    using Parameters = List<Params...>;
};

// `Args` is the table's parameter list: the record at `record_index` and the table's own
// arguments around it.
template <auto F, class R, class Parameters, class... Args>
struct Call;
template <auto F, class R, class... Params, class... Args>
struct Call<F, R, List<Params...>, Args...> {
    static constexpr std::size_t kRecord = record_index<Args...>();
    using State = std::remove_reference_t<nth<kRecord, Args...>>;

    static_assert((!std::is_same_v<bare<Params>, RunLoopState> && ...),
                  "a row function takes the parts it needs, not the whole record");
    static_assert(((!StatePart<Params>) + ... + 0) + 1 == sizeof...(Args),
                  "the parameters that are not parts must be the table's own arguments");

    static R call(Args... args) {
        std::tuple<Args&...> all{args...};
        return [&]<std::size_t... I>(std::index_sequence<I...>) -> R {
            return F(argument<I>(all)...);
        }(std::index_sequence_for<Params...>{});
    }

    template <std::size_t I>
    static decltype(auto) argument(std::tuple<Args&...>& all) {
        using P = nth<I, Params...>;
        if constexpr (StatePart<P>) {
            return state_part<std::remove_reference_t<P>>(std::get<kRecord>(all));
        } else {
            constexpr std::size_t own = own_index<I, Params...>();
            return static_cast<P>(std::get<own < kRecord ? own : own + 1>(all));
        }
    }
};

}  // namespace state_parts_detail

// Converts to the table's function pointer type: one `RunLoopState&` or `const RunLoopState&`
// parameter anywhere among the table's own arguments, e.g. `R (*)(RunLoopState&, Own...)`.
template <auto F>
struct WithParts {
    template <class R, class... Args>
    using Pointer = R (*)(Args...);

    template <class R, class... Args>
        requires((state_parts_detail::is_record<Args> + ... + 0) == 1 &&
                 std::is_convertible_v<typename state_parts_detail::Signature<F>::Result, R>)
    constexpr operator Pointer<R, Args...>() const noexcept {
        using Parameters = typename state_parts_detail::Signature<F>::Parameters;
        return &state_parts_detail::Call<F, R, Parameters, Args...>::call;
    }
};

template <auto F>
inline constexpr WithParts<F> with_parts{};

}  // namespace nembra::app

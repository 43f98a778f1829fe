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

#include "app/src/loop/run_loop_state.hpp"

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

// The part `Part` (possibly const) of the record.
template <class Part, class State>
    requires std::is_same_v<std::remove_const_t<State>, RunLoopState>
constexpr Part& state_part(State& state) {
    if constexpr (std::is_same_v<std::remove_const_t<Part>, SurfaceStates>)
        return state.surfaces;
    else
        return static_cast<Part&>(state);
}

namespace state_parts_detail {

template <class... Ts>
struct List {};

template <std::size_t I, class... Ts>
using nth = std::tuple_element_t<I, std::tuple<Ts...>>;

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

template <auto F, class R, class State, class Parameters, class... Own>
struct Call;
template <auto F, class R, class State, class... Params, class... Own>
struct Call<F, R, State, List<Params...>, Own...> {
    static_assert((!std::is_same_v<bare<Params>, RunLoopState> && ...),
                  "a row function takes the parts it needs, not the whole record");
    static_assert(((!StatePart<Params>) + ... + 0) == sizeof...(Own),
                  "the parameters that are not parts must be the table's own arguments");

    static R call(State& state, Own... own) {
        std::tuple<Own&...> args{own...};
        return [&]<std::size_t... I>(std::index_sequence<I...>) -> R {
            return F(argument<I>(state, args)...);
        }(std::index_sequence_for<Params...>{});
    }

    template <std::size_t I>
    static decltype(auto) argument(State& state, std::tuple<Own&...>& args) {
        using P = nth<I, Params...>;
        if constexpr (StatePart<P>)
            return state_part<std::remove_reference_t<P>>(state);
        else
            return static_cast<P>(std::get<own_index<I, Params...>()>(args));
    }
};

}  // namespace state_parts_detail

// Converts to the table's function pointer type: `R (*)(RunLoopState&, Own...)` or
// `R (*)(const RunLoopState&, Own...)`.
template <auto F>
struct WithParts {
    template <class R, class State, class... Own>
    using Pointer = R (*)(State&, Own...);

    template <class R, class State, class... Own>
        requires std::is_same_v<std::remove_const_t<State>, RunLoopState> &&
                 std::is_convertible_v<typename state_parts_detail::Signature<F>::Result, R>
    constexpr operator Pointer<R, State, Own...>() const noexcept {
        using Parameters = typename state_parts_detail::Signature<F>::Parameters;
        return &state_parts_detail::Call<F, R, State, Parameters, Own...>::call;
    }
};

template <auto F>
inline constexpr WithParts<F> with_parts{};

}  // namespace nembra::app

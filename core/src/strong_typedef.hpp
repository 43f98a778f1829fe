#pragma once
// A value of `Rep` that names one kind of thing (a buffer's id, a UTF-16 column), so that two
// kinds over the same integer cannot be mixed: construction from the raw value and reading it
// back (`value()`) are explicit, and values compare only with their own kind. Hashing and {fmt}
// formatting follow the raw value.

#include <compare>
#include <cstddef>
#include <functional>

#include <fmt/format.h>

namespace nembra::core {

template <typename Tag, typename Rep>
class StrongTypedef {
public:
    using rep_type = Rep;

    constexpr StrongTypedef() = default;
    constexpr explicit StrongTypedef(Rep value) : value_(value) {}

    constexpr Rep value() const { return value_; }

    friend constexpr bool operator==(const StrongTypedef&, const StrongTypedef&) = default;
    friend constexpr auto operator<=>(const StrongTypedef&, const StrongTypedef&) = default;

private:
    Rep value_{};
};

}  // namespace nembra::core

template <typename Tag, typename Rep>
struct std::hash<nembra::core::StrongTypedef<Tag, Rep>> {
    std::size_t operator()(const nembra::core::StrongTypedef<Tag, Rep>& v) const noexcept {
        return std::hash<Rep>{}(v.value());
    }
};

template <typename Tag, typename Rep>
struct fmt::formatter<nembra::core::StrongTypedef<Tag, Rep>> : fmt::formatter<Rep> {
    template <typename FormatContext>
    auto format(const nembra::core::StrongTypedef<Tag, Rep>& v, FormatContext& ctx) const {
        return fmt::formatter<Rep>::format(v.value(), ctx);
    }
};

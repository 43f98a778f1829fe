#pragma once
// A value of `Rep` that names one kind of thing (a buffer's id, a UTF-16 column), so that two
// kinds over the same integer cannot be mixed: construction from the raw value and reading it
// back (`value()`) are explicit, and values compare only with their own kind. Hashing and {fmt}
// formatting follow the raw value. A kind that counts places (an offset, a line, a column) opts
// in to advancing by a count and to the distance between two of its values (`kCountedKind`).

#include <compare>
#include <cstddef>
#include <functional>

#include <fmt/format.h>

namespace nembra::core {

// Specialised true for the tag of a kind that counts places; ids stay without arithmetic.
template <typename Tag>
inline constexpr bool kCountedKind = false;

template <typename Tag, typename Rep>
class StrongTypedef {
public:
    using rep_type = Rep;

    constexpr StrongTypedef() = default;
    constexpr explicit StrongTypedef(Rep value) : value_(value) {}

    constexpr Rep value() const { return value_; }

    friend constexpr bool operator==(const StrongTypedef&, const StrongTypedef&) = default;
    friend constexpr auto operator<=>(const StrongTypedef&, const StrongTypedef&) = default;

    // Arithmetic of counted kinds: a count moves a value within its kind, and two values of one
    // kind are a count apart. Plain unsigned arithmetic, as on the raw value.
    friend constexpr StrongTypedef operator+(StrongTypedef a, Rep n)
        requires kCountedKind<Tag>
    {
        return StrongTypedef(static_cast<Rep>(a.value_ + n));
    }
    friend constexpr StrongTypedef operator-(StrongTypedef a, Rep n)
        requires kCountedKind<Tag>
    {
        return StrongTypedef(static_cast<Rep>(a.value_ - n));
    }
    friend constexpr Rep operator-(StrongTypedef a, StrongTypedef b)
        requires kCountedKind<Tag>
    {
        return static_cast<Rep>(a.value_ - b.value_);
    }
    constexpr StrongTypedef& operator+=(Rep n)
        requires kCountedKind<Tag>
    {
        value_ += n;
        return *this;
    }
    constexpr StrongTypedef& operator-=(Rep n)
        requires kCountedKind<Tag>
    {
        value_ -= n;
        return *this;
    }
    constexpr StrongTypedef& operator++()
        requires kCountedKind<Tag>
    {
        ++value_;
        return *this;
    }
    constexpr StrongTypedef& operator--()
        requires kCountedKind<Tag>
    {
        --value_;
        return *this;
    }
    constexpr StrongTypedef operator++(int)
        requires kCountedKind<Tag>
    {
        return StrongTypedef(value_++);
    }
    constexpr StrongTypedef operator--(int)
        requires kCountedKind<Tag>
    {
        return StrongTypedef(value_--);
    }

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

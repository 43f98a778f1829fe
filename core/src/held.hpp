#pragma once
// Owning handles for a member whose type is only declared where the holder is: the holder's
// header then needs a forward declaration, not the member type's header. The holder defines its
// constructor and destructor out of line, in a file that sees the full type; a file that uses
// the member includes the member's own header.
//
// `Held<T>` always holds a T and stands for it (`->`, `*`, and it converts to `T&`).
// `HeldOptional<T>` holds a `std::optional<T>` and reads as one, so code written against the
// optional keeps working, and it converts to `std::optional<T>&` for functions that take one.

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace nembra::core {

template <class T>
class Held {
public:
    Held() : value_(std::make_unique<T>()) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() = default;

    T& operator*() noexcept { return *value_; }
    const T& operator*() const noexcept { return *value_; }
    T* operator->() noexcept { return value_.get(); }
    const T* operator->() const noexcept { return value_.get(); }
    operator T&() noexcept { return *value_; }
    operator const T&() const noexcept { return *value_; }

    Held& operator=(const T& value) {
        *value_ = value;
        return *this;
    }
    Held& operator=(T&& value) {
        *value_ = std::move(value);
        return *this;
    }

private:
    std::unique_ptr<T> value_;  // never null
};

template <class T>
class HeldOptional {
public:
    HeldOptional() : value_(std::make_unique<std::optional<T>>()) {}
    HeldOptional(const HeldOptional&) = delete;
    HeldOptional& operator=(const HeldOptional&) = delete;
    ~HeldOptional() = default;

    bool has_value() const noexcept { return value_->has_value(); }
    explicit operator bool() const noexcept { return value_->has_value(); }
    T& operator*() noexcept { return **value_; }
    const T& operator*() const noexcept { return **value_; }
    T* operator->() noexcept { return &**value_; }
    const T* operator->() const noexcept { return &**value_; }
    T& value() { return value_->value(); }
    const T& value() const { return value_->value(); }
    template <class U>
    T value_or(U&& fallback) const {
        return value_->value_or(std::forward<U>(fallback));
    }

    template <class... Args>
    T& emplace(Args&&... args) {
        return value_->emplace(std::forward<Args>(args)...);
    }
    void reset() noexcept { value_->reset(); }

    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, HeldOptional>)
    HeldOptional& operator=(U&& value) {
        *value_ = std::forward<U>(value);
        return *this;
    }

    operator std::optional<T>&() noexcept { return *value_; }
    operator const std::optional<T>&() const noexcept { return *value_; }
    std::optional<T>& optional() noexcept { return *value_; }
    const std::optional<T>& optional() const noexcept { return *value_; }

    friend bool operator==(const HeldOptional& held, std::nullopt_t) noexcept { return !held.has_value(); }
    friend bool operator==(const HeldOptional& held, const std::optional<T>& other) { return *held.value_ == other; }

private:
    std::unique_ptr<std::optional<T>> value_;  // never null; the optional inside may be empty
};

}  // namespace nembra::core

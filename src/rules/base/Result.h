#pragma once
// What a rule hands back when it may refuse: the value, or why not. One
// convention for every rule that can't always do what it is asked, instead
// of a bool beside an out-string, an exception or an empty text.
#include <string>
#include <utility>
#include <variant>

// Why something can't be done, said as the user reads it.
struct Refusal {
    std::string Reason;
};

// A value, or the refusal (by default a Refusal; a rule whose callers react
// to the kind of refusal gives its own type).
template <class T, class Why = Refusal>
class [[nodiscard]] Result {
public:
    Result(T value)
        : held_(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Why why)
        : held_(std::in_place_index<1>, std::move(why))
    {
    }

    bool ok() const { return held_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return std::get<0>(held_); }
    T& value() & { return std::get<0>(held_); }
    T&& value() && { return std::get<0>(std::move(held_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    // Only when not ok().
    const Why& refusal() const { return std::get<1>(held_); }

private:
    std::variant<T, Why> held_;
};

// Done, or why not.
struct Done {};
using Outcome = Result<Done>;

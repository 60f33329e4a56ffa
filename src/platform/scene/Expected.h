#pragma once
// A value or the message that says why there is none. For bad data from outside (templates, the
// saved store, HTTP bodies): the caller must check it.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace scramble {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Expected {
public:
    Expected(T v) : value(std::move(v)) {}
    Expected(Error e) : error(std::move(e.message)) {}
    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }
    T& Value() {
        assert(Ok() && "Expected::Value: check Ok() first; the message says what went wrong");
        return *value;
    }
    const T& Value() const {
        assert(Ok() && "Expected::Value: check Ok() first; the message says what went wrong");
        return *value;
    }
    const std::string& Message() const { return error; }

private:
    std::optional<T> value;
    std::string error;
};

}  // namespace scramble

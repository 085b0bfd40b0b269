#pragma once
#include <optional>
#include <string>
#include <utility>

namespace ih {

/// Why a stream could not be read or written, in words fit for a log line.
struct NrbfError {
    std::string message;
};

/// A value or the reason there is none. Readers of outside data return this instead of throwing.
template <class T> class NrbfResult {
public:
    NrbfResult(T value) : value_(std::move(value)) {}
    NrbfResult(NrbfError error) : error_(std::move(error.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    /// Only valid when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }

    /// Empty when ok().
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

} // namespace ih

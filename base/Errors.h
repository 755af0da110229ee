#pragma once
// The exception kinds the game and the SDK report. They mirror the managed
// runtime's standard kinds so that callers can tell a bad argument from a
// missing key or a cancelled wait, and each keeps the exception that caused it.
#include <exception>
#include <stdexcept>
#include <string>

namespace base {

class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::exception_ptr inner = nullptr)
        : _message(std::move(message)), _inner(std::move(inner)) {}
    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& Message() const noexcept { return _message; }
    const std::exception_ptr& InnerException() const noexcept { return _inner; }

private:
    std::string _message;
    std::exception_ptr _inner;
};

class ArgumentException : public Exception {
public:
    explicit ArgumentException(std::string message, std::string paramName = {},
                               std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName, std::string message = {})
        : ArgumentException(message.empty() ? "Value cannot be null. (Parameter '" + paramName + "')"
                                            : std::move(message),
                            paramName) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName, std::string message = {})
        : ArgumentException(message.empty()
                                ? "Specified argument was out of the range of valid values. (Parameter '" +
                                      paramName + "')"
                                : std::move(message),
                            paramName) {}
};

#define QUARRY_DECLARE_EXCEPTION(Name, DefaultMessage)                                   \
    class Name : public Exception {                                                      \
    public:                                                                              \
        explicit Name(std::string message = DefaultMessage, std::exception_ptr inner = nullptr) \
            : Exception(std::move(message), std::move(inner)) {}                         \
    };

QUARRY_DECLARE_EXCEPTION(InvalidOperationException, "Operation is not valid due to the current state of the object.")
QUARRY_DECLARE_EXCEPTION(NotImplementedException, "The method or operation is not implemented.")
QUARRY_DECLARE_EXCEPTION(NotSupportedException, "Specified method is not supported.")
QUARRY_DECLARE_EXCEPTION(KeyNotFoundException, "The given key was not present in the dictionary.")
QUARRY_DECLARE_EXCEPTION(InvalidCastException, "Specified cast is not valid.")
QUARRY_DECLARE_EXCEPTION(NullReferenceException, "Object reference not set to an instance of an object.")
QUARRY_DECLARE_EXCEPTION(FormatException, "Input string was not in a correct format.")
QUARRY_DECLARE_EXCEPTION(OverflowException, "Arithmetic operation resulted in an overflow.")
QUARRY_DECLARE_EXCEPTION(IOException, "I/O error occurred.")
QUARRY_DECLARE_EXCEPTION(TaskCanceledException, "A task was canceled.")
QUARRY_DECLARE_EXCEPTION(TimeoutException, "The operation has timed out.")

#undef QUARRY_DECLARE_EXCEPTION

// The message of whatever an exception_ptr holds, for log lines.
std::string DescribeException(const std::exception_ptr& error);

// The full text of an error, for log lines that must tell kinds apart: its
// type and message ("base::TimeoutException: The operation has timed out."),
// then " ---> " and the same of each inner error.
std::string ExceptionText(const std::exception_ptr& error);

}  // namespace base

// The texts of errors that log lines carry.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Errors.h"

// The cases cover an error with an inner one, a standard exception outside base, a thrown int,
// which is no std::exception at all, and an empty pointer.
TEST(ErrorTexts, FullTextNamesTheKindAndEveryInnerError) {
    auto inner = std::make_exception_ptr(base::TimeoutException("The operation has timed out."));
    struct Case {
        std::exception_ptr error;
        // message is what DescribeException gives, the outer message alone; full is what
        // ExceptionText gives, with each inner error appended.
        std::string message, full;
    } cases[] = {
        {std::make_exception_ptr(base::TaskCanceledException("[POST] https://h/v2/progress was timeout.", inner)),
         "[POST] https://h/v2/progress was timeout.",
         "base::TaskCanceledException: [POST] https://h/v2/progress was timeout. ---> base::TimeoutException: The "
         "operation has timed out."},
        {std::make_exception_ptr(std::runtime_error("plain")), "plain", "std::runtime_error: plain"},
        {std::make_exception_ptr(42), "unknown error", "unknown error"},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::DescribeException(c.error), c.message);
        EXPECT_EQ(base::ExceptionText(c.error), c.full);
    }
}

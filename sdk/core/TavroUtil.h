#pragma once
// Platform tests of the build, the shortened product name, and bridges that
// turn a callback-style source into a task.
#include <functional>
#include <string>

#include "base/Errors.h"
#include "base/Task.h"
#include "sdk/core/ThreadDispatcher.h"

namespace Tavro::Utilities {

class TavroUtil {
public:
    TavroUtil() = delete;

    // Fixed for the build (the core context's BuildPlatform): the Android build
    // answers false, true, false.
    static bool IsEditor();
    static bool IsAndroid();
    static bool IsIOS();

    // The product name without blanks (U+0020 only), cut to 5 characters when longer.
    static std::string GetShortenedAndCleanedGameName();

    template <typename T>
    using Register = std::function<void(std::function<void(T)>)>;

    // Completes on whichever thread delivers the first result.
    template <typename T>
    static base::Task<T> ConvertToTask(const Register<T>& registerCallback) {
        if (!registerCallback) throw base::ArgumentNullException("registerCallback");
        base::TaskCompletionSource<T> tcs;
        registerCallback([tcs](T result) mutable { tcs.TrySetResult(std::move(result)); });
        return tcs.Task();
    }

    // Completes on the main thread, in the dispatcher's drain after the first result.
    template <typename T>
    static base::Task<T> ConvertToTaskOnMainThread(const Register<T>& registerCallback) {
        if (!registerCallback) throw base::ArgumentNullException("registerCallback");
        base::TaskCompletionSource<T> tcs;
        registerCallback([tcs](T result) {
            ThreadDispatcher::AddAction([tcs, result = std::move(result)]() mutable { tcs.TrySetResult(result); });
        });
        return tcs.Task();
    }
};

}  // namespace Tavro::Utilities

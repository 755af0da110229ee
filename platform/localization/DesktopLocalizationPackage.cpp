/*
 * Runs the loader and the lookups synchronously and wraps each outcome in a finished task.
 * Exceptions are caught and carried by the task, so a caller meets them there and not at the call
 * itself.
 */
#include "platform/localization/DesktopLocalizationPackage.h"

#include <exception>

#include "base/Errors.h"

namespace platform::localization {

base::Task<void> DesktopLocalizationPackage::StartAsync() {
    try {
        if (!_loader) throw base::InvalidOperationException("The localization package has no catalog to load.");
        // If the loader throws, FinishStart is not reached and the package stays uninitialized.
        FinishStart(_loader());
        return base::CompletedTask();
    } catch (...) {
        return base::Task<void>::FromException(std::current_exception());
    }
}

base::Task<std::string> DesktopLocalizationPackage::GetLocalizedStringAsync(std::string table, std::string key) {
    try {
        return base::Task<std::string>::FromResult(LookUp(table, key));
    } catch (...) {
        return base::Task<std::string>::FromException(std::current_exception());
    }
}

}  // namespace platform::localization

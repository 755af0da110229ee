/*
 * Holds the process-wide backend and the two error readers behind one mutex. Install the backend
 * before calling Current; the readers may be absent, and the error queries then report no status
 * and empty text.
 */
#include "sdk/core/ServicePorts.h"

#include <mutex>

#include "base/Errors.h"

namespace Tavro::CoreModels {

namespace {
std::mutex g_mutex;
std::shared_ptr<IClientBackend> g_backend;
ClientBackend::StatusReader g_status;
ClientBackend::ContentReader g_content;
}  // namespace

// The caller gets shared ownership, so a backend replaced by Set stays alive while someone still
// uses it.
std::shared_ptr<IClientBackend> ClientBackend::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_backend) throw base::InvalidOperationException("No backend clients are installed.");
    return g_backend;
}

void ClientBackend::Set(std::shared_ptr<IClientBackend> backend) {
    std::lock_guard lock(g_mutex);
    g_backend = std::move(backend);
}

void ClientBackend::InstallIfNone(std::shared_ptr<IClientBackend> backend) {
    std::lock_guard lock(g_mutex);
    // Check and assignment share one lock, so of two racing installers only the first takes
    // effect.
    if (!g_backend) g_backend = std::move(backend);
}

void ClientBackend::SetErrorReaders(StatusReader status, ContentReader content) {
    std::lock_guard lock(g_mutex);
    g_status = std::move(status);
    g_content = std::move(content);
}

std::optional<int> ClientBackend::StatusOfServiceError(const std::exception_ptr& error) {
    StatusReader reader;
    {
        std::lock_guard lock(g_mutex);
        // The reader is copied under the lock and called after it is released, so it may itself
        // use this class without deadlock.
        reader = g_status;
    }
    return reader ? reader(error) : std::nullopt;
}

std::string ClientBackend::ContentOfServiceError(const std::exception_ptr& error) {
    ContentReader reader;
    {
        std::lock_guard lock(g_mutex);
        reader = g_content;
    }
    return reader ? reader(error) : std::string();
}

}  // namespace Tavro::CoreModels

/*
 * Answers static questions about the application, screen, quality settings and device from the one
 * ApplicationInfo held by the current engine world. Setters write straight to that struct, so
 * whoever holds the world sees the change at once. Without a world these calls throw, because
 * World() does. The device id is the exception to plain look-ups: it is read from the data folder,
 * or made and stored there when no valid one is found.
 */
#include "engine/Application.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/Log.h"
#include "engine/Engine.h"

namespace engine {

// The reference belongs to the world that is current now. Don't keep it across the making or
// ending of a world.
ApplicationInfo& Application::Info() { return World().App(); }
RuntimePlatform Application::platform() { return Info().platform; }
bool Application::isEditor() { return Info().isEditor; }
bool Application::isMobilePlatform() {
    auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
const std::string& Application::persistentDataPath() { return Info().persistentDataPath; }
const std::string& Application::productName() { return Info().productName; }
const std::string& Application::companyName() { return Info().companyName; }
const std::string& Application::identifier() { return Info().identifier; }
const std::string& Application::version() { return Info().version; }
const std::string& Application::systemLanguage() { return Info().systemLanguage; }
NetworkReachability Application::internetReachability() { return Info().internetReachability; }
int Application::targetFrameRate() { return Info().targetFrameRate; }
void Application::targetFrameRate(int value) { Info().targetFrameRate = value; }
bool Application::isFocused() { return Info().isFocused; }
// Opens nothing: the address is only recorded and logged, so a caller can inspect it later.
void Application::OpenURL(const std::string& url) {
    Info().openedUrls.push_back(url);
    base::LogInfo("[Application] OpenURL " + url);
}
// Only raises the flag. Unlike Engine::Quit, it neither calls OnApplicationQuit nor saves the
// preferences.
void Application::Quit() { Info().quitRequested = true; }

ScreenInfo& Screen::Info() { return Application::Info().screen; }
int Screen::width() { return Info().width; }
int Screen::height() { return Info().height; }
float Screen::dpi() { return Info().dpi; }
Rect Screen::safeArea() { return Info().safeArea; }
ScreenOrientation Screen::orientation() { return Info().orientation; }
void Screen::orientation(ScreenOrientation value) { Info().orientation = value; }

int QualitySettings::vSyncCount() { return Application::Info().vSyncCount; }
void QualitySettings::vSyncCount(int value) { Application::Info().vSyncCount = value; }

namespace {
// Upper-case digits or a wrong length fail, which makes the caller replace the stored id.
bool IsDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewDeviceId() {
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {  // 4 x 32 bits = 32 hex digits
        auto v = device();
        // Takes bytes from the lowest up, high digit first: 0x12345678 becomes "78563412".
        for (int k = 0; k < 4; ++k) {
            id += hex[(v >> (k * 8 + 4)) & 0xF];
            id += hex[(v >> (k * 8)) & 0xF];
        }
    }
    return id;
}

// Written to a temporary file and renamed, so a crash never leaves half an id.
bool WriteDeviceId(const std::filesystem::path& file, const std::string& id) {
    auto tmp = file;
    tmp += ".tmp";
    // O_TRUNC clears whatever an earlier failed attempt left behind, and 0600 keeps the file to
    // its owner.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    // A short write counts as failure. The fsync comes before the rename so that the final name is
    // not given to data still missing from the disk.
    bool ok = ::write(fd, id.data(), id.size()) == static_cast<ssize_t>(id.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) return false;
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}
}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
    const std::string& dir = Application::persistentDataPath();
    if (dir.empty()) return "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    std::filesystem::path file = std::filesystem::path(dir) / "device-id";
    {
        std::ifstream in(file);
        std::string id;
        // A missing, empty or malformed file falls through to a new id.
        if (in >> id && IsDeviceId(id)) return id;
    }
    std::string id = NewDeviceId();
    std::error_code ec;
    // The error is not checked here: if the folder can't be made, WriteDeviceId fails to open its
    // file and the warning below reports it.
    std::filesystem::create_directories(dir, ec);
    if (!WriteDeviceId(file, id)) base::LogWarning("[SystemInfo] Could not keep the device id in " + file.string());
    // Returned even when it could not be stored. Nothing is cached in memory, so the next call
    // would then make a different id.
    return id;
}

std::string SystemInfo::deviceModel() { return Application::Info().deviceModel; }
std::string SystemInfo::operatingSystem() { return Application::Info().operatingSystem; }

}  // namespace engine

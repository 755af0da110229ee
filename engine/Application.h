#pragma once
// Application and device facts. The default profile is an Android phone
// build (not the editor); the runner fills in the data folder and names from
// its settings.
#include <string>
#include <vector>

#include "base/EnumNames.h"
#include "engine/Screen.h"

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, LinuxEditor, WindowsEditor, OSXEditor };
constexpr auto EnumNames(RuntimePlatform) {
    return base::SequentialNames<RuntimePlatform>("Android", "IPhonePlayer", "LinuxPlayer", "WindowsPlayer", "OSXPlayer",
                                                  "LinuxEditor", "WindowsEditor", "OSXEditor");
}
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
constexpr auto EnumNames(NetworkReachability) {
    return base::SequentialNames<NetworkReachability>("NotReachable", "ReachableViaCarrierDataNetwork",
                                                      "ReachableViaLocalAreaNetwork");
}

// The world's application state; plain data, set up by whoever makes the engine.
struct ApplicationInfo {
    RuntimePlatform platform = RuntimePlatform::Android;
    bool isEditor = false;
    std::string persistentDataPath;  // empty: nothing on disk (tests)
    std::string productName = "Quarry Raiders";
    std::string companyName = "Tavro";
    std::string identifier = "com.tavro.quarryraiders";
    std::string version = "1.0.0";
    std::string systemLanguage = "English";
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string deviceModel = "Quarry Headless Device";
    std::string operatingSystem = "Android OS 13 / API-33";
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool isFocused = true;
    bool isPaused = false;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;  // OpenURL records, newest last
    ScreenInfo screen;
};

// Facade over the current world's application state.
class Application {
public:
    static RuntimePlatform platform();
    static bool isEditor();
    static bool isMobilePlatform();
    static bool isPlaying() { return true; }
    static const std::string& persistentDataPath();
    static const std::string& productName();
    static const std::string& companyName();
    static const std::string& identifier();
    static const std::string& version();
    static const std::string& systemLanguage();
    static NetworkReachability internetReachability();
    static int targetFrameRate();
    static void targetFrameRate(int value);
    static bool isFocused();
    static void OpenURL(const std::string& url);
    // Asks the runner to stop after this frame.
    static void Quit();
    static ApplicationInfo& Info();
};

class QualitySettings {
public:
    static int vSyncCount();
    static void vSyncCount(int value);
};

class SystemInfo {
public:
    // 32 lower-case hex digits, made once per data folder and kept in it
    // (file "device-id"); without a data folder, a fixed value.
    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();
    static std::string deviceName() { return "quarry-device"; }
    static std::string operatingSystem();
    static int systemMemorySize() { return 4096; }
};

}  // namespace engine

// The engine as the client core's host: the current world's application facts,
// device texts and preference store.
#include "base/Errors.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "sdk/core/Host.h"
#include "sdk/core/CoreContext.h"

namespace Tavro::Api::Core {

namespace {

// Holds no data and caches nothing: each call goes to the engine's static accessors at that
// moment, so one instance can be kept while the world behind it changes. Shared ownership comes
// from Engine(), while Current() reaches a host through the core context.
class EngineHost final : public IHost {
public:
    std::string PersistentDataPath() override { return engine::Application::persistentDataPath(); }
    // A platform besides the two phones becomes Other, so a value the engine adds later needs no
    // new case here.
    HostPlatform Platform() override {
        switch (engine::Application::platform()) {
            case engine::RuntimePlatform::Android: return HostPlatform::Android;
            case engine::RuntimePlatform::IPhonePlayer: return HostPlatform::IPhonePlayer;
            default: return HostPlatform::Other;
        }
    }
    bool IsEditor() override { return engine::Application::isEditor(); }
    std::string ProductName() override { return engine::Application::productName(); }
    std::string DeviceModel() override { return engine::SystemInfo::deviceModel(); }
    std::string OperatingSystem() override { return engine::SystemInfo::operatingSystem(); }
    bool HasPreference(const std::string& key) override { return engine::PlayerPrefs::HasKey(key); }
    // Does not save by itself; writing the change out is left to SavePreferences.
    void DeletePreference(const std::string& key) override { engine::PlayerPrefs::DeleteKey(key); }
    void SavePreferences() override { engine::PlayerPrefs::Save(); }
};

}  // namespace

// Looked up at each call, so a reference kept across a change of context would not follow it.
IHost& Host::Current() { return CoreContext::Current().Host(); }

std::shared_ptr<IHost> Host::Engine() { return std::make_shared<EngineHost>(); }

}  // namespace Tavro::Api::Core

#pragma once
// The engine facts and stores the client core reads: data folder, platform,
// device texts, product name and the preference store. In the program they
// come from the current engine world; a test's core context brings its own.
#include <memory>
#include <string>

namespace Tavro::Api::Core {

enum class HostPlatform { Android, IPhonePlayer, Other };

class IHost {
public:
    virtual ~IHost() = default;
    virtual std::string PersistentDataPath() = 0;
    virtual HostPlatform Platform() = 0;
    virtual bool IsEditor() = 0;
    virtual std::string ProductName() = 0;
    virtual std::string DeviceModel() = 0;
    virtual std::string OperatingSystem() = 0;
    virtual bool HasPreference(const std::string& key) = 0;
    virtual void DeletePreference(const std::string& key) = 0;
    virtual void SavePreferences() = 0;
};

class Host {
public:
    // The live core context's host.
    static IHost& Current();
    // A host that answers from whichever engine world is current.
    static std::shared_ptr<IHost> Engine();
};

}  // namespace Tavro::Api::Core

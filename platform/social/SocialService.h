#pragma once
// The social vendor service, as the game uses it: initialisation with a
// completion callback and a hide-game callback, and the app-activation report.
#include <functional>
#include <memory>

namespace platform::social {

class ISocialService {
public:
    virtual ~ISocialService() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;
};

std::shared_ptr<ISocialService> DefaultService();

// Desktop stand-in: initialises at the next main-queue drain and logs each step.
class DesktopSocialService : public ISocialService {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override;

private:
    bool _initialized = false;
};

// Test stand-in: records the calls; initialisation completes at the next drain,
// with the service still not initialised when `failInitialization` is set.
class ScriptedSocialService : public ISocialService {
public:
    bool initialized = false;
    bool failInitialization = false;
    int initCalls = 0;
    int activations = 0;

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override { ++activations; }
};

}  // namespace platform::social

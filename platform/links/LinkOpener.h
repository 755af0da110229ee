#pragma once
// The system's link handler (browser or store page). Neither stand-in starts a
// program or hands the address to a shell: an address is data, and here it is
// only recorded and logged.
#include <memory>
#include <string>
#include <vector>

namespace platform::links {

class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    virtual void OpenURL(const std::string& url) = 0;
};

std::shared_ptr<ILinkOpener> DefaultOpener();

// Records every address asked for; the desktop one also logs it.
class RecordingLinkOpener : public ILinkOpener {
public:
    explicit RecordingLinkOpener(bool log = false) : _log(log) {}
    std::vector<std::string> opened;
    void OpenURL(const std::string& url) override;

private:
    bool _log;
};

}  // namespace platform::links

/*
 * Fetches the installed opener, and keeps requested addresses in call order, repeats included,
 * logging them when told to.
 */
#include "platform/links/LinkOpener.h"

#include "base/Log.h"
#include "platform/Services.h"

namespace platform::links {

std::shared_ptr<ILinkOpener> DefaultOpener() { return Installed<ILinkOpener>(); }

void RecordingLinkOpener::OpenURL(const std::string& url) {
    opened.push_back(url);
    if (_log) base::LogInfo("[LinkOpener] open " + url);
}

}  // namespace platform::links

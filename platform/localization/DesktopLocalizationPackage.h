#pragma once
// The runner's package: its catalog is read when it starts, by the loader it
// is given (the game reads its shipped tables with its own content reader).
// A loader that throws fails the start. Lookups answer at once.
#include <functional>

#include "platform/localization/LocalizationPackage.h"

namespace platform::localization {

class DesktopLocalizationPackage : public LocalizationPackage {
public:
    using Loader = std::function<Catalog()>;

    explicit DesktopLocalizationPackage(Loader loader) : _loader(std::move(loader)) {}

    base::Task<std::string> GetLocalizedStringAsync(std::string table, std::string key) override;

protected:
    base::Task<void> StartAsync() override;

private:
    Loader _loader;
};

}  // namespace platform::localization

#pragma once
// Test support: a scripted localization package in the current world and the
// game's manager over it, so a test of any localized text can say which texts
// exist and step the world until they arrive.
//
//   auto l10n = fixtures::Install({{"Level", "Level"}, {"Wave", "Wave"}});
//   l10n.Start(world);   // or let MainManager's start continuation start it
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/liveops/GameLocalizationManager.h"
#include "platform/localization/ScriptedLocalizationPackage.h"

namespace Game::Scripts::SDK::Localization::fixtures {

using Game::Scripts::SDK::Localization::GameLocalizationManager;
using platform::localization::ScriptedLocalizationPackage;

struct Localization {
    std::shared_ptr<ScriptedLocalizationPackage> package;
    GameLocalizationManager* manager = nullptr;

    // Starts the manager and steps until the start is over; true when it succeeded.
    bool Start(engine::Engine& world, int maxFrames = 60) const {
        auto start = manager->Initialize();
        world.StepUntil([&] { return start.IsCompleted(); }, maxFrames);
        return start.IsCompletedSuccessfully();
    }
};

// English ("en", selected at start and the fallback) with `englishTexts`, and
// Turkish ("tr") without texts; a manager on its own object (not started).
inline Localization Install(std::initializer_list<std::pair<std::string, std::string>> englishTexts = {}) {
    Localization l;
    l.package = platform::localization::InstallScriptedPackage(GameLocalizationManager::STRING_TABLE_NAME);
    l.package->AddLocale("en", "English (en)", "en");
    l.package->AddLocale("tr", "Türkçe (tr)", "tr");
    l.package->SetDefaultLocale("en");
    l.package->SetFallbackLocale("en");
    for (const auto& [key, text] : englishTexts) l.package->SetText("en", key, text);
    l.manager = engine::GameObject::Create("GameLocalizationManager")->AddComponent<GameLocalizationManager>();
    return l;
}

// A world with the bare registry (and its bus) and localization started over
// English, Turkish, German and Traditional Chinese, English selected.
struct LocalizedWorld {
    explicit LocalizedWorld(std::initializer_list<std::pair<std::string, std::string>> englishTexts = {})
        : l10n(Install(englishTexts)) {
        l10n.package->AddLocale("de", "Deutsch (de)", "de");
        l10n.package->AddLocale("zh-TW", "繁體中文 (zh-TW)", "zh");
        started = l10n.Start(*t.world);
    }

    // Selects a language as a player would and steps until the change is over.
    bool Select(const std::string& code) {
        auto change = l10n.manager->SetLanguageAsync(code);
        t.world->StepUntil([&] { return change.IsCompleted(); }, 30);
        return change.IsCompletedSuccessfully() && change.Get();
    }

    Game::Scripts::Framework::fixtures::TestRegistry t;
    Localization l10n;
    bool started = false;
};

}  // namespace Game::Scripts::SDK::Localization::fixtures

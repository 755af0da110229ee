#pragma once
// How a program starts the game in the current world: the outside services'
// stand-ins, the content, the scenes, then the manager scene, where the game's
// own start-up takes over.
#include <filesystem>
#include <functional>
#include <string>

namespace Game::Scripts::Framework::Boot {

// The desktop stand-ins of the outside services, keeping their files in
// `dataDir`; the desktop store's catalogue comes from `contentDir`.
void UseDesktopServices(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir);
// Reads the authored tables under `contentDir`, gives the pools the battle's
// object templates, registers the game's scenes and connects live operations
// to the backend client.
void LoadGame(const std::filesystem::path& contentDir);
// Opens the manager scene as the only scene.
void StartGame();
// Selects the language with that code once localization has started, through the
// path the language panel takes, so it is stored as the player's own choice.
// A code that matches no language is logged and the game keeps its own.
void SelectLanguage(const std::string& code);
// Whether a rewarded advertisement is loaded and would play at once when an
// offer is tapped; false before the game has started.
bool RewardedAdReady();
// Calls `observer` with the event's name on every raise of the game's bus from now on.
void TraceEvents(std::function<void(const std::string& eventName)> observer);
// Calls `observer` with the balloon's name and the line each time a main-menu
// speech balloon has typed a line in full, from now on.
void TraceSpeech(std::function<void(const std::string& balloon, const std::string& line)> observer);
// The content folder the game ships with (QUARRY_CONTENTDIR overrides it), the
// same from any working folder.
std::filesystem::path ShippedContentDir();

}  // namespace Game::Scripts::Framework::Boot

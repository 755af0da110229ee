// quarry: the game runner. Opens the manager scene and lets the start-up
// sequence run headless, stepping the engine at 60 frames per engine second -
// as fast as the machine allows, or paced to the wall clock with --realtime.
//
//   quarry --data-dir DIR [--frames N | --seconds S] [--realtime] [--trace]
//          [--settings FILE] [--content-dir DIR] [--language CODE]
//          [--debug-options [--debug NAME[=VALUE]]... [--debug-list]]
//          [--autoplay[=POLICY]] [--levels N] [--seed N]
//
// With --autoplay the game plays itself (game/autoplay: it reads the screen's
// widgets and taps buttons): one status line per game second of a level with
// the head-up display's texts, one outcome line per level (with the cards
// picked, chest cards claimed, boosters and skills used and the gems won, once
// the level has left the screen), and the run ends after --levels levels.
//
// Preferences live in DIR/prefs.sqlite3; every write is committed at once, so
// killing the runner at any moment leaves a readable store. The engine log goes
// to standard error; --trace adds one line per bus event, per scene loaded or
// unloaded, per preference written or deleted and per line a speech balloon has
// typed, stamped with the frame's game time.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Errors.h"
#include "base/Format.h"
#include "base/Log.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/LevelWatch.h"
#include "game/boot/Boot.h"
#include "platform/debug/DebugConsole.h"
#include "sdk/core/CoreContext.h"

namespace {

namespace fs = std::filesystem;
namespace boot = Game::Scripts::Framework::Boot;
namespace autoplay = Game::AutoPlay;

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Options {
    std::optional<std::string> dataDir;
    std::optional<std::string> settingsFile;
    std::optional<std::string> contentDir;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::string> language;
    std::optional<std::string> autoplay;  // the policy's name
    std::int64_t levels = 3;
    std::optional<std::uint32_t> seed;
    bool realtime = false;
    bool trace = false;
    bool debugOptions = false;
    std::vector<std::string> debugCommands;
    bool debugList = false;
};

[[noreturn]] void Usage(int code) {
    std::fprintf(code == 0 ? stdout : stderr,
                 "usage: quarry --data-dir DIR [--frames N | --seconds S] [--realtime] [--trace]\n"
                 "              [--settings FILE] [--content-dir DIR] [--language CODE]\n"
                 "              [--autoplay[=POLICY]] [--levels N] [--seed N]\n"
                 "              [--debug-options [--debug NAME[=VALUE]]... [--debug-list]]\n"
                 "  --data-dir DIR     data folder (preferences in DIR/prefs.sqlite3); default: the settings' dataDir\n"
                 "  --frames N         stop after N frames\n"
                 "  --seconds S        stop after S seconds of unscaled engine time\n"
                 "  --realtime         pace frames to the wall clock (default: as fast as possible)\n"
                 "  --trace            also print every bus event, scene load/unload, preference write,\n"
                 "                     speech balloon line and auto-player press\n"
                 "  --settings FILE    JSON settings file (QUARRY_* environment variables override it)\n"
                 "  --content-dir DIR  authored tables (default: the source tree's content/)\n"
                 "  --language CODE    select this language at start, as the language panel would (and keep it)\n"
                 "  --debug-options    turn the debug switch on: the testers' debug options and displays\n"
                 "  --debug NAME[=VALUE]  run a debug button or set a debug number once the managers have\n"
                 "                     started, before the first scene (repeatable; needs --debug-options)\n"
                 "  --debug-list       print the debug options and stop (needs --debug-options)\n"
                 "  --autoplay[=POLICY] the game plays itself: POLICY default (buys what it can afford) or idle\n"
                 "                     (buys nothing); prints a status line per game second and an outcome per level\n"
                 "  --levels N         with --autoplay, stop once N levels have ended (default 3)\n"
                 "  --seed N           seed the game's random source (default: drawn, and logged)\n"
                 "Without --frames, --seconds or --autoplay the run ends when the game quits or on Ctrl-C.\n");
    std::exit(code);
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "quarry: %s\n", message.c_str());
    std::exit(2);
}

// The option's value as a whole number in [low, high], or the run stops naming it.
std::int64_t WholeNumber(std::string_view option, const std::string& text, std::int64_t low, std::int64_t high,
                         const std::string& range) {
    std::int64_t n = 0;
    if (!base::TryParseInt64(text, n) || n < low || n > high)
        Fail(std::string(option) + " needs a whole number " + range + ", not '" + text + "'");
    return n;
}

Options ParseArgs(int argc, char** argv) {
    Options o;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) Fail(std::string(a) + " needs a value");
            return std::string(args[++i]);
        };
        if (a == "--help" || a == "-h") {
            Usage(0);
        } else if (a == "--data-dir") {
            o.dataDir = value();
        } else if (a == "--settings") {
            o.settingsFile = value();
        } else if (a == "--content-dir") {
            o.contentDir = value();
        } else if (a == "--language") {
            o.language = value();
        } else if (a == "--frames") {
            o.frames = WholeNumber(a, value(), 0, INT64_MAX, ">= 0");
        } else if (a == "--seconds") {
            auto text = value();
            double s = 0;
            if (!base::TryParseDouble(text, s) || !(s >= 0) || s > 1e9) Fail("--seconds needs a number >= 0, not '" + text + "'");
            o.seconds = s;
        } else if (a == "--autoplay") {
            o.autoplay = "default";
        } else if (a.starts_with("--autoplay=")) {
            o.autoplay = std::string(a.substr(std::string_view("--autoplay=").size()));
            if (!autoplay::MakePolicy(*o.autoplay)) {
                std::string names;
                for (const auto& name : autoplay::PolicyNames()) names += (names.empty() ? "" : ", ") + name;
                Fail("unknown --autoplay policy '" + *o.autoplay + "' (policies: " + names + ")");
            }
        } else if (a == "--levels") {
            o.levels = WholeNumber(a, value(), 1, INT64_MAX, ">= 1");
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint32_t>(WholeNumber(a, value(), 0, 0xFFFFFFFFLL, "from 0 to 4294967295"));
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--debug-options") {
            o.debugOptions = true;
        } else if (a == "--debug") {
            o.debugCommands.push_back(value());
        } else if (a == "--debug-list") {
            o.debugList = true;
        } else {
            std::fprintf(stderr, "quarry: unknown argument '%s'\n", std::string(a).c_str());
            Usage(2);
        }
    }
    if (o.frames && o.seconds) Fail("give --frames or --seconds, not both");
    if ((o.debugList || !o.debugCommands.empty()) && !o.debugOptions)
        Fail("--debug and --debug-list need --debug-options (the debug switch is off by default)");
    return o;
}

std::atomic<bool> gInterrupted{false};
void OnSignal(int) { gInterrupted = true; }

void TraceLine(const std::string& what) {
    std::cerr << base::Format("[trace] frame {0} t={1:0.000} ", engine::Time::frameCount(), engine::Time::time()) << what
              << '\n';
}

// A stored value as the trace shows it: numbers as they are, text quoted.
std::string StoredText(const engine::Preferences& store, const std::string& key) {
    switch (store.KindOf(key).value_or(engine::PrefKind::String)) {
        case engine::PrefKind::Int: return std::to_string(store.GetInt(key));
        case engine::PrefKind::Float: return base::ToInvariant(store.GetFloat(key));
        case engine::PrefKind::String: break;
    }
    return '"' + store.GetString(key) + '"';
}

void InstallTrace(const engine::Preferences& store) {
    boot::TraceEvents([](const std::string& eventName) { TraceLine("event " + eventName); });
    engine::SceneManager::sceneLoaded().Connect(
        [](engine::Scene scene, engine::LoadSceneMode) { TraceLine("scene loaded " + scene.name()); });
    engine::SceneManager::sceneUnloaded().Connect([](engine::Scene scene) { TraceLine("scene unloaded " + scene.name()); });
    engine::PlayerPrefs::changed().Connect([&store](const std::string& key) {
        if (key.empty())
            TraceLine("pref all deleted");
        else if (!store.HasKey(key))
            TraceLine("pref " + key + " deleted");
        else
            TraceLine("pref " + key + " = " + StoredText(store, key));
    });
    boot::TraceSpeech(
        [](const std::string& balloon, const std::string& line) { TraceLine("speech " + balloon + " \"" + line + "\""); });
}

// --content-dir, else the game's own content folder (its environment override,
// else the source tree's content/), so the runner works from any working folder.
fs::path ContentDir(const Options& options) {
    if (options.contentDir) return fs::absolute(*options.contentDir);
    return boot::ShippedContentDir();
}

// What ends a run as a failure once the world is up: a scene that could not be
// built (broken content shows here, naming its file) and a preference write
// that did not reach the store (the player's progress would silently be lost).
class RunFailures {
public:
    explicit RunFailures(const engine::SqlitePreferences& store) : _store(store) {
        engine::SceneManager::sceneBuildFailed().Connect([this](const std::string& scene, const std::string& reason) {
            if (_sceneFailure.empty()) _sceneFailure = "the scene '" + scene + "' could not be built: " + reason;
        });
    }
    bool Any() const { return !_sceneFailure.empty() || _store.FailedWrites() > 0; }
    // Prints what failed; the exit status for it.
    int Report() const {
        if (!_sceneFailure.empty()) std::fprintf(stderr, "quarry: %s\n", _sceneFailure.c_str());
        if (auto failed = _store.FailedWrites())
            std::fprintf(stderr, "quarry: %zu preference write(s) did not reach %s; this run's progress is not saved\n",
                         failed, _store.file().c_str());
        return Any() ? 1 : 0;
    }

private:
    const engine::SqlitePreferences& _store;
    std::string _sceneFailure;
};

// What the text object named `name` shows; empty without one.
std::string ShownText(const char* name) {
    auto* object = engine::GameObject::Find(name);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

// The game playing itself: the auto-player's presses, a status line per game
// second of a level and an outcome line per level, on standard output.
class AutoPlay {
public:
    AutoPlay(autoplay::Policy policy, std::int64_t levels, bool trace, bool debugDisplays)
        : _player(std::move(policy)), _levels(levels) {
        _player.onPress = [this, trace](const std::string& rule, const std::string& path) {
            _watch.Pressed(rule);
            if (trace) TraceLine("press " + path + " (" + rule + ")");
        };
        _player.rewardedAdReady = boot::RewardedAdReady;
        _player.onLook = [this](const autoplay::WidgetView& view) {
            _watch.Observe(view, engine::Time::time());
            // The main menu's line whenever what it shows changes.
            auto menu = autoplay::ReadMenu(view);
            if (menu && menu != _lastMenu)
                std::cout << base::Format("[autoplay] menu | {0} | green gems {1} | purple gems {2} | tickets {3}",
                                          menu->theme, menu->greenGems, menu->purpleGems, menu->skipTickets)
                          << std::endl;
            _lastMenu = menu;
        };
        _watch.onSecond = [debugDisplays](const autoplay::HudTexts& hud, double) {
            std::cout << base::Format("[autoplay] t={0:0} | {1} | {2} | enemies {3} | health {4} | gold {5} {6}",
                                      engine::Time::time(), hud.level, hud.waveProgress, hud.enemiesLeft, hud.towerHealth,
                                      hud.gold, hud.goldPerSecond);
            // The debug switch's displays, as a tester reads them off the screen.
            if (debugDisplays) std::cout << " | " << ShownText("PlayTimeText") << " | " << ShownText("FpsText");
            std::cout << std::endl;
        };
        _watch.onOutcome = [](const autoplay::LevelOutcome& outcome) {
            std::cout << base::Format("[autoplay] outcome | {0} | {1} | {2} | kills {3} | health {4} | ", outcome.level,
                                      outcome.won ? "win" : "loss", outcome.waves, outcome.kills, outcome.towerHealth)
                      << base::Format("cards {0} | chest cards {1} | boosters {2} | skills {3} | ",
                                      outcome.Presses(autoplay::kWaveCardRule), outcome.Presses(autoplay::kChestCardRule),
                                      outcome.Presses(autoplay::kBoosterRule), outcome.Presses(autoplay::kSkillRule))
                      << base::Format("gems {0} green {1} purple | {2:0.0} game s", outcome.greenGems, outcome.purpleGems,
                                      outcome.gameSeconds)
                      << std::endl;
        };
        std::cout << "[autoplay] policy " << _player.policy().name << ", " << levels << " level(s)" << std::endl;
    }

    void Tick() {
        if (_lastEnded && _leftLevel) return;  // the run is over: press nothing more
        _player.Tick();
        if (!_lastEnded && _watch.resultsShown() >= _levels) {
            _lastEnded = engine::Time::unscaledTime();
            _lastEndedWall = std::chrono::steady_clock::now();
        }
        if (_lastEnded && !autoplay::ReadHud(_player.view())) _leftLevel = true;
    }
    // The last level's result panel has been answered and the level has left
    // the screen (or its time is up), and the reports sent at its end have had
    // a moment of wall time to go out, paced or not.
    bool Done() const {
        if (!_lastEnded) return false;
        const bool settled = _leftLevel || engine::Time::unscaledTime() - *_lastEnded >= kAfterLastResult;
        return settled && std::chrono::steady_clock::now() - _lastEndedWall >= kReportWall;
    }
    // Between the end and Done(): nothing left to play.
    bool Finishing() const { return _lastEnded && _leftLevel; }
    // The run stops: the outcome of a level whose result panel is still up.
    void Finish() { _watch.Flush(); }

private:
    static constexpr double kAfterLastResult = 10.0;
    static constexpr std::chrono::milliseconds kReportWall{500};
    autoplay::AutoPlayer _player;
    autoplay::LevelWatch _watch;
    std::optional<autoplay::MenuTexts> _lastMenu;
    std::int64_t _levels;
    std::optional<double> _lastEnded;
    std::chrono::steady_clock::time_point _lastEndedWall;
    bool _leftLevel = false;
};

int Run(const Options& options) {
    std::optional<fs::path> settingsFile;
    if (options.settingsFile) settingsFile = *options.settingsFile;
    auto settings = engine::Settings::Load(settingsFile);
    if (options.debugOptions) settings.debugOptions = true;
    // A backend URL that would send the login in the clear, or is no URL at all, stops the run
    // before anything is sent.
    if (auto refused = Tavro::Api::Core::CoreContext::RefusedServiceUrls(settings); !refused.empty()) {
        std::string message;
        for (const auto& problem : refused) message += (message.empty() ? "" : "\nquarry: ") + problem;
        Fail(message);
    }

    std::string dataDir = options.dataDir.value_or(settings.dataDir);
    if (dataDir.empty()) Fail("no data folder: give --data-dir DIR (or dataDir in the settings)");
    std::error_code ec;
    bool created = fs::create_directories(dataDir, ec);
    if (ec) Fail("cannot create the data folder '" + dataDir + "': " + ec.message());
    // The folder keeps the player's store and, later, the backend tokens. Only a
    // folder made here is closed to others: an existing one given by the user
    // (a home folder, a shared one) keeps the modes it has.
    if (created) fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::replace, ec);

    // The world carries the settings so every layer (the backend client too) reads the same values.
    settings.dataDir = fs::absolute(dataDir).string();
    engine::EngineOptions engineOptions;
    engineOptions.echoLogs = true;
    settings.ApplyTo(engineOptions.application);
    engineOptions.settings = settings;
    auto store = std::make_unique<engine::SqlitePreferences>(dataDir);
    const engine::SqlitePreferences& prefs = *store;
    engineOptions.preferences = std::move(store);
    engine::Engine world(std::move(engineOptions));
    const RunFailures failures(prefs);

    if (options.trace) InstallTrace(prefs);

    // A drawn seed is logged, so a run that went oddly can be played again.
    const std::uint32_t seed = options.seed.value_or(std::random_device{}());
    engine::Random::InitState(static_cast<int>(seed));
    base::LogInfo(base::Format("[quarry] seed {0}", seed));

    // Desktop stand-ins of the outside services, reading and writing in the data folder.
    const fs::path contentDir = ContentDir(options);
    boot::UseDesktopServices(dataDir, contentDir);
    const auto console = platform::debug::InstalledConsole();
    if (console) console->pendingCommands = options.debugCommands;
    boot::LoadGame(contentDir);
    boot::StartGame();
    if (options.language) boot::SelectLanguage(*options.language);

    std::optional<AutoPlay> autoPlay;
    if (options.autoplay) autoPlay.emplace(*autoplay::MakePolicy(*options.autoplay), options.levels, options.trace, settings.debugOptions);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const auto wallStart = std::chrono::steady_clock::now();
    const auto frameWall = std::chrono::duration<double>(kFrameSeconds);
    std::int64_t frames = 0;
    auto done = [&] {
        if (gInterrupted || world.QuitRequested() || failures.Any()) return true;
        // Listed as soon as the game has given the console its options.
        if (options.debugList && console && !console->Options().empty()) {
            std::fputs(console->List().c_str(), stdout);
            return true;
        }
        if (autoPlay && autoPlay->Done()) return true;
        if (options.frames) return frames >= *options.frames;
        if (options.seconds) return engine::Time::unscaledTimeMicros() >= engine::SecondsToMicros(*options.seconds);
        return false;
    };
    while (!done()) {
        world.Step();
        ++frames;
        if (autoPlay) {
            autoPlay->Tick();
            if (autoPlay->Finishing() && !options.realtime) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (options.realtime)
            std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          frameWall * static_cast<double>(frames)));
    }

    if (autoPlay) autoPlay->Finish();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    world.Quit();
    base::LogInfo(base::Format("[quarry] {0} frames, {1:0.00} s engine time, {2:0.000} s wall time ({3:0} frames/s)", frames,
                               engine::Time::unscaledTime(), wall, wall > 0 ? static_cast<double>(frames) / wall : 0.0));
    return failures.Report();
}

}  // namespace

int main(int argc, char** argv) {
    auto options = ParseArgs(argc, argv);
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarry: %s\n", e.what());
        return 1;
    }
}

// quarry: the game runner. Opens the manager scene and lets the start-up
// sequence run headless, stepping the engine at 60 frames per engine second -
// as fast as the machine allows, or paced to the wall clock with --realtime.
//
//   quarry --data-dir DIR [--frames N | --seconds S] [--realtime] [--trace]
//          [--settings FILE] [--content-dir DIR] [--language CODE]
//
// Preferences live in DIR/prefs.sqlite3; every write is committed at once, so
// killing the runner at any moment leaves a readable store. The engine log goes
// to standard error; --trace adds one line per bus event and per scene loaded or
// unloaded, stamped with the frame's game time.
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
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Errors.h"
#include "base/Format.h"
#include "base/Log.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "game/boot/Boot.h"

namespace {

namespace fs = std::filesystem;
namespace boot = Game::Scripts::Framework::Boot;

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Options {
    std::optional<std::string> dataDir;
    std::optional<std::string> settingsFile;
    std::optional<std::string> contentDir;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::string> language;
    bool realtime = false;
    bool trace = false;
};

[[noreturn]] void Usage(int code) {
    std::fprintf(code == 0 ? stdout : stderr,
                 "usage: quarry --data-dir DIR [--frames N | --seconds S] [--realtime] [--trace]\n"
                 "              [--settings FILE] [--content-dir DIR] [--language CODE]\n"
                 "  --data-dir DIR     data folder (preferences in DIR/prefs.sqlite3); default: the settings' dataDir\n"
                 "  --frames N         stop after N frames\n"
                 "  --seconds S        stop after S seconds of unscaled engine time\n"
                 "  --realtime         pace frames to the wall clock (default: as fast as possible)\n"
                 "  --trace            also print every bus event and scene load/unload\n"
                 "  --settings FILE    JSON settings file (QUARRY_* environment variables override it)\n"
                 "  --content-dir DIR  authored tables (default: the source tree's content/)\n"
                 "  --language CODE    select this language at start, as the language panel would (and keep it)\n"
                 "Without --frames or --seconds the run ends when the game quits or on Ctrl-C.\n");
    std::exit(code);
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "quarry: %s\n", message.c_str());
    std::exit(2);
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
            auto text = value();
            std::int64_t n = 0;
            if (!base::TryParseInt64(text, n) || n < 0) Fail("--frames needs a whole number >= 0, not '" + text + "'");
            o.frames = n;
        } else if (a == "--seconds") {
            auto text = value();
            double s = 0;
            if (!base::TryParseDouble(text, s) || !(s >= 0) || s > 1e9) Fail("--seconds needs a number >= 0, not '" + text + "'");
            o.seconds = s;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else {
            std::fprintf(stderr, "quarry: unknown argument '%s'\n", std::string(a).c_str());
            Usage(2);
        }
    }
    if (o.frames && o.seconds) Fail("give --frames or --seconds, not both");
    return o;
}

std::atomic<bool> gInterrupted{false};
void OnSignal(int) { gInterrupted = true; }

void TraceLine(const std::string& what) {
    std::cerr << base::Format("[trace] frame {0} t={1:0.000} ", engine::Time::frameCount(), engine::Time::time()) << what
              << '\n';
}

void InstallTrace() {
    boot::TraceEvents([](const std::string& eventName) { TraceLine("event " + eventName); });
    engine::SceneManager::sceneLoaded().Connect(
        [](engine::Scene scene, engine::LoadSceneMode) { TraceLine("scene loaded " + scene.name()); });
    engine::SceneManager::sceneUnloaded().Connect([](engine::Scene scene) { TraceLine("scene unloaded " + scene.name()); });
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

int Run(const Options& options) {
    std::optional<fs::path> settingsFile;
    if (options.settingsFile) settingsFile = *options.settingsFile;
    auto settings = engine::Settings::Load(settingsFile);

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

    if (options.trace) InstallTrace();

    // Desktop stand-ins of the outside services, reading and writing in the data folder.
    const fs::path contentDir = ContentDir(options);
    boot::UseDesktopServices(dataDir, contentDir);
    boot::LoadGame(contentDir);
    boot::StartGame();
    if (options.language) boot::SelectLanguage(*options.language);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const auto wallStart = std::chrono::steady_clock::now();
    const auto frameWall = std::chrono::duration<double>(kFrameSeconds);
    std::int64_t frames = 0;
    auto done = [&] {
        if (gInterrupted || world.QuitRequested() || failures.Any()) return true;
        if (options.frames) return frames >= *options.frames;
        if (options.seconds) return engine::Time::unscaledTimeMicros() >= engine::SecondsToMicros(*options.seconds);
        return false;
    };
    while (!done()) {
        world.Step();
        ++frames;
        if (options.realtime)
            std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          frameWall * static_cast<double>(frames)));
    }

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

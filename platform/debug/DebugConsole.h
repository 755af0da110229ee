#pragma once
// The testers' debug console: it holds the game's one set of debug options
// (numbers with a category text and a range, and buttons that take nothing),
// finds them by name, reads numbers and writes them clamped to their range,
// runs buttons, and tells its listeners which number changed. Commands given
// before the game is ready ("NAME" runs a button, "NAME=VALUE" sets a number)
// wait in `pendingCommands` until the game runs them.
//
// The console is installed in the world only when the run's debug switch is on;
// without it the game registers no option.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/EnumNames.h"
#include "base/Signal.h"

namespace platform::debug {

enum class OptionKind { Number, Button };
constexpr auto EnumNames(OptionKind) { return base::SequentialNames<OptionKind>("Number", "Button"); }

struct DebugOption {
    std::string name;
    OptionKind kind = OptionKind::Button;
    // Numbers only: the category they are listed under and their range.
    std::string category;
    int min = 0;
    int max = 0;
    std::function<int()> get;
    std::function<void(int)> set;
    // Buttons only.
    std::function<void()> run;
};

class DebugConsole {
public:
    // Replaces the options the console shows.
    void SetOptions(std::vector<DebugOption> options);
    const std::vector<DebugOption>& Options() const { return _options; }
    const DebugOption* Find(std::string_view name) const;

    // A number's value; none for a button or an unknown name.
    std::optional<int> Read(std::string_view name) const;
    // Writes `value` clamped to the number's range and announces the change;
    // false (nothing written) for a button or an unknown name.
    bool Write(std::string_view name, int value);
    // False for a number or an unknown name.
    bool Run(std::string_view name);

    // Runs one command; false, with the reason logged, when it cannot be carried out.
    bool RunCommand(std::string_view command);
    // Runs and empties `pendingCommands` in order; the number that failed.
    int RunPendingCommands();
    std::vector<std::string> pendingCommands;

    // One line per option: name, kind and, for numbers, category, range and value.
    std::string List() const;

    base::Signal<const std::string&> propertyChanged;

private:
    std::vector<DebugOption> _options;
};

// The console installed in the current world, or null.
std::shared_ptr<DebugConsole> InstalledConsole();

}  // namespace platform::debug

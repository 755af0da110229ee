/*
 * Looks debug options up by name and reads, writes or runs them through the functions they carry.
 * Text commands are split into name and value, checked against the option's kind, then passed to
 * Write or Run. Queued commands take the same path one by one, and a refused one is logged and
 * counted without stopping the rest.
 */
#include "platform/debug/DebugConsole.h"

#include <algorithm>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "platform/Services.h"

namespace platform::debug {

void DebugConsole::SetOptions(std::vector<DebugOption> options) { _options = std::move(options); }

const DebugOption* DebugConsole::Find(std::string_view name) const {
    // The first match wins, so a later option with the same name is listed but cannot be reached
    // by name.
    for (const auto& option : _options)
        if (option.name == name) return &option;
    return nullptr;
}

std::optional<int> DebugConsole::Read(std::string_view name) const {
    const DebugOption* option = Find(name);
    if (!option || option->kind != OptionKind::Number || !option->get) return std::nullopt;
    return option->get();
}

bool DebugConsole::Write(std::string_view name, int value) {
    const DebugOption* option = Find(name);
    if (!option || option->kind != OptionKind::Number || !option->set) return false;
    // std::clamp needs min <= max, so a number option must be registered with an ordered range.
    option->set(std::clamp(value, option->min, option->max));
    // Announced after the setter has run, so a listener that reads the option sees the new value.
    // Writing the value it already has is announced too.
    propertyChanged(option->name);
    return true;
}

bool DebugConsole::Run(std::string_view name) {
    const DebugOption* option = Find(name);
    if (!option || option->kind != OptionKind::Button || !option->run) return false;
    option->run();
    return true;
}

bool DebugConsole::RunCommand(std::string_view command) {
    const auto equals = command.find('=');
    // Without '=' the position is npos and substr takes the whole command as the name. The split
    // is at the first '=', so "A=B=3" gives the name "A" and the value "B=3".
    const std::string_view name = command.substr(0, equals);
    const DebugOption* option = Find(name);
    auto refuse = [&](const std::string& why) {
        base::LogError("[DebugConsole] " + std::string(command) + ": " + why);
        return false;
    };
    if (!option) return refuse("no debug option of that name");
    if (option->kind == OptionKind::Button) {
        // "AddGems=" is refused as well: the sign alone counts as giving a value.
        if (equals != std::string_view::npos) return refuse("a button takes no value");
        base::LogInfo("[DebugConsole] " + option->name);
        return Run(name);
    }
    if (equals == std::string_view::npos) return refuse("a number needs a value (NAME=VALUE)");
    int value = 0;
    if (!base::TryParseInt(command.substr(equals + 1), value)) return refuse("the value is not a whole number");
    Write(name, value);
    base::LogInfo("[DebugConsole] " + option->name + " = " + std::to_string(*Read(name)));
    return true;
}

int DebugConsole::RunPendingCommands() {
    // The queue is moved out before the first command runs, so a command that queues another does
    // not disturb this loop; the new one waits for the next call.
    auto commands = std::move(pendingCommands);
    pendingCommands.clear();
    int failed = 0;
    for (const auto& command : commands)
        if (!RunCommand(command)) ++failed;
    return failed;
}

std::string DebugConsole::List() const {
    std::string text;
    for (const auto& option : _options) {
        // Negative widths align left and pad to 22 and 6 characters, which keeps the columns
        // level.
        text += base::Format("{0,-22} {1,-6}", option.name, base::EnumName(option.kind));
        if (option.kind == OptionKind::Number)
            text += base::Format(" \"{0}\" {1}..{2} = {3}", option.category, option.min, option.max,
                                 option.get ? std::to_string(option.get()) : std::string("?"));
        text += '\n';
    }
    return text;
}

std::shared_ptr<DebugConsole> InstalledConsole() { return Installed<DebugConsole>(); }

}  // namespace platform::debug

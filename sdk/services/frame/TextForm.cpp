/*
 * Builds the text form from lines whose values are already text, inserting them as they are,
 * without escaping or indenting.
 */
#include "sdk/services/frame/Model.h"

namespace Tavro::Services {

std::string TextForm(std::string_view modelName, std::initializer_list<TextLine> lines) {
    std::string text = "class ";
    text.append(modelName).append(" {\n");
    for (const auto& line : lines) text.append("  ").append(line.Property).append(": ").append(line.Value).append("\n");
    text.append("}\n");
    return text;
}

}  // namespace Tavro::Services

#pragma once
// The game writes its log lines with the interface's rich-text tags (<color=#rrggbb>, <b>, <i>, <size=n>
// and their closing tags). A terminal shows them as colours and weights; a file or a pipe gets the plain
// text. Anything that is not one of those tags, including a lone '<', is kept as written.
#include <string>
#include <string_view>

namespace engine {

enum class MarkupOutput { Plain, TerminalColours };

std::string RenderLogMarkup(std::string_view text, MarkupOutput output);

// Whether standard error is a terminal that wants colours (NO_COLOR unset or empty).
bool StderrWantsColours();

}  // namespace engine

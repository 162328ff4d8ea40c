#pragma once
// Text from another machine, made safe to print on a terminal: control characters would let a
// client move the cursor, clear the screen or forge lines of the server's output.
#include <string>

namespace GAME {

class Player;

// UTF-8, with C0 and C1 control characters and DEL written as escapes (\n, \t, \r, \xHH,
// \u00HH) and the backslash doubled, so every escape reads back unambiguously.
std::string PrintableText(const std::wstring& text);
// A player's name, as long as GetPlayerNameInChar keeps it: a client's join or a character file
// chose it.
std::string PrintableName(const Player& player);

}  // namespace GAME

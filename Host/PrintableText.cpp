/*
 * Turns wide text into printable narrow text. Runs of ordinary characters pass through
 * LocalizationManager::ToChar whole, and control characters and backslashes are written as escapes
 * between those runs. PrintableName cuts a player's name short before taking the same path.
 */
#include "Host/PrintableText.h"

#include <cstdio>

#include "Engine/text/LocalizationManager.h"
#include "Game/characters/Player.h"

namespace GAME {

std::string PrintableText(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t plainFrom = 0;
    const auto flushPlain = [&](std::size_t end) {
        if (end > plainFrom)
            out += LocalizationManager::ToChar(
                std::wstring_view(text).substr(plainFrom, end - plainFrom));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        // C0 controls, DEL and C1 controls are escaped, so an ordinary character above 0x9F is
        // kept as it is.
        const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
        if (!control && c != '\\')
            continue;
        flushPlain(i);
        // The next plain run starts after the escaped character.
        plainFrom = i + 1;
        char escape[8];
        switch (c) {
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\r':
                out += "\\r";
                continue;
            default:
                std::snprintf(escape, sizeof escape, c < 0x80 ? "\\x%02X" : "\\u%04X", unsigned(c));
                out += escape;
        }
    }
    // When the text ends with an escape, end equals plainFrom and nothing is added.
    flushPlain(text.size());
    return out;
}

std::string PrintableName(const Player& player) {
    static constexpr std::size_t kMaxName = 1024;
    // The name is capped at 1024 wide characters before escaping, so the output stays bounded.
    return PrintableText(player.GetPlayerName().substr(0, kMaxName));
}

}  // namespace GAME

/*
 * Turns game text lines into measured strings. Each line's text class names a style and an indent
 * through the game engine, and each string measures its text in that style's font to get its width
 * and height. Class names come from the same class list as the enum, and their count is checked at
 * compile time.
 */
#include "Game/items/GameTextLine.h"

#include "Engine/sys/Machine.h"
#include "Engine/world/Math.h"
#include "Game/core/GameEngine.h"
#include "Game/items/text/StyleManager.h"

namespace GAME {

namespace {
// One name per class, in the order GAME_TEXT_CLASSES lists them, so a class's value indexes its
// name.
constexpr const char* kStyleNames[] = {
#define GAME_TEXT_CLASS_NAME(Name) #Name,
    GAME_TEXT_CLASSES(GAME_TEXT_CLASS_NAME)
#undef GAME_TEXT_CLASS_NAME
};
static_assert(std::size(kStyleNames) == GameTextClass_Count);

// The drawing mode the host's text drawing uses; measuring passes the same.
constexpr int kTextDrawMode = 1312;
}  // namespace

const char* GetGameTextClassName(GameTextClass style) {
    const auto index = static_cast<std::size_t>(style);
    // A negative class becomes a huge index once cast, so it also returns nullptr.
    return index < std::size(kStyleNames) ? kStyleNames[index] : nullptr;
}

GameTextString::GameTextString(const std::string& styleName, const std::wstring& text, bool flag,
                               int indent)
    : styleName(styleName),
      text(text),
      // A record's indent at the top of the int range is held there, not wrapped to the left.
      leftMargin(SaturatedInt(std::int64_t{indent} + kMargin)),
      rightMargin(kMargin),
      flag(flag) {
    const TextStyle* style = Singleton<StyleManager>::Get().GetStyle(styleName);
    // Without a style, the string keeps its default width and height.
    if (!style)
        return;
    const float measured = MeasureTextRuns(style->font.get(), text, Color{1, 1, 1, 1},
                                           kTextDrawMode, style->height, style->spacing, false);
    // Width is the measured text plus both margins.
    width = measured + static_cast<float>(leftMargin) + static_cast<float>(rightMargin);
    height = style->height;
}

void GameTextLineToString(const std::vector<GameTextLine>& lines,
                          std::vector<GameTextString>& strings) {
    GameEngine* engine = gGameEngine;
    for (const GameTextLine& line : lines) {
        std::string name;
        float indent = 0.0f;
        if (engine) {
            name = engine->GetGameTextStyleName(line.textClass);
            indent = engine->GetGameTextStyleIndent(line.textClass);
        }
        // Strings are appended, not replaced. With no engine, each line gets an empty style name
        // and an indent of 0.
        strings.emplace_back(name, line.text, line.flag, SaturatedInt(indent));
    }
}

}  // namespace GAME

/*
 * Builds dialog entries from a tag or from ready text, and keeps two queues: dialogs in arrival
 * order, and the UI's answers, which are matched to callers by interested party.
 */
#include "Game/quests/DialogManager.h"

#include <algorithm>

#include "Engine/text/LocalizationManager.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"

namespace GAME {

void DialogManager::AddDialog(DialogType type, bool second, InterestedParty party,
                              const std::string& tag, bool fifth, std::uint32_t playerId,
                              bool last) {
    const LocalizationManager& texts = LocalizationManager::Instance();
    std::wstring text;
    // With a player id, the tag itself is the format string and is given the player's name. A zero
    // id, or no engine, formats the tag's text alone.
    if (playerId != 0 && gGameEngine)
        text = texts.Format(tag, gGameEngine->GetPlayerName(playerId));
    else
        text = texts.Format("SimpleStringFormat", texts.GetText(tag));
    Push(Dialog{std::move(text), party, type, fifth, last, second, tag});
}

void DialogManager::AddDialog(DialogType type, bool second, InterestedParty party,
                              const std::wstring& text, bool fifth, bool last) {
    Push(Dialog{text, party, type, fifth, last, second, {}});
}

void DialogManager::Push(Dialog dialog) {
    const auto isMessage = [](const Dialog& d) {
        return d.type == static_cast<DialogType>(kDialogTypeMessage);
    };
    const bool message = isMessage(dialog);
    mDialogs.push_back(std::move(dialog));
    // Only messages are capped. When a new message pushes the count past kMaxMessages, the oldest
    // message is removed wherever it sits in the queue: with 64 messages queued, the 65th removes
    // the first. Questions are never dropped.
    if (message && static_cast<std::size_t>(
                       std::count_if(mDialogs.begin(), mDialogs.end(), isMessage)) > kMaxMessages)
        mDialogs.erase(std::find_if(mDialogs.begin(), mDialogs.end(), isMessage));
}

void DialogManager::RemoveTopDialog() {
    if (!mDialogs.empty())
        mDialogs.pop_front();
}

int DialogManager::GetNumResponsesFor(InterestedParty party) const {
    return static_cast<int>(
        std::count_if(mResponses.begin(), mResponses.end(),
                      [party](const YesNoResponse& r) { return r.party == party; }));
}

// A party's answers come back in the order they were added, and other parties' answers stay
// queued.
DialogManager::YesNoResponse DialogManager::GetResponseFor(InterestedParty party) {
    auto it = std::find_if(mResponses.begin(), mResponses.end(),
                           [party](const YesNoResponse& r) { return r.party == party; });
    if (it == mResponses.end())
        return YesNoResponse{};
    YesNoResponse response = *it;
    mResponses.erase(it);
    return response;
}

void DialogManager::WithdrawDialogsFor(InterestedParty party) {
    std::erase_if(mDialogs, [party](const Dialog& d) { return d.party == party; });
    std::erase_if(mResponses, [party](const YesNoResponse& r) { return r.party == party; });
}

}  // namespace GAME

/*
 * Implements the host's save and UI callbacks. SaveGame writes the main player's character file.
 * Unless quest files are kept, it also writes the quest state and quest tokens into a ".quests"
 * folder beside that file. A file that did not exist before is registered with the character file
 * manager. The dialog, story and notice callbacks show nothing: each prints one "ui:" line through
 * the notice printer, and a conversation question returns the answer set on the object.
 */
#include "Host/play/HostSaves.h"

#include "Game/quests/QuestRepository.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/streams/IOStream.h"
#include "Engine/streams/ReadRest.h"
#include "Game/characters/Player.h"
#include "Game/characters/npc/Npc.h"
#include "Game/characters/player/CharacterFileManager.h"
#include "Game/core/GameEngine.h"
#include "Game/quests/dialog/Dialog.h"
#include "Game/quests/dialog/NpcDialogPak.h"
#include "Host/PrintableText.h"

namespace GAME {

HostSaves::HostSaves(std::filesystem::path file, bool enabled)
    : mFile(std::move(file)), mEnabled(enabled) {}

bool HostSaves::SaveGame() {
    Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
    if (!mEnabled || !player)
        return false;
    std::error_code ec;
    // Checked before saving, because saving creates the file; this tells a new character file from
    // an overwritten one.
    const bool known = std::filesystem::exists(mFile, ec);
    if (!player->SaveCharacterFile(mFile)) {
        gEngine->Log(1, "Host: the character could not be saved to \"%s\".",
                     mFile.string().c_str());
        return false;
    }
    // Counted once the character file is written, even if the quest files below then fail.
    ++mSaves;
    // The quests go with the character: a later load finds both as they were together, so a
    // save without them is no save.
    if (mQuestsKept)
        return true;
    // Both quest files are attempted even when the first fails. Either failure makes the save
    // report false, though the character file stays written.
    bool whole = true;
    if (!QuestRepository::Get()->SaveQuestState(QuestFolderOf(mFile), kQuestRepositoryFile,
                                                false)) {
        gEngine->Log(1, "Host: the quest state of \"%s\" could not be saved.",
                     mFile.string().c_str());
        whole = false;
    }
    IOStream tokens;
    player->StreamPropertiesQuestTokens(tokens);
    if (!tokens.SaveToFile(QuestFolderOf(mFile) / kQuestTokensFile)) {
        gEngine->Log(1, "Host: the quest tokens of \"%s\" could not be saved.",
                     mFile.string().c_str());
        whole = false;
    }
    // A new file is added to the character file list, in its own folder, or in "." when the name
    // has no folder.
    if (!known) {
        CharacterFileManager& files = CharacterFileManager::Get();
        files.SetSaveFolder(mFile.has_parent_path() ? mFile.parent_path()
                                                    : std::filesystem::path("."));
        files.AddCharacterFile(mFile.filename().string());
    }
    return whole;
}

// Appends to the full file name: "hero.chr" becomes "hero.chr.quests".
std::filesystem::path HostSaves::QuestFolderOf(const std::filesystem::path& characterFile) {
    std::filesystem::path folder = characterFile;
    folder += ".quests";
    return folder;
}

bool HostSaves::LoadQuestTokens(Player& player, const std::filesystem::path& characterFile) {
    const std::filesystem::path path = QuestFolderOf(characterFile) / kQuestTokensFile;
    std::error_code ec;
    // A character saved without a tokens file loads as having no tokens.
    if (!std::filesystem::exists(path, ec))
        return true;
    const std::unique_ptr<IOStream> stream = IOStream::OpenForReading(path);
    if (!stream || !player.StreamPropertiesQuestTokens(*stream) || stream->Failed()) {
        gEngine->Log(1, "Host: the quest tokens in \"%s\" could not be read.",
                     path.string().c_str());
        return false;
    }
    return true;
}

bool HostSaves::SaveQuest(bool) {
    if (!mEnabled || mQuestsKept)
        return false;
    // Uses the same folder and repository file as SaveGame, but with the flag set to true; the
    // argument is ignored.
    return QuestRepository::Get()->SaveQuestState(QuestFolderOf(mFile), kQuestRepositoryFile, true);
}

// Fails when there is no save yet to copy. The save is read whole and written to the backup
// atomically.
bool HostSaves::BackupGame() {
    if (!mEnabled)
        return false;
    std::filesystem::path backup = mFile;
    backup += ".bak";
    std::ifstream in(mFile, std::ios::binary);
    std::vector<char> bytes;
    if (!in.is_open() || !ReadRest(in, bytes) ||
        !WriteFileAtomically(backup, bytes.data(), bytes.size())) {
        gEngine->Log(1, "Host: no backup of \"%s\" could be made.", mFile.string().c_str());
        return false;
    }
    return true;
}

bool HostSaves::AskConversationQuestion() {
    Print(std::string("gamehost: ui: a conversation asks a question; the host answers ") +
          (mConversationAnswer ? "yes" : "no"));
    return mConversationAnswer;
}

void HostSaves::OpenNpcDialogPak(std::uint32_t npc, std::uint32_t, NpcDialogPak* pak) {
    Npc* speaker = Singleton<ObjectManager>::Get().GetObject<Npc>(npc);
    if (!pak || !speaker)
        return;
    // The pack speaks and is stopped in the same call, so its line is printed and never left
    // playing.
    pak->Speak(speaker->GetCompletionFunctor());
    Print("gamehost: ui: " + NpcName(*speaker) + " says: \"" + PrintableText(pak->GetText()) +
          "\"");
    pak->Stop();
}

std::string HostSaves::NpcName(const Npc& npc) {
    const std::wstring name = npc.GetGameDescription(false);
    // Falls back to the object name when the NPC has no in-game description.
    return name.empty() ? npc.GetObjectName() : PrintableText(name);
}

bool HostSaves::DisplaySkillReallocationWindow(unsigned characterId) {
    const Npc* npc = Singleton<ObjectManager>::Get().GetObject<Npc>(characterId);
    Print("gamehost: ui: " + (npc ? NpcName(*npc) : std::string("someone")) +
          " opens the skill reallocation window");
    return true;
}

void HostSaves::CloseDialogPak() {
    Print("gamehost: ui: the conversation closes");
}

void HostSaves::OpenStoryDialog(Dialog* dialog) {
    Print("gamehost: ui: the closing story is told" +
          (dialog ? ": \"" + PrintableText(dialog->GetText()) + "\"" : std::string()));
}

void HostSaves::EndGame() {
    Print("gamehost: ui: the game is over");
}

void HostSaves::OnBossDeath() {
    Print("gamehost: ui: the last foe has fallen");
}

// The colour is ignored, and the position is rounded to whole units in the printed line.
void HostSaves::DisplayDebugText(const std::wstring& text, const Color&, float x, float y) {
    char at[64];
    std::snprintf(at, sizeof at, " at (%.0f, %.0f)", static_cast<double>(x),
                  static_cast<double>(y));
    Print("gamehost: ui: debug text \"" + PrintableText(text) + "\"" + at);
}

void HostSaves::OnSecondarySkillActivated(std::uint32_t skill) {
    Print("gamehost: ui: skill " + std::to_string(skill) + " fires on its own");
}

}  // namespace GAME

// The player's state that the character file keeps: its class, the places it knows per game
// difficulty, its quest tokens and texture.
#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"

namespace GAME {

// Picks the class by exact, case-sensitive match against the three texts; any other text,
// "warrior" or an empty one among them, leaves the class None.
void Player::SetPlayerCharacterClass(const std::string& text) {
    static constexpr std::pair<const char*, PlayerCharacterClassType> kTexts[] = {
        {"Warrior", PlayerCharacterClassType::Warrior},
        {"Archer", PlayerCharacterClassType::Archer},
        {"Sorceress", PlayerCharacterClassType::Sorceress},
    };
    mCharacterClass = PlayerCharacterClassType::None;
    for (const auto& [name, type] : kTexts)
        if (text == name)
            mCharacterClass = type;
}

// Chooses which of the three per-difficulty lists the callers below touch; with no game engine the
// index is 0, and a difficulty of -1 or 3 also gives 0.
std::size_t Player::DifficultyIndex() const {
    const int difficulty = gGameEngine ? gGameEngine->GetGameDifficulty() : 0;
    // A difficulty outside the three lists falls back to the first rather than read past them.
    return difficulty >= 0 && difficulty < 3 ? static_cast<std::size_t>(difficulty) : 0;
}

// These getters read the current difficulty's list, so the same player answers differently once
// the difficulty changes.
const std::vector<UniqueId>& Player::GetTeleportUIDs() const {
    return mTeleportUIDs[DifficultyIndex()];
}

const std::vector<UniqueId>& Player::GetMarkerUIDs() const {
    return mMarkerUIDs[DifficultyIndex()];
}

const std::vector<UniqueId>& Player::GetRespawnUIDs() const {
    return mRespawnUIDs[DifficultyIndex()];
}

namespace {
// Linear search, so each lookup costs time in proportion to the list's length.
bool Contains(const std::vector<UniqueId>& list, const UniqueId& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

bool Player::IsTeleportUIDKnown(const UniqueId& id) const {
    return Contains(GetTeleportUIDs(), id);
}

bool Player::IsMarkerUIDKnown(const UniqueId& id) const {
    return Contains(GetMarkerUIDs(), id);
}

bool Player::IsRespawnUIDKnown(const UniqueId& id) const {
    return Contains(GetRespawnUIDs(), id);
}

// True only when the id was absent: a duplicate leaves the list as it was, and callers request a
// save only on a real change.
bool Player::AddUID(std::vector<UniqueId>& list, const UniqueId& id) {
    if (Contains(list, id))
        return false;
    list.push_back(id);
    return true;
}

void Player::AddTeleportUID(const UniqueId& id) {
    if (AddUID(mTeleportUIDs[DifficultyIndex()], id))
        mSaveRequested = true;
}

void Player::AddMarkerUID(const UniqueId& id) {
    if (AddUID(mMarkerUIDs[DifficultyIndex()], id))
        mSaveRequested = true;
}

// Knowing a shrine and binding to it are separate changes; binding again to the current, already
// known shrine requests no save, while rebinding to an older known one still does.
void Player::AddRespawnUID(const UniqueId& id) {
    const std::size_t difficulty = DifficultyIndex();
    if (AddUID(mRespawnUIDs[difficulty], id))
        mSaveRequested = true;
    if (mCurrentRespawnPoint[difficulty] != id) {
        mCurrentRespawnPoint[difficulty] = id;
        mSaveRequested = true;
    }
}

bool Player::IsCurrentRespawnPoint(const UniqueId& id) const {
    return mCurrentRespawnPoint[DifficultyIndex()] == id;
}

const UniqueId& Player::GetCurrentRespawnPoint() const {
    return mCurrentRespawnPoint[DifficultyIndex()];
}

// Merges the known ids without duplicates and sets the current point unconditionally; unlike
// AddRespawnUID it requests no save.
void Player::LearnRespawnUIDs(const std::vector<UniqueId>& known, const UniqueId& current) {
    const std::size_t difficulty = DifficultyIndex();
    for (const UniqueId& id : known)
        AddUID(mRespawnUIDs[difficulty], id);
    mCurrentRespawnPoint[difficulty] = current;
}

void Player::ClearRespawnLocation() {
    // Only the current difficulty's bound point changes; its list of known respawn ids is kept.
    mCurrentRespawnPoint[DifficultyIndex()].Generate();
}

WorldCoords Player::GetClosestRespawnPoint() const {
    // The respawn shrine last bound, where the level placed it; else the spawn point. The
    // player faces as at its spawn point either way, not as the shrine was placed.
    WorldCoords respawn = GetSpawnPoint();
    // A shrine that is found but has no region is treated as absent, and the spawn point is used.
    if (const Entity* shrine = World::Get().FindPlacedEntity(GetCurrentRespawnPoint());
        shrine && shrine->GetRegion())
        respawn.SetPosition(shrine->GetCoords().GetPosition());
    return respawn;
}

// Empties the teleports of the current difficulty only; the other two lists stay.
void Player::ClearTeleportLocations() {
    mTeleportUIDs[DifficultyIndex()].clear();
}

// Matches by TriggerToken equality against a token built from the name; pending tokens do not
// count as held.
bool Player::HasToken(const std::string& name) const {
    return std::find(mTokens.begin(), mTokens.end(), TriggerToken(name)) != mTokens.end();
}

// Only the first held match is erased, while every pending copy goes.
void Player::RemoveToken(const TriggerToken& token) {
    auto it = std::find(mTokens.begin(), mTokens.end(), token);
    if (it != mTokens.end())
        mTokens.erase(it);
    // A grant still waiting for the next frame is taken back too: the later word stands.
    std::erase(mPendingTokens, token);
}

// Names come in held order; tokens still pending are left out.
std::vector<std::string> Player::GetTriggerTokensAsString() const {
    std::vector<std::string> names;
    names.reserve(mTokens.size());
    for (const TriggerToken& token : mTokens)
        names.push_back(token.GetName());
    return names;
}

namespace {

// The looked-up position is thrown away; only whether the lookup succeeded is shown.
const char* PlaceText(const UniqueId& id) {
    WorldVec3 position;
    return World::Get().GetInstanceWorldPosition(id, position) ? "eData Found" : "eData Not Found";
}

}  // namespace

void Player::DumpTeleportIds() const {
    gEngine->Log(0, "^bTeleport UIDs:");
    // Each id is logged as its four words in hex, for the current difficulty only.
    for (const UniqueId& id : GetTeleportUIDs())
        gEngine->Log(0, "^b   ID (%x:%x:%x:%x)  %s", id.GetWord(0), id.GetWord(1), id.GetWord(2),
                     id.GetWord(3), PlaceText(id));
}

void Player::DumpRespawnIds() const {
    const UniqueId& id = GetCurrentRespawnPoint();
    gEngine->Log(0, "^bRespawn UID (%x:%x:%x:%x)  %s", id.GetWord(0), id.GetWord(1), id.GetWord(2),
                 id.GetWord(3), PlaceText(id));
}

void Player::DumpExperienceLevels() {
    GetExperienceLevelControl().DumpLevelTable();
}

}  // namespace GAME

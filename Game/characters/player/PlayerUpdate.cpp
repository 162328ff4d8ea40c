// The player's frame and what it serves: tokens granted, saves, heartbeat and the countdowns of
// its spoken refusals.
#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/media/graphics/DebugRenderManager.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/characters/player/PlayerEvents.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PartyManager.h"
#include "Game/items/equipment/EquipManager.h"
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"
#include "Game/items/kinds/Weapon.h"

namespace GAME {

namespace {

// Unlocked on each frame that the main player is at level eight, not just the frame it arrives.
constexpr unsigned kLevelEightTutorialPage = 20;
constexpr std::uint32_t kLevelEight = 8;
// A backup goes with the first autosave and every fifth one after it.
constexpr int kAutoSavesPerBackup = 5;
constexpr Color kDebugSphereColor{1.0f, 0.3f, 0.3f, 1.0f};

}  // namespace

// Order matters: tokens are granted before the save check, so the save a grant requests runs in
// that same frame.
void Player::UpdateSelf(int ms) {
    Character::UpdateSelf(ms);
    GameEngine* game = gGameEngine;
    const bool mainPlayer = game && game->GetMainPlayer() == this;
    if (mainPlayer && GetCharLevel() == kLevelEight)
        game->UnlockTutorialPage(kLevelEightTutorialPage, true);
    // Fog of war opens only around the player whose object id matches the game's own player id.
    if (game && game->GetPlayerId() == GetObjectId())
        World::Get().AddFOWVisibility(GetCoords().GetPosition(), ms);
    mHotSlots->Update(ms);

    PartyManager* parties = game ? game->GetPartyManager() : nullptr;
    // Without a party manager the faction is the object id itself, so each player stands alone;
    // the team is rebuilt every frame.
    const std::uint32_t faction =
        parties ? parties->GetPlayerFaction(GetObjectId()) : GetObjectId();
    SetTeam(TeamManager::BuildTeam(Team::Human, faction));

    // Re-decided every frame: faster regeneration holds only while fidgeting and out of combat.
    GetCharacterBio().SetAcceleratedLifeRegen(GetActionState() == Character_ActionState::Fidget &&
                                              GetCombatManager().GetCombatState() ==
                                                  CombatManager_State::NotInCombat);
    Heartbeat(ms);
    GrantPendingTokens();

    // Only a countdown below zero requests a save; exactly 0 waits one more frame.
    mAutoSaveCountdown -= ms;
    if (mAutoSaveCountdown < 0)
        mSaveRequested = true;
    // A shield id of 0, or an id that names no shield, turns the block chance off.
    const std::uint32_t shieldId = GetEquipManager().GetLeftHandShield();
    if (const auto* shield =
            shieldId ? Singleton<ObjectManager>::Get().GetObject<WeaponArmor_Shield>(shieldId)
                     : nullptr)
        GetPlayStats().SetShieldBlockChance(shield->GetShieldBlockChance());
    else
        GetPlayStats().DisableShieldBlockChance();
    if (mSaveRequested)
        AutoSave();
    if (mQuestSaveRequested) {
        // Cleared before the call, so a request raised during the quest save is kept for the next
        // frame.
        mQuestSaveRequested = false;
        AutoSaveQuest(mQuestSaveArgument);
    }
    if (mControlling)
        BossMusicStateUpdate();
    if (mControlling)
        CountDownVox(ms);
    // The paper-doll region holds the copy alone: updating it is updating the copy.
    if (mPaperDollRegion)
        if (Player* copy = GetPaperDoll())
            copy->UpdateSelf(ms);
    // Only the main player feeds its unspent points and hot-slot changes to the game, and the
    // change is noted on every frame the slots are not in their default state.
    if (mainPlayer) {
        const SkillManager& skills = GetSkillManager();
        game->SetUnspentSkillPoints(static_cast<int>(skills.GetNumRegularSkillPoints()));
        game->SetUnspentMasteryPoints(static_cast<int>(skills.GetNumMasteryPoints()));
        if (!mHotSlots->IsInDefaultState())
            game->NoteHotSlotsChanged();
    }
    // Drawn on every frame while the radius is nonzero, negative radii included.
    if (mDebugSphereRadius != 0.0f)
        DebugRenderManager::Get().RenderSphere(GetPosition(), mDebugSphereRadius,
                                               kDebugSphereColor);
}

// A token already held is skipped without an event, yet a save is requested even when every
// pending token was a duplicate.
void Player::GrantPendingTokens() {
    if (mPendingTokens.empty())
        return;
    // Taken first: a quest that hears of one may bestow another, granted at the next frame.
    std::vector<TriggerToken> pending;
    pending.swap(mPendingTokens);
    for (const TriggerToken& token : pending) {
        if (std::find(mTokens.begin(), mTokens.end(), token) != mTokens.end())
            continue;
        mTokens.push_back(token);
        GameEvent_GotToken event;
        event.playerId = GetObjectId();
        event.tokenName = token.GetName();
        SendGameEvent(event, "GotToken");
    }
    mSaveRequested = true;
}

// Counts down until it reaches zero or below, then resets to 1000 on the next frame without
// subtracting: at 50 with 60 ms frames it goes to -10, then to 1000.
void Player::Heartbeat(int ms) {
    if (mHeartbeatCountdown > 0)
        mHeartbeatCountdown -= ms;
    else
        mHeartbeatCountdown = 1000;
}

// The editor is the engine-wide state in which nothing is saved.
void Player::AutoSave() {
    GameEngine* game = gGameEngine;
    // Backups go with autosaves 1, 6, 11 and so on: the count goes 0, 1, 2, 3, 4, 5, and on
    // reaching five it drops back to 0. The countdown and the request are reset even when no save
    // was allowed, so a refused request is dropped, not retried.
    if (!gEngine->IsEditor() && mControlling && game && game->IsSaveEnabled()) {
        game->AutoSave();
        if (mAutoSaveCount++ == 0)
            game->BackupGame();
        if (mAutoSaveCount >= kAutoSavesPerBackup)
            mAutoSaveCount = 0;
    }
    mAutoSaveCountdown = kAutoSaveInterval;
    mSaveRequested = false;
}

void Player::AutoSaveQuest(bool argument) {
    if (!gEngine->IsEditor() && mControlling && gGameEngine)
        gGameEngine->AutoSaveQuest(argument);
}

// A countdown at exactly 0 stays put; any other value keeps falling below zero each frame.
void Player::CountDownVox(int ms) {
    // A spent countdown keeps falling; held at the range's end, weeks of play cannot wrap it
    // round to a wait that never ends.
    auto lower = [ms](int& countdown) {
        if (countdown != 0)
            countdown = SaturatedInt(std::int64_t{countdown} - ms);
    };
    for (LockedVox& line : mLockedVox)
        lower(line.countdown);
    lower(mSkillVoxRepeatCountdown);
    lower(mSkillVoxCountdown);
}

void Player::PlaySound(std::uint32_t soundId) {
    if (SoundPak* sound =
            soundId ? Singleton<ObjectManager>::Get().GetObject<SoundPak>(soundId) : nullptr)
        sound->Play(GetPosition());
}

// Plays only when the line's countdown has dropped below 1, then restarts it, so one line cannot
// repeat within its interval.
void Player::PlayLockedVox(LockedVox& line) {
    if (!mControlling || line.sound == 0 || line.countdown >= 1)
        return;
    PlaySound(line.sound);
    line.countdown = kLockedObjectVoxInterval;
}

// The shared countdown holds back every skill line; the repeat countdown holds back only the same
// id that the line last spoke for, so a different id may speak sooner.
void Player::PlaySkillVox(SkillVox& line, std::uint32_t id) {
    if (!mControlling || line.sound == 0 || mSkillVoxCountdown >= 1)
        return;
    if (mSkillVoxRepeatCountdown >= 1 && id == line.lastId)
        return;
    PlaySound(line.sound);
    mSkillVoxRepeatCountdown = kSkillVoxRepeatInterval;
    mSkillVoxCountdown = kSkillVoxInterval;
    line.lastId = id;
}

// The shared gap countdown is kept, so a reset lets the same id speak again but not at once.
void Player::ResetSkillVox() {
    mSkillVoxRepeatCountdown = 0;
    for (SkillVox& line : mSkillVox)
        line.lastId = 0;
}

void Player::PlayInventoryFullSound() {
    PlaySound(mInventoryFullSound);
}

}  // namespace GAME

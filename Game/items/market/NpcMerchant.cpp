/*
 * Gives a merchant NPC its market and its talk: loading picks the market for the current
 * difficulty and the merchant's type, and entering the level opens a market client under the NPC's
 * object id, which leaving the level or destruction releases. Each interaction greets the main
 * player, records the player once and sends an ActivateNPCMarket game event. Every update sets the
 * merchant dialog pack's mode from the greeting countdown, and the Dialog_ hooks set or replace
 * that pack. Rollover text and the map marker come from the game description plus the localized
 * type tag.
 */
#include "Game/items/market/NpcMerchant.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/media/sound/SoundManager.h"
#include "Engine/object/MinimapGameNugget.h"
#include "Engine/records/LoadTable.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/Math.h"
#include "Game/characters/npc/NpcEvents.h"
#include "Game/core/GameEngine.h"
#include "Game/quests/dialog/MerchantDialogPak.h"

namespace GAME {

RTTI_IMPLEMENT(NpcMerchant, Npc)

namespace {
// Indexed by mMerchantType in Load, so this order must follow the values of the merchant type
// constants.
constexpr const char* kTypeMarks[] = {
    "Records/Effects/ObjectEffects/ShieldGeneral01.dbr",
    "Records/Effects/ObjectEffects/ShieldMage01.dbr",
    "Records/Effects/ObjectEffects/ShieldMelee01.dbr",
};
}  // namespace

NpcMerchant::NpcMerchant() {
    SetDialogType(DialogType_SkillReallocator);
}

NpcMerchant::~NpcMerchant() {
    // Releases the market client if the NPC still holds one, since the engine's client is keyed by
    // this object id.
    OnRemoveFromLevel();
}

void NpcMerchant::Load(const LoadTable& table) {
    std::vector<std::string> markets;
    table.GetStringArray("marketFileName", markets);
    // Without a game engine the first market is used; a difficulty with no matching entry (say 3
    // with two names) leaves mMarketName as it was.
    const int difficulty = gGameEngine ? gGameEngine->GetGameDifficulty() : 0;
    if (difficulty >= 0 && static_cast<std::size_t>(difficulty) < markets.size())
        mMarketName = markets[static_cast<std::size_t>(difficulty)];
    const std::string type = table.GetString("merchantType");
    // Any tag other than "Mage" or "Melee", the empty one included, gives the generic type.
    mMerchantType = type == "Mage"    ? MarketMerchantType_Mage
                    : type == "Melee" ? MarketMerchantType_Melee
                                      : MarketMerchantType_Generic;
    mMerchantTypeTag = table.GetString("merchantTypeTag");
    Npc::Load(table);
    if (!gEngine->IsEditor())
        AttachPunctuation(kTypeMarks[mMerchantType]);
    mHasDialogForLanguage = LocalizationManager::Instance().HasDialogForLanguage();
}

void NpcMerchant::InitialUpdate() {
    Npc::InitialUpdate();
    OnAddToLevel();
}

void NpcMerchant::OnAddToLevel() {
    // mMarketClient keeps a second add from creating a second client for the same id.
    if (gGameEngine && !mMarketClient) {
        gGameEngine->CreateMarketClient(GetObjectId());
        mMarketClient = true;
    }
}

void NpcMerchant::OnRemoveFromLevel() {
    if (gGameEngine && mMarketClient)
        gGameEngine->DestroyMarketClient(GetObjectId());
    mMarketClient = false;
}

void NpcMerchant::UpdateSelf(int ms) {
    Npc::UpdateSelf(ms);
    mChatting = IsChatting();
    // Runs on every update, so a mode set by Dialog_Short, Dialog_Long or Dialog_Goodbye holds
    // only until the next update.
    SetPackMode(GetGreetingCountdown() > 0 ? MerchantDialogPak::Short : MerchantDialogPak::Long);
}

void NpcMerchant::OnPlayerInteract(std::uint32_t playerId, bool, bool) {
    // The main player is greeted before the market event goes out.
    Converse(playerId);
    // Each player once: every engage of every player runs here, the whole game long.
    if (std::find(mInteracting.begin(), mInteracting.end(), playerId) == mInteracting.end())
        mInteracting.push_back(playerId);
    GameEvent_ActivateNPCMarket event;
    event.merchantId = GetObjectId();
    event.playerId = playerId;
    SendGameEvent(event, "ActivateNPCMarket");
}

void NpcMerchant::Converse(std::uint32_t playerId) {
    NpcDialogPak* pack = GetDialogPak();
    // Players on other machines and NPCs without a pack get no greeting.
    if (!IsMainPlayer(playerId) || !pack)
        return;
    if (mHasDialogForLanguage)
        pack->Speak(nullptr);
    // The timer times 1000 (5 gives 5000), computed in 64 bits so a large timer saturates rather
    // than overflowing an int.
    SetGreetingCountdown(SaturatedInt(pack->GetShortGreetingTimerTime() * std::int64_t{1000}));
}

void NpcMerchant::SetPackMode(int mode) {
    // A pack that is not a MerchantDialogPak is left untouched.
    if (auto* pack = dynamic_cast<MerchantDialogPak*>(GetDialogPak()))
        pack->SetMode(mode);
}

void NpcMerchant::Dialog_Short() {
    SetPackMode(MerchantDialogPak::Short);
}

void NpcMerchant::Dialog_Long() {
    SetPackMode(MerchantDialogPak::Long);
}

void NpcMerchant::Dialog_Goodbye() {
    SetPackMode(MerchantDialogPak::Goodbye);
}

void NpcMerchant::Dialog_OverridePlayback(SoundDescriptor& sound) {
    SoundManager::Get().Play2D(sound);
}

void NpcMerchant::Dialog_ReplaceStatic(const std::string& dialogRecordName,
                                       NpcDialogUpdateAction* action, bool) {
    SetDialogStateChanged();
    // The old pack is gone before the new one spawns; if spawning fails, the NPC keeps no pack but
    // still takes the new action.
    DestroyDialogPak();
    if (MerchantDialogPak* pack = MerchantDialogPak::Spawn(dialogRecordName))
        ReplaceDialogPak(pack);
    SetDialogUpdateAction(action);
}

void NpcMerchant::GetMerchantTypeText(std::wstring& text) const {
    LocalizationManager& texts = LocalizationManager::Instance();
    text += texts.Format("SimpleStringFormat", texts.GetText(mMerchantTypeTag));
}

std::wstring NpcMerchant::GetRolloverDescription() const {
    LocalizationManager& texts = LocalizationManager::Instance();
    std::wstring text = texts.Format("SimpleStringFormat", GetGameDescription(false));
    // The rollover reads as the description, a dash, then the type text.
    text += L" - ";
    GetMerchantTypeText(text);
    return text;
}

void NpcMerchant::AppendDetailMapData(std::vector<MinimapGameNugget>& nuggets) const {
    MinimapGameNugget nugget;
    // One nugget per merchant, labelled with its description and placed at its current position.
    nugget.kind = 7;
    nugget.label = GetGameDescription(false);
    nugget.position = GetPosition();
    nuggets.push_back(nugget);
}

}  // namespace GAME

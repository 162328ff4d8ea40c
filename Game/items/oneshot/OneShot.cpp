/*
 * Implements consumable items that act once when used: stacking potions, gold piles, sacks,
 * instant rewards and dyes. Each kind's Use first runs OneShot::Use, which plays the use sound at
 * the character, then applies its own effect. Potions, sacks and rewards give the loaded bonus to
 * the character, gold is paid out through the server, and dyes change a player's texture.
 * OneShot::Load reads the shared record fields and an optional trail effect, which UpdateSelf
 * switches on and off while a dropped item flies. A potion stack counts only the potions beyond
 * the first, so a stack holds stackCount + 1 potions.
 */
#include "Game/items/oneshot/OneShot.h"

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/Math.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/items/ItemText.h"
#include "Game/items/cursor/CursorHandlerOneShotUse.h"

namespace GAME {

RTTI_IMPLEMENT(OneShot, Item)
RTTI_IMPLEMENT(OneShot_Potion, OneShot)
RTTI_IMPLEMENT(OneShot_PotionHealth, OneShot_Potion)
RTTI_IMPLEMENT(OneShot_PotionMana, OneShot_Potion)
RTTI_IMPLEMENT(OneShot_Gold, OneShot)
RTTI_IMPLEMENT(OneShot_Sack, OneShot)
RTTI_IMPLEMENT(OneShot_InstantReward, OneShot)
RTTI_IMPLEMENT(OneShot_Dye, OneShot)

namespace {
constexpr auto kOneShotClassification = static_cast<ItemClassification>(7);
constexpr int kDirectionsStyle = 25;
}  // namespace

// OneShot

OneShot::OneShot() = default;
OneShot::~OneShot() = default;

void OneShot::Load(const LoadTable& record) {
    Item::Load(record);
    bitmapName = record.GetString("bitmap");
    buttonUpBitmapName = record.GetString("bitmapButtonUp");
    buttonDownBitmapName = record.GetString("bitmapButtonDown");
    bonus.Load(record);
    // Seconds in the record become milliseconds, saturated rather than overflowing: a useDelayTime
    // of 1.5 gives 1500.
    useDelayTime = SaturatedInt(record.GetFloat("useDelayTime", 0.0f) * 1000.0f);
    useSound.Reset(GetSoundPakFromRecord(record, "useSound"));
    const std::string trail = record.GetString("trailEffect");
    if (trail.empty())
        return;
    // The trail is created stopped and attached to the item, and UpdateSelf starts it only while
    // the item flies. If creation fails, trailEffect stays empty, and every later use checks it
    // for null.
    auto* effect = Singleton<ObjectManager>::Get().CreateObjectFromFile<EffectEntity>(trail);
    trailEffect.Reset(effect);
    if (!effect)
        return;
    effect->StopEmitting();
    Attach(effect, Coords(), nullptr);
}

void OneShot::Use(Character* character) {
    if (SoundPak* sound = useSound.Get(); sound && character)
        sound->Play(character->GetPosition());
}

void OneShot::UpdateSelf(int elapsedMs) {
    Item::UpdateSelf(elapsedMs);
    // The trail shows while the dropped pickup flies (its physics is live).
    const bool flying = IsInWorld() && GetPhysicsType() != 0;
    EffectEntity* trail = trailEffect.Get();
    // Acts only on changes: emitting starts on the first flying update and stops on the first
    // grounded one. trailStopped is true only for the single update in which emitting ended, and
    // any other update clears it.
    if (flying && !trailEmitting) {
        trailEmitting = true;
        if (trail)
            trail->StartEmitting();
    } else if (!flying && trailEmitting) {
        trailEmitting = false;
        trailStopped = true;
        if (trail)
            trail->StopEmitting();
    } else {
        trailStopped = false;
    }
}

// OneShot_Potion

OneShot_Potion::OneShot_Potion() {
    SetClassification(ItemClassification::Potion);
}

// The limit is read from the game database on each call, with the built-in default when there is
// no engine. A limit of zero or below is treated as 1, so limit - 1 never wraps.
std::uint32_t OneShot_Potion::GetStackLimit() {
    const int limit =
        gGameEngine ? gGameEngine->GetDatabase().GetInt("potionStackLimit", kStackLimitDefault)
                    : static_cast<int>(kStackLimitDefault);
    return limit > 0 ? static_cast<std::uint32_t>(limit) : 1u;
}

// One rule for both: a full stack holds the limit in potions, the first and limit - 1 more.
bool OneShot_Potion::IsStackFull() const {
    return stackCount >= GetStackLimit() - 1;
}

std::uint32_t OneShot_Potion::AddToStack(std::uint32_t count) {
    const std::uint32_t most = GetStackLimit() - 1;
    // Clamps to the most extra potions without computing stackCount + count, which could overflow.
    // With a limit of 5 (most 4), adding 2 to a stackCount of 3 gives 3 >= 4 - 2, so the stack
    // stops at 4. A limit of 1 makes most 0 and keeps every stack at one potion.
    stackCount = count >= most || stackCount >= most - count ? most : stackCount + count;
    return stackCount;
}

std::uint32_t OneShot_Potion::RemoveFromStack(std::uint32_t count) {
    // Never goes below zero: removing more than the stack holds leaves a count of zero, which is a
    // single potion.
    stackCount = stackCount > count ? stackCount - count : 0;
    return stackCount;
}

void OneShot_Potion::Use(Character* character) {
    // Only the main player's use is noted with the engine. The stack drops by one before the bonus
    // is given.
    if (character && gGameEngine && character == gGameEngine->GetMainPlayer())
        gGameEngine->NotePotionUsed();
    OneShot::Use(character);
    RemoveFromStack(1);
    if (character)
        character->TakeBonus(bonus, true, lifeType);
}

std::unique_ptr<CursorHandler> OneShot_Potion::CreateSecondaryCursorHandler(const Character*) {
    return std::make_unique<CursorHandlerOneShotUse>();
}

void OneShot_Potion::GetUIBitmapText(std::wstring& text) const {
    // Nothing is shown for a single potion; a stackCount of 2 shows 3.
    if (stackCount > 0)
        text += LocalizationManager::Instance().Format("IntFormat", stackCount + 1);
}

void OneShot_Potion::GetUIDisplayText(const Character* character,
                                      std::vector<GameTextLine>& lines) {
    Item::GetUIDisplayText(character, lines);
    if (suppressTextDirections)
        return;
    // An empty line separates the directions from the item text, and suppressTextDirections drops
    // both lines.
    lines.emplace_back(static_cast<GameTextClass>(0), std::wstring());
    lines.emplace_back(static_cast<GameTextClass>(kDirectionsStyle),
                       LocalizeSimple("tagPotionDirections"));
}

int OneShot_Potion::GetItemCost(bool wholeStack) {
    // The unit cost comes from Item::GetItemCost(true). For the whole stack it is multiplied by
    // the potion count in 64 bits and saturated, so a cost of 100 with a stackCount of 4 gives
    // 500.
    const int cost = Item::GetItemCost(true);
    // A dear potion's stack is priced at the top of the range, not wrapped into a bargain.
    return wholeStack ? SaturatedInt(std::int64_t{cost} * (std::int64_t{stackCount} + 1)) : cost;
}

// OneShot_Gold

OneShot_Gold::OneShot_Gold() {
    SetClassification(kOneShotClassification);
}

void OneShot_Gold::SetGoldValue(float value) {
    // The amount comes from the record's var1, any word a peer sent: as a float the largest
    // words round up past the top, where the amount is held rather than converted undefined.
    goldValue = SaturatedUInt32(value);
    bonus.gold = goldValue;
    replicaInfo.relicLevel = goldValue;
}

void OneShot_Gold::InitializeItem() {
    Item::InitializeItem();
    // The amount travels in the replica info's relicLevel. Passing it back through SetGoldValue
    // keeps the bonus's gold equal to it.
    SetGoldValue(static_cast<float>(replicaInfo.relicLevel));
}

void OneShot_Gold::Use(Character* character) {
    OneShot::Use(character);
    if (!character || !gGameEngine)
        return;
    if (character->GetObjectId() != gGameEngine->GetPlayerId()) {
        // Another machine's player: its machine asks for the gold, and a server pays what this
        // copy of the pile holds.
        GameEngineInboundInterface* inbound = gGameEngine->GetInboundNetworkInterface();
        // Only a server or single-player game records the debt; on a client nothing happens here.
        if (inbound && gGameEngine->IsServerOrSingle())
            inbound->NoteGoldOwed(GetObjectId(), character->GetObjectId(), goldValue);
        return;
    }
    // The pile names itself: a server pays from its own copy of the pile.
    Bonus sent = bonus;
    sent.sourceId = GetObjectId();
    gGameEngine->HandleBonusToServerOutbound(sent, character->GetPosition(),
                                             character->GetObjectId());
}

void OneShot_Gold::GetGameDescription(std::wstring& text) const {
    const std::wstring name = LocalizeSimple(descriptionTag);
    // Without an engine the text has no colour prefix, only the formatted amount and name.
    text = (gGameEngine ? gGameEngine->GetItemColorText(GetItemClassification()) : std::wstring()) +
           LocalizationManager::Instance().Format("tagGoldFormat", goldValue, name);
}

void OneShot_Gold::GetUIGameDescription(std::vector<GameTextLine>& lines) const {
    const std::wstring name = LocalizeSimple(descriptionTag);
    const GameTextClass style = gGameEngine ? gGameEngine->GetItemTextClass(GetItemClassification())
                                            : GameTextClass_ItemNameCommon;
    lines.emplace_back(style,
                       LocalizationManager::Instance().Format("tagGoldFormat", goldValue, name));
}

// OneShot_Sack, OneShot_InstantReward

OneShot_Sack::OneShot_Sack() {
    SetClassification(kOneShotClassification);
}

void OneShot_Sack::Use(Character* character) {
    OneShot::Use(character);
    if (character)
        character->TakeBonus(bonus, true, lifeType);
}

OneShot_InstantReward::OneShot_InstantReward() {
    SetClassification(kOneShotClassification);
}

void OneShot_InstantReward::Use(Character* character) {
    OneShot::Use(character);
    if (character)
        character->TakeBonus(bonus, true, lifeType);
}

// OneShot_Dye

OneShot_Dye::OneShot_Dye() {
    SetClassification(kOneShotClassification);
}

void OneShot_Dye::Load(const LoadTable& record) {
    OneShot::Load(record);
    maleTexture = record.GetString("maleTexture");
    femaleTexture = record.GetString("femaleTexture");
}

void OneShot_Dye::Use(Character* character) {
    OneShot::Use(character);
    auto* player =
        character && character->IsA<Player>() ? static_cast<Player*>(character) : nullptr;
    if (!player)
        return;
    const int gender = player->GetGender();
    // Gender 1 takes the male texture and 2 the female one. Any other value, or an empty texture
    // name, leaves the player as it is.
    const std::string* texture = gender == 1   ? &maleTexture
                                 : gender == 2 ? &femaleTexture
                                               : nullptr;
    if (texture && !texture->empty())
        player->SetPlayerTexture(*texture);
}

std::unique_ptr<CursorHandler> OneShot_Dye::CreateSecondaryCursorHandler(const Character*) {
    return std::make_unique<CursorHandlerOneShotUse>();
}

void OneShot_Dye::GetUIDisplayText(const Character* character, std::vector<GameTextLine>& lines) {
    Item::GetUIDisplayText(character, lines);
    if (suppressTextDirections)
        return;
    lines.emplace_back(static_cast<GameTextClass>(0), std::wstring());
    lines.emplace_back(static_cast<GameTextClass>(kDirectionsStyle),
                       LocalizeSimple("tagDyeDirections"));
}

}  // namespace GAME

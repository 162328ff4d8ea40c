/*
 * Keeps the player's hot slot bar. Each slot holds a shared skill or potion option, and the
 * primary and secondary slots come in two pairs chosen by the player's alternate config.
 * Activating a slot makes its option the active one, and a used activation holds it for
 * kActivationHoldMs, counted down in Update. Update also revalidates every slot each
 * kValidationPeriodMs, dropping failed options and refilling the primary pair with the default
 * skill. Slots are shared_ptrs, so one option can sit in two slots, and the active or handed-out
 * option outlives a slot that is emptied.
 */
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"

#include "Engine/streams/IOStream.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/manager/SkillManager.h"

namespace GAME {

namespace {
constexpr const char* kHotSlotBlock = "playerHotSlotCtrl";
// Number of leading slots that must be empty for IsInDefaultState.
constexpr std::size_t kBarSlots = 8;
}  // namespace

PlayerHotSlotCtrl::PlayerHotSlotCtrl() = default;
PlayerHotSlotCtrl::~PlayerHotSlotCtrl() = default;

// With the alternate config the primary slot is the next index, kPrimarySlot + 1; SecondaryIndex
// works the same way.
std::size_t PlayerHotSlotCtrl::PrimaryIndex() const {
    return mPlayer && mPlayer->GetAlternateConfig() ? kPrimarySlot + 1 : kPrimarySlot;
}

std::size_t PlayerHotSlotCtrl::SecondaryIndex() const {
    return mPlayer && mPlayer->GetAlternateConfig() ? kSecondarySlot + 1 : kSecondarySlot;
}

std::uint32_t PlayerHotSlotCtrl::DefaultSkillId() const {
    return mPlayer ? mPlayer->GetSkillManager().GetDefaultSkillId() : 0;
}

// Returns null without a player or for an index past the bar.
HotSlotOption* PlayerHotSlotCtrl::GetHotSlotOption(std::size_t index) const {
    return mPlayer && index < kSlots ? mSlots[index].get() : nullptr;
}

HotSlotOptionStatus PlayerHotSlotCtrl::GetSlotStatus(std::size_t index) const {
    const HotSlotOption* option = index < kSlots ? mSlots[index].get() : nullptr;
    return option ? option->GetStatus() : HotSlotStatus_Nothing;
}

// Any call drops the active option, and an index past the bar stops there. A null option leaves
// the slot empty. An option equal to one already in another slot shares that slot's object rather
// than a copy; the target slot was already emptied, so it never matches itself. Otherwise only
// skill and potion options are cloned in, and any other type leaves the slot empty.
void PlayerHotSlotCtrl::SetHotSlot(std::size_t index, const HotSlotOption* option) {
    // The option may be one the bar holds (the slot's own, the active one): it lives until it is
    // compared and copied.
    const std::shared_ptr<HotSlotOption> active = std::move(mActive);
    mTargetingNeeded = false;
    if (index >= kSlots)
        return;
    const std::shared_ptr<HotSlotOption> previous = std::move(mSlots[index]);
    if (!option)
        return;
    for (std::size_t other = 0; other < kSlots; ++other)
        if (mSlots[other] && mSlots[other]->GetType() == option->GetType() &&
            *mSlots[other] == *option) {
            mSlots[index] = mSlots[other];
            return;
        }
    if (option->GetType() == HotSlotOption::kSkill || option->GetType() == HotSlotOption::kPotion)
        mSlots[index] = option->Clone();
}

// The hold timer starts only when the option reports it was used; an unused activation leaves any
// running timer as it was.
void PlayerHotSlotCtrl::Activate(HotSlotOption* option) {
    bool used = false;
    mTargetingNeeded = false;
    if (option)
        option->Activate(mTargetingNeeded, used);
    if (used)
        mActivationTimer = kActivationHoldMs;
}

void PlayerHotSlotCtrl::ActivateHotSlot(std::size_t index) {
    if (!mPlayer || index >= kSlots)
        return;
    mActive = mSlots[index];
    Activate(mActive.get());
}

// Unlike Activate, an unused activation here also zeroes the timer.
void PlayerHotSlotCtrl::ActivatePrimarySlot() {
    mActive = mSlots[PrimaryIndex()];
    bool used = false;
    mTargetingNeeded = false;
    if (mActive)
        mActive->Activate(mTargetingNeeded, used);
    mActivationTimer = used ? kActivationHoldMs : 0;
}

void PlayerHotSlotCtrl::ActivateSecondarySlot() {
    mActive = mSlots[SecondaryIndex()];
    if (!mActive)
        return;
    Activate(mActive.get());
    // A potion is drunk at once and waits for no target.
    if (mActive && mActive->GetType() == HotSlotOption::kPotion)
        mActive.reset();
}

// Handing out the active option clears it, so the next call returns the slot's own option again.
HotSlotOption* PlayerHotSlotCtrl::GetActiveSlotOption(bool primary) {
    mTargetingNeeded = false;
    if (mActive) {
        // Kept until the next call: the slot it came from may have been emptied meanwhile.
        mHandedOut = std::move(mActive);
        return mHandedOut.get();
    }
    return mSlots[primary ? PrimaryIndex() : SecondaryIndex()].get();
}

bool PlayerHotSlotCtrl::DeactivateActiveSlot() {
    const bool wasActive = mActive != nullptr;
    mActive.reset();
    mTargetingNeeded = false;
    return wasActive;
}

bool PlayerHotSlotCtrl::IsHotSlotActive(std::size_t index) const {
    const HotSlotOption* option = index < kSlots ? mSlots[index].get() : nullptr;
    return option && mActive && option->GetType() == mActive->GetType() && *option == *mActive;
}

// A timer that drops below 1 clears the active option. Example: with 10 ms left on validation and
// 16 ms elapsed, the countdown reaches -6, is reset to kValidationPeriodMs, and the slots are
// checked.
void PlayerHotSlotCtrl::Update(int elapsedMs) {
    if (mActivationTimer > 0) {
        mActivationTimer -= elapsedMs;
        if (mActivationTimer < 1) {
            mActivationTimer = 0;
            mActive.reset();
        }
    }
    mValidationCountdown -= elapsedMs;
    if (mValidationCountdown >= 1)
        return;
    mValidationCountdown = kValidationPeriodMs;
    for (auto& slot : mSlots)
        if (slot && !slot->Validate())
            slot.reset();
    // After validation, both primary slots (one for each config) always hold a skill, falling back
    // to the default skill.
    for (std::size_t index : {kPrimarySlot, kPrimarySlot + 1})
        if (!mSlots[index]) {
            HotSlotOptionSkill option(DefaultSkillId());
            option.SetPlayer(mPlayer);
            mSlots[index] = option.Clone();
        }
}

// Fills only empty slots, so the player's own choices survive; the four default slots then get the
// player set.
void PlayerHotSlotCtrl::SetToDefaults() {
    for (std::size_t index : {kPrimarySlot, kPrimarySlot + 1})
        if (!mSlots[index])
            mSlots[index] = std::make_unique<HotSlotOptionSkill>(DefaultSkillId());
    if (!mSlots[kHealthPotionSlot])
        mSlots[kHealthPotionSlot] =
            std::make_unique<HotSlotOptionPotion>(static_cast<std::uint32_t>(PotionType::Health));
    if (!mSlots[kManaPotionSlot])
        mSlots[kManaPotionSlot] =
            std::make_unique<HotSlotOptionPotion>(static_cast<std::uint32_t>(PotionType::Mana));
    for (std::size_t index : {kPrimarySlot, kPrimarySlot + 1, kHealthPotionSlot, kManaPotionSlot})
        mSlots[index]->SetPlayer(mPlayer);
}

// Without a main player the bar counts as default. Otherwise the leading kBarSlots slots must be
// empty, both primary slots must hold the default skill, and the health potion slot must be
// filled.
bool PlayerHotSlotCtrl::IsInDefaultState() const {
    if (!gGameEngine || !gGameEngine->GetMainPlayer())
        return true;
    for (std::size_t index = 0; index < kBarSlots; ++index)
        if (mSlots[index])
            return false;
    const std::uint32_t defaultSkill = DefaultSkillId();
    for (std::size_t index : {kPrimarySlot, kPrimarySlot + 1})
        if (!mSlots[index] || mSlots[index]->GetSkillId() != defaultSkill)
            return false;
    return mSlots[kHealthPotionSlot] != nullptr;
}

void PlayerHotSlotCtrl::StreamProperties(IOStream& stream) {
    const bool reading = stream.IsReading();
    // The last section: a reader that does not find it has a file cut short.
    if (!stream.BeginBlock(kHotSlotBlock) && reading) {
        stream.EndBlock();
        stream.Fail(kHotSlotBlock, "missing, so the file is cut short");
        return;
    }
    // Each slot writes its type, then its option's properties only when it has an option.
    for (std::size_t index = 0; index < kSlots; ++index) {
        if (!reading) {
            std::uint32_t type = mSlots[index] ? mSlots[index]->GetType() : HotSlotOption::kNone;
            stream.StreamUInt("storedType", type);
            if (mSlots[index])
                mSlots[index]->StreamProperties(stream);
            continue;
        }
        // Each slot is emptied before reading, and a stored type other than skill or potion leaves
        // it empty.
        mSlots[index].reset();
        std::uint32_t type = HotSlotOption::kNone;
        stream.StreamUInt("storedType", type);
        std::shared_ptr<HotSlotOption> option;
        if (type == HotSlotOption::kSkill)
            option = std::make_shared<HotSlotOptionSkill>();
        else if (type == HotSlotOption::kPotion)
            option = std::make_shared<HotSlotOptionPotion>();
        if (!option)
            continue;
        // The player is set before the option reads its properties.
        option->SetPlayer(mPlayer);
        option->StreamProperties(stream);
        mSlots[index] = std::move(option);
    }
    stream.EndBlock();
}

}  // namespace GAME

/*
 * Drives a terracotta warrior. It loads the warrior's attack and march ranges and registers the
 * standing start and the march beside the monster's own states. It also holds back a march that is
 * asked for while the warrior is held. StartAttackMarch either enters AttackMarch at once or sets
 * mMarchWhenReleased, which Update checks after every base update until the hold ends or the
 * warrior dies. GetForwardDistance gives both states the distance along the facing that they weigh
 * against the two ranges.
 */
#include "Game/ai/bosses/bandari/ControllerTerracotta.h"

#include <memory>

#include "Engine/records/LoadTable.h"
#include "Game/ai/bosses/bandari/ControllerTerracottaStates.h"
#include "Game/characters/Character.h"
#include "Game/rules/duration/DurationDamageManager.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerTerracotta, ControllerMonster)

ControllerTerracotta::ControllerTerracotta() = default;
ControllerTerracotta::~ControllerTerracotta() = default;

void ControllerTerracotta::Load(const LoadTable& table) {
    ControllerMonster::Load(table);
    // Ranges missing from the record keep these defaults. GetForwardDistance never returns less
    // than 0, so a march range of 0 means Startup never marches on sight.
    mAttackRange = table.GetFloat("AttackRange", 2.0f);
    mMarchRange = table.GetFloat("MarchRange", 0.0f);
}

void ControllerTerracotta::RegisterStates() {
    ControllerMonster::RegisterStates();
    AddState<ControllerTerracottaStateStartup>("Startup", this);
    AddState<ControllerTerracottaStateAttackMarch>("AttackMarch", this);
}

void ControllerTerracotta::Update(int ms) {
    ControllerMonster::Update(ms);
    // Only a march waiting on a hold gets past here. A missing or dead warrior drops it, and a
    // released one sets out.
    if (!mMarchWhenReleased)
        return;
    Character* self = GetParentCharacter();
    if (!self || !self->IsAlive())
        mMarchWhenReleased = false;
    else if (!self->GetDurationDamageManager().HoldsInvoluntaryEffect())
        StartAttackMarch();
}

void ControllerTerracotta::StartAttackMarch() {
    Character* self = GetParentCharacter();
    // A warrior that fell before its Bandari woke it would leave its death for the march.
    if (self && !self->IsAlive()) {
        mMarchWhenReleased = false;
        return;
    }
    // Marching inside its hold, it would walk off still stunned or frozen.
    mMarchWhenReleased = self && self->GetDurationDamageManager().HoldsInvoluntaryEffect();
    // A missing self counts as not held, so the march state is still entered.
    if (!mMarchWhenReleased)
        SetState("AttackMarch", ControllerAIStateData());
}

void ControllerTerracotta::StartReturn() {
    SetState("Return", ControllerAIStateData());
}

float ControllerTerracotta::GetForwardDistance(std::uint32_t targetId) const {
    const auto* target = Singleton<ObjectManager>::Get().GetObject<Character>(targetId);
    const Character* self = GetParentCharacter();
    if (!target || !self)
        return 0.0f;
    const Vec3 toTarget =
        self->GetCoords().GetPosition().VectorTo(target->GetCoords().GetPosition());
    // The dot product with the facing axis zAxis, so a target behind gives a negative value,
    // clamped to 0.
    const float ahead = toTarget.Dot(self->GetCoords().coords.zAxis);
    return ahead > 0.0f ? ahead : 0.0f;
}

}  // namespace GAME

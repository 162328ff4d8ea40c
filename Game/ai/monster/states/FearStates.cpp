/*
 * Drives a monster through two fear states. While confused, it walks to random floor points near
 * its home, picking a new one at each path end. It counts its confused time down and goes to
 * Return once that time is below zero. After a random delay it pushes a temporary skill use aimed
 * at a random spot. While scared, it runs along the line from its current enemy through itself,
 * picking a new point every one to two seconds or at each path end. When no reachable point turns
 * up, it idles for half a second to a second. It keeps this up until the controller reports it is
 * no longer scared.
 */
#include "Game/ai/monster/states/FearStates.h"

#include "Engine/Engine.h"
#include "Engine/sys/Machine.h"
#include "Game/ai/monster/states/MonsterStateHelpers.h"
#include "Game/ai/monster/states/MonsterStateQueries.h"
#include "Game/core/net/commands/CharacterCommands.h"

namespace GAME {

namespace {

// A confused monster strays this far from home, and fires at spots this far from it...
constexpr float kWanderRadius = 7.0f;
constexpr float kAttackRadius = 5.0f;
// ...each at least this far from where it stands.
constexpr float kMinStep = 1.0f;
constexpr int kRunToTries = 5;

}  // namespace

// Confused

void ControllerMonsterStateConfused::OnBegin() {
    ShowConfusion(true);
    WalkRandomly();
    // The first random attack comes after 1000 to 2999 ms; for example, a roll of 4321 gives 4321
    // % 2000 + 1000 = 1321 ms.
    mAttackCountdown = crt_rand() % 2000 + 1000;
}

void ControllerMonsterStateConfused::OnEnd() {
    ShowConfusion(false);
    // Cut short (a stun, a trap, a quest): the time left runs down nowhere else, and would
    // refuse every shorter confusion for good.
    ControllerMonster* controller = GetController();
    if (!mAttacking && controller->GetConfusedTime() > 0)
        controller->SetConfusedTime(0);
}

void ControllerMonsterStateConfused::OnUpdate(int ms) {
    ControllerMonster* controller = GetController();
    controller->SetConfusedTime(controller->GetConfusedTime() - ms);
    // The test is strictly below zero. With 300 ms left and a 300 ms step, the time reaches 0 and
    // the state lasts one more update.
    if (controller->GetConfusedTime() < 0) {
        Go("Return");
        return;
    }
    mAttackCountdown -= ms;
    if (mAttackCountdown >= 0)
        return;
    WorldVec3 point;
    // If no point is found, the countdown stays negative, so the next update tries again.
    if (PickRandomPoint(point, kAttackRadius)) {
        // The flag is true only for the span of AddTemporaryState, so an OnEnd that runs while the
        // skill state takes over keeps the confused time.
        mAttacking = true;
        AddTemporaryState("UseSkillOnPoint",
                          Data({.skill = controller->ChooseBestSkill(0, false), .point = point}));
        mAttacking = false;
    }
}

// Fails without a character. Otherwise the search is centred on the home position, not on where
// the monster stands, which keeps both wandering and targets tied to home.
bool ControllerMonsterStateConfused::PickRandomPoint(WorldVec3& out, float maxRadius) {
    Monster* monster = GetCharacter();
    if (!monster)
        return false;
    ControllerMonster* controller = GetController();
    return PickRandomPointInVicinity(out, *monster, controller->GetHomePosition(),
                                     2.0f * monster->GetExtents(), maxRadius, kMinStep,
                                     controller->GetMaxYViewDistance());
}

void ControllerMonsterStateConfused::WalkRandomly() {
    if (!GetController()->CanMove())
        return;
    WorldVec3 point;
    if (!PickRandomPoint(point, kWanderRadius))
        return;
    // Monsters that cannot walk are sent with MoveTo instead.
    if (GetCharacter()->CanWalk())
        WalkTo(point, 0);
    else
        MoveTo(point, 0, 0);
}

void ControllerMonsterStateConfused::ShowConfusion(bool on) {
    // Starts or stops the confusion effect through a queued command that carries the monster's
    // object id.
    if (Monster* monster = GetCharacter())
        monster->Enqueue(std::make_unique<StartStopDamageEffectConfigCmd>(
            monster->GetObjectId(), on, CombatAttributeType::Confusion));
}

// Scared

void ControllerMonsterStateScared::OnBegin() {
    // Both timers are reset so that leftovers from an earlier stay in this state do not carry
    // over.
    mRepickCountdown = 0;
    mHideCountdown = 0;
    WorldVec3 point;
    if (PickRunToPoint(point)) {
        Monster* monster = GetCharacter();
        monster->PlayNetSound(monster->GetFleeSound());
        MoveTo(point, 0, 0);
    } else {
        Hide();
    }
}

void ControllerMonsterStateScared::OnUpdate(int ms) {
    if (!GetController()->StillScared()) {
        Go("Return");
        return;
    }
    // While hiding, the repick clock does not run. For example, Hide sets 700 ms; steps of 300
    // leave 400, then 100, then −200. That same update then falls through, and the repick clock,
    // which Hide set to 0, drops to −300 and triggers RunOrHide.
    if (mHideCountdown > 0) {
        mHideCountdown -= ms;
        if (mHideCountdown > 0)
            return;
    }
    mRepickCountdown -= ms;
    if (mRepickCountdown < 0)
        RunOrHide();
}

bool ControllerMonsterStateScared::PickRunToPoint(WorldVec3& out) {
    Monster* monster = GetCharacter();
    if (!monster)
        return false;
    const Character* enemy = FindCharacter(GetCurrentEnemy());
    if (!enemy) {
        gEngine->Log(2, "%s is scared of an invalid enemy.", monster->GetObjectName().c_str());
        return false;
    }
    const float distance = GetController()->GetFleeDistance();
    const WorldVec3 position = monster->GetPathPosition();
    const Vec3 away = enemy->GetPathPosition().VectorTo(position).Unit();
    bool found = false;
    // Up to five tries, stopping at the first that lands on the floor and is reachable. The jitter
    // is applied to x and z only.
    for (int attempt = 0; attempt < kRunToTries && !found; ++attempt) {
        const float u = MonsterRandomFloat(-1.0f, 1.0f);
        const float v = MonsterRandomFloat(-1.0f, 1.0f);
        out = position;
        // Off the ground the try fails: the monster would stay where it is.
        found = out.TranslateToFloor(
                    Vec3(away.x * distance + u, away.y * distance, away.z * distance + v)) &&
                monster->CanMoveTo(out, kMonsterMoveTolerance);
    }
    // The clock is set whether or not a point was found. Hide then overrides it to 0.
    mRepickCountdown = static_cast<int>(MonsterRandomFloat(1000.0f, 2000.0f));
    return found;
}

void ControllerMonsterStateScared::Hide() {
    Idle();
    // Zero lets the first update after hiding ends pick a new point at once.
    mRepickCountdown = 0;
    mHideCountdown = static_cast<int>(MonsterRandomFloat(500.0f, 1000.0f));
}

void ControllerMonsterStateScared::RunOrHide() {
    WorldVec3 point;
    if (PickRunToPoint(point))
        MoveTo(point, 0, 0);
    else
        Hide();
}

}  // namespace GAME

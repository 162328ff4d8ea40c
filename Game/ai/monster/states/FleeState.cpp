/*
 * Runs a monster away from its current enemy. On begin, it counts a flight and picks a destination
 * by the controller's flee target: straight away, past a friendly monster on the fleeing side, or
 * home. It then moves there, with the flee time as a limit. Reaching the path end, the limit
 * running out, or failing to pick a point sends it to Idle. On end, the flee timer is always
 * reset. Only a flight that actually started clears anger or moves the spawn point to where the
 * monster stands, as the controller's settings ask.
 */
#include "Game/ai/monster/states/FleeState.h"

#include <vector>

#include "Engine/sys/Machine.h"
#include "Engine/world/Math.h"
#include "Game/ai/monster/states/MonsterStateHelpers.h"
#include "Game/ai/monster/states/MonsterStateQueries.h"

namespace GAME {

namespace {

// A friend must stand farther than this to be fled towards.
constexpr float kMinAllyDistance = 3.0f;

}  // namespace

void ControllerMonsterStateFlee::OnBegin() {
    ControllerMonster* controller = GetController();
    // The count rises even when no point is found and the monster goes straight to Idle.
    controller->IncrementFleeCount();
    WorldVec3 point;
    if (PickFleePoint(point)) {
        Monster* monster = GetCharacter();
        monster->PlayNetSound(monster->GetFleeSound());
        // Set before the run: one that cannot start ends the flight within MoveTo.
        mFleeCountdown = controller->GetFleeTime();
        mFlightStarted = true;
        MoveTo(point, 0, 0);
        return;
    }
    // Marks the attempt as not started, so OnEnd skips the anger and spawn-point changes.
    mFlightStarted = false;
    Go("Idle");
}

void ControllerMonsterStateFlee::OnEnd() {
    ControllerMonster* controller = GetController();
    controller->ResetFleeTimer();
    if (!mFlightStarted)
        return;
    if (controller->GetClearAngerWhenFleeing())
        controller->ClearAnger();
    if (controller->GetResetOriginAfterFleeing())
        if (Monster* monster = GetCharacter())
            monster->SetSpawnPoint(monster->GetCoords());
}

void ControllerMonsterStateFlee::OnUpdate(int ms) {
    // The difference is taken in 64 bits and saturated back to int, so a large step cannot wrap
    // the countdown round to a positive value.
    mFleeCountdown = SaturatedInt(std::int64_t{mFleeCountdown} - ms);
    if (mFleeCountdown < 0)
        Go("Idle");
}

void ControllerMonsterStateFlee::EndOfPathReached() {
    Go("Idle");
}

bool ControllerMonsterStateFlee::PickFleePoint(WorldVec3& out) {
    Monster* monster = GetCharacter();
    const Character* enemy = FindCharacter(GetCurrentEnemy());
    // With no character or no enemy to flee from, the caller falls back to Idle.
    if (!monster || !enemy)
        return false;
    const Vec3 away = enemy->GetPathPosition().VectorTo(monster->GetPathPosition()).Unit();
    switch (GetController()->GetFleeTarget()) {
        case ControllerMonster::AwayFromEnemy:
            return PickPointAwayFromEnemy(out, away);
        case ControllerMonster::TowardsAllies:
            return PickPointTowardsAllies(out, away);
        case ControllerMonster::TowardsHome:
            // Home is used as it is, with no floor or reachability check.
            out = GetController()->GetHomePosition();
            return true;
        default:
            return false;
    }
}

bool ControllerMonsterStateFlee::PickPointAwayFromEnemy(WorldVec3& out, const Vec3& away) {
    const float distance = GetController()->GetFleeDistance();
    const float u = MonsterRandomFloat(-1.0f, 1.0f);
    const float v = MonsterRandomFloat(-1.0f, 1.0f);
    out = GetCharacter()->GetPathPosition();
    // A single try, jittered by up to one unit on x and z.
    out.TranslateToFloor(Vec3(away.x * distance + u, away.y * distance, away.z * distance + v));
    return true;
}

bool ControllerMonsterStateFlee::PickPointTowardsAllies(WorldVec3& out, const Vec3& away) {
    Monster* monster = GetCharacter();
    ControllerMonster* controller = GetController();
    const WorldVec3 home = controller->GetHomePosition();
    const WorldVec3 position = monster->GetPathPosition();
    // Kept between calls: a flight is no place to allocate.
    thread_local std::vector<Character*> friends;
    friends.clear();
    // Friends are gathered inside the roam distance around home, not around the monster.
    controller->GetFriendsInSphere(friends, home.GetRegion(),
                                   Sphere{home.GetRegionPosition(), controller->GetRoamDistance()});
    // The first qualifying friend in list order wins.
    for (Character* candidate : friends) {
        if (!candidate || !candidate->IsA<Monster>())
            continue;
        const auto* ally = static_cast<const Monster*>(candidate);
        const Vec3 offset = position.VectorTo(ally->GetPathPosition());
        // The ally must lie ahead along away and more than 3 units off. For example, with away =
        // (1,0,0) and an ally 5 units along it, the dot product is 5 > 0 and the length 5 > 3, so
        // the ally is chosen. With extents of 1 + 1 = 2 and beyond rolled at 3, the target offset
        // is (8,0,0), on the far side of the ally.
        if (offset.Dot(away) <= 0.0f || offset.Length() <= kMinAllyDistance)
            continue;
        const float extents = monster->GetExtents() + ally->GetExtents();
        const float beyond = MonsterRandomFloat(extents, 2.0f * extents);
        out = position;
        out.TranslateToFloor(offset + offset.Unit() * beyond);
        return true;
    }
    // With no suitable friend, the monster flees straight away from the enemy.
    return PickPointAwayFromEnemy(out, away);
}

}  // namespace GAME

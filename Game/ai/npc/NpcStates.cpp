/*
 * Runs the town controller's states. Idle and LongIdle count down random times and switch to Chat
 * as soon as a social target appears. Wander walks the ring of wander points and may turn aside to
 * an attractor's slot, which WatchAttraction then holds for a while. The quest states carry out
 * move, walk and animation commands and report completion when they end. Go switches state and
 * passes an ally id, which Chat and WatchAttraction read as their current ally. Every random draw
 * uses the controller's generator.
 */
#include "Game/ai/npc/NpcStates.h"

#include <string>

#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/ai/monster/states/MonsterStateQueries.h"
#include "Game/ai/npc/NpcWanderPoint.h"
#include "Game/core/net/commands/CharacterCommands.h"

namespace GAME {

// Base

void ControllerNpcStateBase::QuestCommandMove(std::uint32_t, const WorldVec3& point) {
    // Reachability is not checked here: QuestMove's OnBegin places the character at an unreachable
    // target itself.
    GetController()->SetMoveTerrainPoint(point);
    Go("QuestMove");
}

void ControllerNpcStateBase::QuestCommandWalk(std::uint32_t, const WorldVec3& point) {
    Npc* npc = GetCharacter();
    // An unreachable walk target is dropped outright: the state does not change, and no completion
    // is reported.
    if (!npc || !npc->CanMoveTo(point, kNpcMoveTolerance))
        return;
    GetController()->SetMoveTerrainPoint(point);
    Go("QuestWalk");
}

void ControllerNpcStateBase::QuestCommandPlayAnimation(AnimationSet_Type type, bool loop) {
    // Stored on the controller, where QuestPlayAnimation's OnBegin reads it.
    GetController()->SetQuestAnimation(type, loop);
    Go("QuestPlayAnimation");
}

std::uint32_t ControllerNpcStateBase::SocialTarget() {
    const Npc* npc = GetCharacter();
    return npc ? npc->GetSocialTarget() : 0;
}

// Idle

void ControllerNpcStateIdle::OnBegin() {
    Idle();
    ControllerNpc2* controller = GetController();
    // The countdown is a value in milliseconds between the record's idle minimum and maximum.
    mWaitCountdown =
        controller->GetRandom().Int(controller->GetIdleTimeMin(), controller->GetIdleTimeMax());
}

void ControllerNpcStateIdle::OnUpdate(int ms) {
    // Checked each frame before the countdown, so a player coming near ends the wait at once.
    if (const std::uint32_t target = SocialTarget()) {
        Go("Chat", target);
        return;
    }
    mWaitCountdown -= ms;
    if (mWaitCountdown > 0)
        return;
    const Npc* npc = GetCharacter();
    // A character that cannot walk goes to LongIdle instead, which returns here after its own
    // draw. Such a character alternates between the two idle states.
    Go(npc && npc->CanWalk() ? AIStateId::Wander : AIStateId::LongIdle);
}

void ControllerNpcStateIdle::DebugRender() {
    GetController()->PushDebugRenderText("Wait Time: " + std::to_string(mWaitCountdown));
}

// LongIdle

void ControllerNpcStateLongIdle::OnBegin() {
    LongIdle();
    ControllerNpc2* controller = GetController();
    mLongIdleCountdown =
        controller->GetRandom().Int(controller->GetIdleTimeMin(), controller->GetIdleTimeMax());
}

void ControllerNpcStateLongIdle::OnUpdate(int ms) {
    if (const std::uint32_t target = SocialTarget()) {
        Go("Chat", target);
        return;
    }
    mLongIdleCountdown -= ms;
    if (mLongIdleCountdown <= 0)
        Go("Idle");
}

// Chat

void ControllerNpcStateChat::OnBegin() {
    Chat(GetCurrentAlly());
}

void ControllerNpcStateChat::OnUpdate(int) {
    // Chat lasts as long as any social target exists; a change of target does not restart it.
    if (SocialTarget() == 0)
        Go("Idle");
}

// Wander

void ControllerNpcStateWander::OnBegin() {
    Npc* npc = GetCharacter();
    ControllerNpc2* controller = GetController();
    const auto& points = controller->GetWanderPoints();
    if (npc && npc->CanWalk() && !points.empty()) {
        const int closest = GetClosestEntityIndex(points, npc->GetPathPosition());
        // If no point resolves (index below 0), the stored index is kept, and the ring search
        // starts from it.
        if (closest >= 0)
            controller->SetCurrentWanderPoint(static_cast<unsigned>(closest));
        if (MoveToCurrentWanderPoint()) {
            mAttraction = 0;
            // The first attraction check comes 10 seconds into the wander.
            mAttractionCountdown = kAttractionCheckMs;
            return;
        }
    }
    Go("Idle");
}

bool ControllerNpcStateWander::MoveToCurrentWanderPoint() {
    ControllerNpc2* controller = GetController();
    Npc* npc = GetCharacter();
    const auto& points = controller->GetWanderPoints();
    if (!npc || points.empty())
        return false;
    const auto count = static_cast<unsigned>(points.size());
    // Example with 4 points and a stored index of 6: the search starts at 2 and tries 2, 3, 0, 1.
    // Ids that do not resolve are skipped. The first point that does resolve decides the result,
    // whether it succeeds or fails.
    const unsigned start = controller->GetCurrentWanderPoint() % count;
    for (unsigned step = 0; step < count; ++step) {
        const unsigned index = (start + step) % count;
        const auto* point =
            dynamic_cast<const NpcWanderPoint*>(FindEntityByUniqueId(points[index]));
        if (!point)
            continue;
        controller->SetCurrentWanderPoint(index);
        const float radius = point->GetRadius();
        // A square around the point, as the designers' records expect, not a disc.
        const float u = controller->GetRandom().Float(-radius, radius);
        const float v = controller->GetRandom().Float(-radius, radius);
        WorldVec3 target = point->GetPosition();
        // A point outside any region gives false without trying the rest of the ring.
        if (!target.region)
            return false;
        target.TranslateToFloor(Vec3(u, 0.0f, v));
        if (!npc->CanMoveTo(target, kNpcMoveTolerance))
            return false;
        // A walk to where the character stands ends at once and asks for the next one: points
        // that all lie there (a radius of 0) would go round within one frame for ever.
        mWalksInPlace = npc->AlreadyThere(target) ? mWalksInPlace + 1 : 0;
        // On the 17th walk in a row to where the character already stands, the counter resets and
        // false is returned, which sends the caller to Idle.
        if (mWalksInPlace > kMaxWalksInPlace) {
            mWalksInPlace = 0;
            return false;
        }
        WalkTo(target, 0);
        return true;
    }
    return false;
}

void ControllerNpcStateWander::MoveToNextWanderPoint() {
    ControllerNpc2* controller = GetController();
    const auto count = static_cast<unsigned>(controller->GetWanderPoints().size());
    if (count == 0) {
        Go("Idle");
        return;
    }
    // Steps one place round the ring, wrapping from the last point to the first.
    controller->SetCurrentWanderPoint((controller->GetCurrentWanderPoint() + 1) % count);
    if (!MoveToCurrentWanderPoint())
        Go("Idle");
}

std::uint32_t ControllerNpcStateWander::FindAttraction() {
    Npc* npc = GetCharacter();
    if (!npc || !npc->CanBeAttracted())
        return 0;
    const WorldVec3 spawn = npc->GetSpawnPoint().GetPosition();
    if (!spawn.region)
        return 0;
    std::vector<Entity*> found;
    // The search is made around the spawn point, not the current position, and takes the first
    // attractor found other than the character itself.
    World::Get().GetEntitiesInSphere(found, spawn.region,
                                     Sphere{spawn.GetRegionPosition(), kAttractionRadius},
                                     EntityListType::Actors);
    for (Entity* entity : found)
        if (const auto* other = dynamic_cast<const Npc*>(entity);
            other && other != npc && other->IsNpcAttractor())
            return other->GetObjectId();
    return 0;
}

void ControllerNpcStateWander::OnUpdate(int ms) {
    // Once an attraction is chosen, no further checks run; the state waits for the walk to end.
    if (mAttraction != 0)
        return;
    mAttractionCountdown -= ms;
    if (mAttractionCountdown >= 0)
        return;
    mAttraction = FindAttraction();
    if (mAttraction != 0) {
        Npc* npc = GetCharacter();
        if (Character* attraction = FindCharacter(mAttraction); npc && attraction) {
            WorldVec3 slot;
            attraction->RequestDefenseSlot(slot, npc->GetObjectId(), false);
            // If the slot is missing or unreachable, mAttraction stays set, so the end of the
            // current walk still leads to WatchAttraction.
            if (slot.region && npc->CanMoveTo(slot, kNpcMoveTolerance))
                WalkTo(slot, mAttraction);
        }
    }
    // The next check comes 1000 to 5000 ms later.
    mAttractionCountdown = GetController()->GetRandom().Int(0, 4000) + 1000;
}

void ControllerNpcStateWander::EndOfPathReached() {
    if (mAttraction != 0)
        Go("WatchAttraction", mAttraction);
    else
        MoveToNextWanderPoint();
}

void ControllerNpcStateWander::DebugRender() {
    GetController()->PushDebugRenderText("Wander point: " +
                                         std::to_string(GetController()->GetCurrentWanderPoint()));
}

// WatchAttraction

void ControllerNpcStateWatchAttraction::OnBegin() {
    const auto* attraction = Singleton<ObjectManager>::Get().GetObject<Npc>(GetCurrentAlly());
    // The ally id passed by Wander must still resolve to an Npc; if it does not, the character
    // idles.
    if (!attraction) {
        Go("Idle");
        return;
    }
    mWatchCountdown = attraction->GetAttractionTime(GetController()->GetRandom().GetGenerator());
    // A time of 0 from the attractor is replaced by a draw of 10 to 20 seconds.
    if (mWatchCountdown == 0)
        mWatchCountdown = GetController()->GetRandom().Int(0, 10000) + 10000;
}

void ControllerNpcStateWatchAttraction::OnEnd() {
    const Npc* npc = GetCharacter();
    // Runs on every exit, LostSlot included, so the slot requested in Wander is always given back.
    if (Character* attraction = FindCharacter(GetCurrentAlly()); npc && attraction)
        attraction->ReleaseDefenseSlot(npc->GetObjectId());
}

void ControllerNpcStateWatchAttraction::OnUpdate(int ms) {
    mWatchCountdown -= ms;
    if (mWatchCountdown < 0)
        Go("Idle");
}

// QuestMove, QuestWalk

void ControllerNpcStateQuestMove::OnBegin() {
    Npc* npc = GetCharacter();
    if (!npc)
        return;
    const WorldVec3 target = GetController()->GetMoveTerrainPoint();
    if (npc->CanMoveTo(target, kNpcMoveTolerance) && Travel(target))
        return;
    // When the target is unreachable or no clip can take the character there, it is placed at the
    // target and idles; the state's end still reports completion.
    npc->SetPathPosition(target);
    Go("Idle");
}

void ControllerNpcStateQuestMove::OnEnd() {
    // Queued on each end of the state, so the quest hears back whether the character arrived, was
    // placed or was interrupted.
    if (Npc* npc = GetCharacter())
        npc->Enqueue(std::make_unique<QuestMoveCompletedConfigCmd>(npc->GetObjectId()));
}

// QuestPlayAnimation

void ControllerNpcStateQuestPlayAnimation::OnBegin() {
    ControllerNpc2* controller = GetController();
    if (!PlayQuestAnimation(controller->GetQuestAnimation(),
                            controller->GetQuestAnimationLooping()))
        Go("Idle");
}

void ControllerNpcStateQuestPlayAnimation::OnEnd() {
    if (Npc* npc = GetCharacter())
        npc->Enqueue(std::make_unique<QuestAnimationCompletedConfigCmd>(npc->GetObjectId()));
}

void ControllerNpcStateQuestPlayAnimation::OnUpdate(int) {
    // A player coming near cuts the animation short; OnEnd still reports completion.
    if (const std::uint32_t target = SocialTarget())
        Go("Chat", target);
}

void ControllerNpcStateQuestPlayAnimation::HandleEvent(const Name& event) {
    // A looping animation never ends the state through its end event; only a social target or a
    // new state does.
    if (IsEndEvent(event) && !GetController()->GetQuestAnimationLooping())
        Go("Idle");
}

}  // namespace GAME

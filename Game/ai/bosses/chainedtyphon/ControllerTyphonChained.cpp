/*
 * Runs the chained Typhon through a quest-driven chain of states. It starts chained and
 * invincible, breaks its chains when a quest asks for an animation, reports that animation's end,
 * waits for a quest move or walk, then walks to the given point and reports arrival. Each state
 * hands control on with Go, and the quest hears of progress only through commands queued on the
 * character.
 */
#include "Game/ai/bosses/chainedtyphon/ControllerTyphonChained.h"

#include <memory>

#include "Game/characters/monster/TyphonChained.h"
#include "Game/core/net/commands/CharacterCommands.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerTyphonChained, ControllerMonster)

void ControllerTyphonChained::InitialUpdate() {
    ControllerAI::InitialUpdate();
}

void ControllerTyphonChained::Update(int ms) {
    ControllerMonster::Update(ms);
}

// Registers only these five states, without calling ControllerMonster::RegisterStates.
void ControllerTyphonChained::RegisterStates() {
    AddState<ControllerTyphonChainedStateStartup>("Startup", this);
    AddState<ControllerTyphonChainedStateChained>("Chained", this);
    AddState<ControllerTyphonChainedStateBreakingTheChains>("BreakingTheChains", this);
    AddState<ControllerTyphonChainedStateWaitToWalk>("WaitToWalk", this);
    AddState<ControllerTyphonChainedStateWalkToPortal>("WalkToPortal", this);
}

// Startup passes straight to Chained, and invincibility is queued once on the way.
void ControllerTyphonChainedStateStartup::OnBegin() {
    Go("Chained");
    if (TyphonChained* self = GetCharacter())
        self->Enqueue(std::make_unique<SetInvincibleConfigCmd>(self->GetObjectId(), true));
}

// Any animation request breaks the chains; its type and flag are ignored.
void ControllerTyphonChainedStateChained::QuestCommandPlayAnimation(AnimationSet_Type, bool) {
    Go("BreakingTheChains");
}

void ControllerTyphonChainedStateBreakingTheChains::OnBegin() {
    PlayAnimation(AnimationSet_Type::Chat, Name(), 1.0f, false, 0);
}

void ControllerTyphonChainedStateBreakingTheChains::HandleEvent(const Name& name) {
    static const Name end = Name::Create("End");
    // Only the animation's End event moves on; the quest is told of the end after the state has
    // changed.
    if (name != end)
        return;
    Go("WaitToWalk");
    if (TyphonChained* self = GetCharacter())
        self->Enqueue(std::make_unique<QuestAnimationCompletedConfigCmd>(self->GetObjectId()));
}

// Move and walk requests are handled alike: both walk to the given point.
void ControllerTyphonChainedStateWaitToWalk::QuestCommandMove(std::uint32_t,
                                                              const WorldVec3& point) {
    Go("WalkToPortal", Data({.point = point}));
}

void ControllerTyphonChainedStateWaitToWalk::QuestCommandWalk(std::uint32_t,
                                                              const WorldVec3& point) {
    Go("WalkToPortal", Data({.point = point}));
}

void ControllerTyphonChainedStateWalkToPortal::OnBegin() {
    WalkTo(GetPointOfInterest(), 0);
    // No path leads to the point: the walk stands unstarted, and the quest waiting on it would
    // wait for good. It ends where it stands, as a run that cannot start does.
    if (Ctl().GetExecutingState() == this && Ctl().WalkStandsUnstarted())
        EndOfPathReached();
}

// Also reached from OnBegin when no path starts, so the quest hears of completion either way.
void ControllerTyphonChainedStateWalkToPortal::EndOfPathReached() {
    if (TyphonChained* self = GetCharacter())
        self->Enqueue(std::make_unique<QuestMoveCompletedConfigCmd>(self->GetObjectId()));
}

}  // namespace GAME

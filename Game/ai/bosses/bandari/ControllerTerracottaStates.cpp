#include "Game/ai/bosses/bandari/ControllerTerracottaStates.h"

namespace GAME {

void ControllerTerracottaStateStartup::OnUpdate(int) {
    ControllerTerracotta& ctl = Ctl();
    const std::uint32_t enemy = ctl.GetMostHatedEnemy();
    if (enemy == 0)
        return;
    const float ahead = ctl.GetForwardDistance(enemy);
    if (ahead < ctl.GetMarchRange())
        ctl.StartAttackMarch();
    else if (ahead < ctl.GetAttackRange())
        ctl.StartReturn();
}

void ControllerTerracottaStateAttackMarch::OnUpdate(int) {
    ControllerTerracotta& ctl = Ctl();
    // Marches on while it hates nobody (a warrior the boss woke before it saw anyone).
    const std::uint32_t enemy = ctl.GetMostHatedEnemy();
    if (enemy != 0 && ctl.GetForwardDistance(enemy) < ctl.GetAttackRange())
        ctl.StartReturn();
}

void ControllerTerracottaStateAttackMarch::StepAhead() {
    const Monster* self = GetCharacter();
    // A walk that cannot start (no walk animation) ends within itself: stepping again from
    // there would queue walk after walk within one frame for ever.
    if (!self || mStepping)
        return;
    // From where its walk got to: a frame that ends a step leaves the body short of there until
    // the next frame, and a step counted from the body could end where the walk already stands.
    WorldVec3 ahead = self->GetPathPosition();
    ahead.Translate(self->GetCoords().coords.zAxis * kStep);
    mStepping = true;
    WalkTo(ahead, 0);
    mStepping = false;
    // No path leads on (a wall, the ground's edge): the step stands unstarted and its end never
    // comes, and the march, deaf to blows, would stand there for good. It ends there instead.
    if (Ctl().GetExecutingState() == this && Ctl().WalkStandsUnstarted())
        Ctl().StartReturn();
}

}  // namespace GAME

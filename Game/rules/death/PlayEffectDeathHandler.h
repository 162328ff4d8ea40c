#pragma once
// Plays the character's death effect at its "Target" attach point and finishes at once.
#include "Game/rules/death/DeathHandler.h"

namespace GAME {

class PlayEffectDeathHandler : public DeathHandler {
public:
    using DeathHandler::DeathHandler;

    void Execute() override;
    // A respawn takes the last death's effect off the body; else one piles up per death.
    void Reset() override;
    std::uint32_t GetEffectId() const { return mEffectId; }

private:
    std::uint32_t mEffectId = 0;
};

}  // namespace GAME

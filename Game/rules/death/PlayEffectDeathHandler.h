#pragma once
// Plays the character's death effect at its "Target" attach point and finishes at once.
#include "Game/rules/death/DeathHandler.h"

namespace GAME {

class PlayEffectDeathHandler : public DeathHandler {
public:
    using DeathHandler::DeathHandler;
    // A removed body takes its effect along: left behind, it would outlive it unseen for good.
    ~PlayEffectDeathHandler() override { RemoveEffect(); }
    PlayEffectDeathHandler(const PlayEffectDeathHandler&) = delete;
    PlayEffectDeathHandler& operator=(const PlayEffectDeathHandler&) = delete;

    void Execute() override;
    // A respawn takes the last death's effect off the body; else one piles up per death.
    void Reset() override;
    std::uint32_t GetEffectId() const { return mEffectId; }

private:
    void RemoveEffect();

    std::uint32_t mEffectId = 0;
};

}  // namespace GAME

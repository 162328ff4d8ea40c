#pragma once
// A controller of a character that fights: kills its character when its life runs out, drops
// its gold, and takes the combat hooks (stun, fear, taunt, traps) that its kinds respond to.
#include <cstdint>

#include "Game/ai/controllers/ControllerCharacter.h"

namespace GAME {

class ControllerCombat : public ControllerCharacter {
    RTTI_DECLARE(ControllerCombat)
public:
    ControllerCombat();
    ~ControllerCombat() override;

    void Update(int ms) override;
    void HandleEvent(const Name& name) override;

    // A player's stub as its controlling machine's controller: the corpse's resources and skills
    // keep running down, so a cooldown ends there and here alike.
    virtual bool NeedsDeathUpdate() { return StandsInForPlayer(); }
    virtual void DeathUpdate(int) {}
    virtual void StunMe(float) {}
    virtual void ScareMe(std::uint32_t, float) {}
    virtual void KillMe();
    virtual void TauntMe(float, std::uint32_t) {}
    // A player's stub takes a stun, hold or trap from its copy of the combat state, which every
    // machine holds alike from the same step: the player's own machine does so then too.
    virtual void BeginStun();
    virtual void EndStun();
    virtual void BeginImmobilize();
    virtual void EndImmobilize();
    virtual void BeginTrap();
    virtual void EndTrap();
    virtual void UnderAttack(std::uint32_t) {}
    virtual void AllyAttacked(std::uint32_t, std::uint32_t) {}
    virtual void CharacterIsDying() {}
    virtual void CharacterIsDead() {}

    void RunGoldGenerator(Character& character);
};

}  // namespace GAME

#pragma once
#include <cstdint>

namespace GAME {

class SkillManager;

// A server's word on a client's on-hit trigger: it answers an attack on the owner that this
// machine resolved lately and that no trigger of the skill answered yet.
class OnHitTriggerGate {
public:
    // The attack reaches the client after the server resolved it: its trigger comes later still.
    static constexpr std::uint64_t kLateMs = 1000;

    // Why a trigger at game time `now` is refused, null when it is taken.
    const char* Take(const SkillManager& manager, std::uint64_t now);

private:
    std::uint64_t mAnswered = 0;  // the owner's attacks resolved when the last trigger came
};

}  // namespace GAME

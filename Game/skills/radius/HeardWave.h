#pragma once
// A wave another machine set off, as this machine heard its start: what that machine then says
// the wave struck counts only while it runs, for foes its front can have reached, each once.
#include <cstdint>
#include <vector>

namespace GAME {

class Character;
struct WorldCoords;

class HeardWave {
public:
    // A report may come this long after the front could have reached its foe.
    static constexpr std::uint64_t kLateMs = 1000;

    // A wave of the radius, its front taking `msPerUnit` per unit, started at game time `now`.
    void Hear(std::uint64_t now, float radius, int msPerUnit);
    // Why a report at game time `now` is refused, null when it is taken.
    const char* Take(const Character& caster, const std::vector<std::uint32_t>& targets,
                     const WorldCoords& origin, std::uint64_t now);

private:
    bool mRunning = false;
    std::uint64_t mAt = 0;
    float mRadius = 0.0f;
    int mMsPerUnit = 0;
    std::vector<std::uint32_t> mStruck;
};

}  // namespace GAME

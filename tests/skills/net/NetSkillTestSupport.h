#pragma once

// A server and clients that hold the same records and the same fighters under the same ids, for
// the skill tests across machines.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/core/players/Team.h"
#include "Game/skills/manager/SkillManager.h"
#include "skills/WeaponSkillTestSupport.h"
#include "support/NetTestGame.h"
#include "support/Records.h"

namespace GAME::test {

constexpr std::uint32_t kHero = (1u << 28) | 0x100;  // host 1's player

// A fighter every machine makes. With a team (or `placed`) it also stands in the world; without
// a record it is the plain fighter and loads no skills.
struct NetFighter {
    std::uint32_t id = 0;
    const char* record = nullptr;
    float x = 10.0f;
    std::optional<Team> team{};
    bool placed = false;
};

class NetSkillTest : public ::testing::Test {
protected:
    static constexpr int kFrameMs = 33;
    using Records = std::span<const std::pair<const char*, const char*>>;
    using Step = std::function<void()>;

    explicit NetSkillTest(int clients) : game(clients) {}
    ~NetSkillTest() override { game.OnEach(ShutdownObjects); }

    // On each machine in turn: `before`, the records, its role, the fighters with `skills` skills
    // of their records, then `after`.
    void Stage(Records records, const std::vector<NetFighter>& fighters, unsigned skills,
               const Step& before = {}, const Step& after = {}) {
        for (TestMachine* tm : game.Machines()) {
            MachineScope scope(tm->machine());
            if (before)
                before();
            AddRecordTexts(records);
            InitializeObjects();
            game.TakeRole(*tm);
            for (const NetFighter& f : fighters) {
                Character* c = f.record ? MakeFighter(f.id, f.x, f.record) : MakeFighter(f.id, f.x);
                EXPECT_NE(c, nullptr) << f.id;
                if (!c)
                    continue;
                if (f.team)
                    c->SetTeam(*f.team);
                if (f.record)
                    c->GetSkillManager().LoadSkills(f.record, skills);
                if (f.team || f.placed)
                    World::Get().AddEntity(c, c->GetCoords(), true);
            }
            if (after)
                after();
        }
    }
    // The server decides these fighters' skills.
    void Control(std::initializer_list<std::uint32_t> ids) {
        ON_MACHINE(game.Server()) {
            for (std::uint32_t id : ids)
                Find(id)->GetSkillManager().SetAsControllingManager();
        }
    }
    // Each frame every machine updates the fighters of `updated`, in that order.
    void Frames(int count) {
        game.RunFrames(count, kFrameMs, [this](TestMachine&, int) {
            for (std::uint32_t id : updated) {
                Find(id)->UpdateSelf(kFrameMs);
                Find(id)->PreAnimationUpdate(kFrameMs);
            }
        });
    }
    template <class T = Skill>
    static T* SkillOf(std::uint32_t id, const char* record) {
        return Singleton<ObjectManager>::Get().GetObject<T>(
            Find(id)->GetSkillManager().FindSkillId(record));
    }
    // A fighter's life on each machine.
    std::vector<float> Lives(std::uint32_t id) {
        return game.OnEach([id] { return Find(id)->GetCurrentLife(); });
    }
    static Team Monsters() { return TeamManager::DefaultMonsterTeam(); }
    static Team Humans() { return TeamManager::BuildTeam(Team::Human, 5); }

    NetTestGame game;
    std::vector<std::uint32_t> updated;
};

}  // namespace GAME::test

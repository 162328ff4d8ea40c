// A held click on a hostile character walks the player to it and strikes with the default attack
// until it dies, decided on the server and replayed on a client: both end with the same
// positions and vitals.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Engine/net/NetworkConnectionManager.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "ai/player/PlayerControllerTestSupport.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

constexpr std::uint32_t kFightHero = 0x5000;
constexpr std::uint32_t kFoe = 0x5001;

struct Snapshot {
    Vec3 hero;
    Vec3 foe;
    float heroLife = 0.0f;
    float heroMana = 0.0f;
    float foeLife = 0.0f;
    Character_LifeState foeState{};
    bool operator==(const Snapshot&) const = default;
};

// A hero and its scene on the server (machine 0) and on a client; every machine's objects go at
// the end.
class PlayerFight : public ::testing::Test {
protected:
    ~PlayerFight() override { game.OnEach(ShutdownObjects); }
    // Starts the hero on both machines, owned by the one `serverOwns` names.
    void StartOnServerAndClient(std::uint32_t hero, bool serverOwns) {
        for (int i = 0; i < 2; ++i)
            ON_MACHINE(*game.Machines()[i]) {
                ASSERT_TRUE(scenes[i].Start(hero, (i == 0) == serverOwns));
                game.TakeRole(*game.Machines()[i]);
            }
    }

    PlayerControllerRoot root;
    NetTestGame game{1, root.Root()};
    PlayerScene scenes[2];
};

TEST_F(PlayerFight, AHeldClickWalksToAFoeAndStrikesItDeadAlikeOnServerAndClient) {
    ASSERT_NO_FATAL_FAILURE(StartOnServerAndClient(kFightHero, true));
    for (int i = 0; i < 2; ++i)
        ON_MACHINE(*game.Machines()[i]) {
            // The copy on the client dies when the server says so.
            scenes[i].PlaceFoe(24, 24, kFoe, i == 0);
        }
    PlayerScene& server = scenes[0];
    Character* foe = server.characters.front();

    int frames = 0;
    bool dead = false;
    game.RunFrames(600, PlayerScene::kFrameMs, [&](TestMachine&, int index) {
        PlayerScene& scene = scenes[index];
        if (index == 0 && foe->IsAlive()) {
            // The button goes down on the foe and stays down.
            scene.controller->SetCombatEnemy(kFoe);
            std::uint32_t target = kFoe;
            scene.controller->HandleActionFromMouse(true, false, false, frames > 0,
                                                    foe->GetPathPosition(), target);
            ++frames;
            // The client hears of the click before its own frame runs: no position correction
            // exists to undo a frame of lag.
            game.Pump();
        }
        dead = dead || !foe->IsAlive();
        scene.UpdateAll(true);
    });
    EXPECT_TRUE(dead);
    EXPECT_LT(frames, 600);

    const std::vector<Snapshot> ends = game.OnEach([] {
        ObjectManager& objects = Singleton<ObjectManager>::Get();
        const auto* hero = objects.GetObject<Character>(kFightHero);
        const auto* foe = objects.GetObject<Character>(kFoe);
        return Snapshot{hero->GetPathPosition().local, foe->GetPathPosition().local,
                        hero->GetCurrentLife(),        hero->GetCurrentMana(),
                        foe->GetCurrentLife(),         foe->GetLifeState()};
    });
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_LE(ends[0].foeLife, 0.0f);
    EXPECT_NE(ends[0].foeState, Character_LifeState::Alive);
    // The hero stands by the foe it struck.
    EXPECT_LT(Flat(WorldVec3(nullptr, ends[0].hero), WorldVec3(nullptr, ends[0].foe)), 3.0f);
}

TEST_F(PlayerFight, AClientsPlayerWhoseLifeRunsOutDiesWhenTheServerSaysSo) {
    // Its client does not decide the death (the server would refuse it); the server does, and
    // both machines then count the same death.
    ASSERT_NO_FATAL_FAILURE(StartOnServerAndClient(kFightHero, false));
    for (int i = 0; i < 2; ++i)
        ON_MACHINE(*game.Machines()[i]) {
            // A strike lands alike on every machine.
            scenes[i].hero->SubtractLife(scenes[i].hero->GetLifeLimit() + 1.0f,
                                         PlayStatsDamageType{});
        }
    ON_MACHINE(game.Client(0)) {
        scenes[1].UpdateAll(true);
        EXPECT_TRUE(scenes[1].hero->IsAlive()) << "the client decided its own death";
    }
    game.RunFrames(5, PlayerScene::kFrameMs,
                   [&](TestMachine&, int index) { scenes[index].UpdateAll(true); });
    const auto ends = game.OnEach([] {
        auto* hero = Singleton<ObjectManager>::Get().GetObject<Character>(kFightHero);
        return std::pair(hero->GetLifeState(), hero->GetPlayStats().GetDeaths());
    });
    EXPECT_NE(ends[0].first, Character_LifeState::Alive);
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(ends[0].second, 1u);
    EXPECT_EQ(game.Server().CountLog("the server decides this action"), 0);
}

TEST_F(PlayerFight, AStunOnAClientsWalkingPlayerStopsItOnEveryMachine) {
    // The stun lands alike everywhere, and the server's copy of the player stops walking with it
    // at the step its own machine does.
    constexpr std::uint32_t kClientHero = (1u << kPlayerHostShift) | kFightHero;
    ASSERT_NO_FATAL_FAILURE(StartOnServerAndClient(kClientHero, false));
    ON_MACHINE(game.Client(0)) {
        std::uint32_t target = 0;
        scenes[1].controller->HandleActionFromMouse(true, false, false, false, Ground(40, 20),
                                                    target);
    }
    game.Pump();
    // The host's frame: its three steps, the machines meeting after each; the stun lands with
    // the strike that brings it, at a meeting point.
    std::pair<Vec3, CharacterActionType> stunned[2];
    for (int frame = 0; frame < 40; ++frame) {
        const auto step = [&](const std::function<void(PlayerScene&)>& run) {
            for (int i = 0; i < 2; ++i)
                OnMachine(*game.Machines()[i], [&] { run(scenes[i]); });
            game.Pump();
        };
        step([](PlayerScene&) { gEngine->AdvanceFrame(PlayerScene::kFrameMs); });
        step([&](PlayerScene& scene) {
            if (frame == 4) {
                scene.hero->AddFixedDurationDamage(CombatAttributeType::Stun, 1.0f, 1.0f);
                scene.hero->GetDurationDamageManager().EndAttack();
            }
            for (Character* character : scene.All())
                character->UpdateSelf(PlayerScene::kFrameMs);
        });
        step([&](PlayerScene& scene) {
            for (Character* character : scene.All())
                character->PreAnimationUpdate(PlayerScene::kFrameMs);
            gGameEngine->Update(PlayerScene::kFrameMs);
            if (frame == 10)
                stunned[&scene - scenes] = {scene.hero->GetPathPosition().local,
                                            scene.hero->GetActionHandler().GetActionType()};
        });
    }
    EXPECT_EQ(stunned[0].second, CharacterActionType_TakeStun);
    EXPECT_EQ(stunned[1], stunned[0]);
    const auto ends = game.OnEach([] {
        return Singleton<ObjectManager>::Get()
            .GetObject<Character>(kClientHero)
            ->GetPathPosition()
            .local;
    });
    EXPECT_EQ(ends[1], ends[0]);
    EXPECT_EQ(game.Server().CountLog("refused"), 0);
}

}  // namespace
}  // namespace GAME::test

// A hostile client's skill, item and character-state commands: about another player they are
// neither run nor relayed; about its own player they cannot reach another player's objects.
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Game/ai/controllers/ControllerCombat.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/core/net/commands/ItemCommands.h"
#include "Game/core/net/packets/FixedItemPackets.h"
#include "Game/items/Item.h"
#include "Game/items/ItemEquipment.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/skills/manager/SkillCommands.h"
#include "players/PlayersTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/NetTestGame.h"
#include "trust/TrustTestSupport.h"

namespace GAME::test {
namespace {

constexpr std::uint32_t kHonestPet = 0x600;
constexpr std::uint32_t kPetMind = 0x601;

class CharacterCommandTrust : public ::testing::Test {
protected:
    // Two clients besides the server, so each OnEach result holds three entries: the server, then
    // client 0 (the hostile sender), then client 1 (the honest one). The potion test's usedUp
    // vector shows this order.
    CharacterCommandTrust() : game(2) {
        // StartEach runs this set-up on every machine, so each one holds both players, the honest
        // pet and its controller under the same ids. A command naming an id therefore names the
        // same object everywhere.
        game.StartEach([&] {
            MakePlayer(kHostile, L"Hostile", 3);
            MakePlayer(kHonest, L"Honest", 3);
            auto& objects = Singleton<ObjectManager>::Get();
            auto* pet = objects.CreateObject<Character>(kHonestPet);
            // The pet's master decides whose pet it is. Tests below move it to the hostile player
            // on the server alone, to see that the server goes by its own copy.
            test::SetMasterId(*pet, kHonest);
            // A pet with a controller lets a wrongly accepted release show up as a
            // ControllerCombat::KillMe log.
            objects.CreateObject<ControllerCombat>(kPetMind)->AttachParent(kHonestPet);
            pet->SetControllerId(kPetMind);
        });
    }
    ~CharacterCommandTrust() override { game.OnEach(ShutdownObjects); }
    // The command as the hostile client's machine sends it, without running it there.
    void SendFromHostile(ActorConfigCommand&& command) { game.SendFromClient(command); }
    // Yields one bool per machine, in the order given above. A missing object gives false instead
    // of a null dereference, so a predicate that always returns true turns this into an existence
    // check.
    std::vector<bool> OnEachMachine(std::uint32_t id, bool (*test)(const Character&)) {
        return game.OnEach([&] {
            const auto* c = Singleton<ObjectManager>::Get().GetObject<Character>(id);
            return c != nullptr && test(*c);
        });
    }

    NetTestGame game;
};

// Each of the eight commands names the honest player or its pet, so the server logs one refusal
// apiece. SendFromHostile does not run them on the sender, so no machine changes.
TEST_F(CharacterCommandTrust, CommandsAboutAnotherPlayerOrItsPetAreNeitherRunNorRelayed) {
    SendFromHostile(SetInvincibleConfigCmd(kHonest, true));
    SendFromHostile(ShowCharacterConfigCmd(kHonest, false));
    SendFromHostile(SetTeamConfigCmd(kHonest, TeamManager::DefaultMonsterTeam()));
    SendFromHostile(RequestAllyMoveConfigCmd(kHonestPet, kHostile, WorldVec3()));
    SendFromHostile(RequestAllyAttackConfigCmd(kHonestPet, kHostile, kHonest));
    SendFromHostile(SkillStateUpdateConfigCmd(kHonest, 0, SkillState{9, true}));
    SendFromHostile(
        SkillTargetResultConfigCmd(kHonest, 0, {kHostile}, WorldCoords(), 1, 0, false, 1));
    SendFromHostile(ReleasePetConfigCmd(kHonest, kHonestPet));
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 8);
    // Zero shows the release never reached the pet's controller.
    EXPECT_EQ(game.Server().CountLog("ControllerCombat::KillMe"), 0);
    // True on a machine if any one of the three effects took hold: invincible, hidden, or moved to
    // the monster team.
    const auto invincible = OnEachMachine(kHonest, [](const Character& c) {
        return c.IsInvincible() || !c.IsVisible() || c.GetTeam().GetTeamMajor() == Team::Monster;
    });
    EXPECT_EQ(invincible, (std::vector<bool>{false, false, false}));

    // About its own player a visibility command runs everywhere.
    ON_MACHINE(game.Client(0)) {
        // Enqueued on the sender's own character, unlike SendFromHostile. It runs there and
        // reaches the server and the honest client only after Pump.
        Singleton<ObjectManager>::Get().GetObject<Character>(kHostile)->Enqueue(
            std::make_unique<ShowCharacterConfigCmd>(kHostile, false));
    }
    game.Pump();
    const auto own = OnEachMachine(kHostile, [](const Character& c) { return !c.IsVisible(); });
    EXPECT_EQ(own, (std::vector<bool>{true, true, true}));
}

TEST_F(CharacterCommandTrust, InvincibilityTeamsAndAngerAreTheServersEvenForItsOwnPlayer) {
    // Each of these names the sender's own player, yet all three are refused. The second test file
    // lists these kinds among the server's own decisions.
    SendFromHostile(SetInvincibleConfigCmd(kHostile, true));
    SendFromHostile(SetTeamConfigCmd(kHostile, TeamManager::DefaultMonsterTeam()));
    SendFromHostile(SetCausesAngerConfigCmd(kHostile, false));
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 3);
    // Only the hostile machine, which ran them itself, believes them.
    const auto changed = OnEachMachine(kHostile, [](const Character& c) {
        // True if any one of the three changes was made on that machine.
        return c.IsInvincible() || c.GetTeam().GetTeamMajor() == Team::Monster || !c.CausesAnger();
    });
    EXPECT_EQ(changed, (std::vector<bool>{false, false, false}));
}

TEST_F(CharacterCommandTrust, ItsOwnPetIsSentOnlyToAFinitePoint) {
    constexpr std::uint32_t kOwnPet = 0x610;
    // The pet is made on every machine with the hostile player as master, so the ownership check
    // passes and only the position is judged.
    game.OnEach([&] {
        auto* pet = Singleton<ObjectManager>::Get().CreateObject<Character>(kOwnPet);
        test::SetMasterId(*pet, kHostile);
    });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN x coordinate is logged as not finite and the command is refused.
    SendFromHostile(
        RequestAllyMoveConfigCmd(kOwnPet, kHostile, WorldVec3(nullptr, Vec3(nan, 0, 0))));
    EXPECT_EQ(game.Server().CountLog("position not finite"), 1);
    SendFromHostile(RequestAllyMoveConfigCmd(kOwnPet, kHostile, WorldVec3(nullptr, Vec3(1, 0, 1))));
    // The count stays at one, from the NaN command, so the finite point for the sender's own pet
    // is accepted.
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 1);
}

TEST_F(CharacterCommandTrust, BaseLifeAndManaRiseOnlyBySpendingAnAttributePoint) {
    // Calls the bio's Update with 0 before reading, so the total Life reflects any change to the
    // base.
    const auto lives = [&] {
        return game.OnEach([] {
            Character& c = *Singleton<ObjectManager>::Get().GetObject<Character>(kHostile);
            c.GetCharacterBio().Update(c, 0);
            return c.GetTotalCharAttribute(CharAttributeType::Life);
        });
    };
    const std::vector<float> before = lives();
    // A command that names an amount is refused whether the amount is huge or negative. That gives
    // the two "names no amount" logs.
    SendFromHostile(IncrementBaseLifeConfigCmd(kHostile, 1000000));
    SendFromHostile(IncrementBaseManaConfigCmd(kHostile, -50));
    // With no amount the command asks to spend a point, and the player has none yet. That gives
    // the one "no attribute point left" log.
    SendFromHostile(IncrementBaseLifeConfigCmd(kHostile));  // no point to spend
    EXPECT_EQ(lives(), before);
    EXPECT_EQ(game.Server().CountLog("no attribute point left"), 1);
    EXPECT_EQ(game.Server().CountLog("it names no amount"), 2);

    // One point on every machine, so the server's copy, which decides, has a point to spend.
    game.OnEach([&] {
        Singleton<ObjectManager>::Get()
            .GetObject<Character>(kHostile)
            ->GetExperienceLevelControl()
            .AddModifierPoints(1);
    });
    SendFromHostile(IncrementBaseLifeConfigCmd(kHostile));
    const std::vector<float> after = lives();
    EXPECT_GT(after[0], before[0]);
    // All three machines agree, the sender included, because it takes the server's result instead
    // of running its own.
    EXPECT_EQ(after, std::vector<float>(3, after[0]));  // the sender too, as the server says
    EXPECT_EQ(
        OnEachMachine(kHostile, [](const Character& c) { return c.GetModifierPoints() == 0; }),
        (std::vector<bool>{true, true, true}));
}

TEST_F(CharacterCommandTrust, AttributePointsAreSpentOnlyByTheirPlayerAndWhereTheMachinesMeet) {
    constexpr std::uint32_t kHostileMind = 0x602;
    // The players here have no record: only life and mana are in their base store.
    const auto baseLife = [&](std::uint32_t id) {
        // Reads the base value rather than the total, so only a spent point can move it.
        return game.OnEach([id] {
            Character& c = *Singleton<ObjectManager>::Get().GetObject<Character>(id);
            c.GetCharacterBio().Update(c, 0);
            return c.GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Life);
        });
    };
    const auto points = [&](std::uint32_t id) {
        return game.OnEach([id] {
            return Singleton<ObjectManager>::Get().GetObject<Character>(id)->GetModifierPoints();
        });
    };
    const auto givePoint = [&](std::uint32_t id) {
        game.OnEach([&] {
            Singleton<ObjectManager>::Get()
                .GetObject<Character>(id)
                ->GetExperienceLevelControl()
                .AddModifierPoints(1);
        });
    };
    const std::vector<float> before = baseLife(kHostile);

    // Without a point nothing rises; another player's point, or a pet's, is not the sender's.
    SendFromHostile(IncrementBaseStrengthConfigCmd(kHostile));
    // Dexterity and intelligence are refused for lack of a point, like strength, even though these
    // players keep only life and mana in their base store.
    SendFromHostile(IncrementBaseDexterityConfigCmd(kHostile));
    SendFromHostile(IncrementBaseIntelligenceConfigCmd(kHostile));
    EXPECT_EQ(game.Server().CountLog("no attribute point left"), 3);
    givePoint(kHonest);
    givePoint(kHonestPet);
    // On the server alone the honest pet now counts as the hostile player's. Its spend is still
    // refused: a pet's point is not the sender's to spend.
    ON_MACHINE(game.Server()) {
        test::SetMasterId(*Singleton<ObjectManager>::Get().GetObject<Character>(kHonestPet),
                          kHostile);
    }
    SendFromHostile(IncrementBaseStrengthConfigCmd(kHonest));
    SendFromHostile(IncrementBaseStrengthConfigCmd(kHonestPet));
    // Only the command naming the honest player gives this log. Together with the three earlier
    // refusals, the pet's refusal makes five.
    EXPECT_EQ(game.Server().CountLog("not the sender's own player"), 1);
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 5);
    EXPECT_EQ(baseLife(kHostile), before);
    // The refused spends left the points given above untouched on every machine.
    EXPECT_EQ(points(kHonest), (std::vector<std::uint32_t>{1, 1, 1}));
    EXPECT_EQ(points(kHonestPet), (std::vector<std::uint32_t>{1, 1, 1}));

    // The honest spend through the player's controller runs on its own machine only as the
    // server passes it on, where the machines meet.
    givePoint(kHostile);
    ON_MACHINE(game.Client(0)) {
        auto& objects = Singleton<ObjectManager>::Get();
        // The controller exists only on the hostile client, the machine that clicks.
        objects.CreateObject<ControllerCombat>(kHostileMind)->AttachParent(kHostile);
        objects.GetObject<Character>(kHostile)->SetControllerId(kHostileMind);
        auto* mind = objects.GetObject<ControllerCombat>(kHostileMind);
        mind->IncrementCharacterLife();
        mind->IncrementCharacterLife();  // a second click on the same point pays nothing
        EXPECT_EQ(objects.GetObject<Character>(kHostile)->GetModifierPoints(), 1u);
    }
    // Pump carries the spend to the server, which runs it and passes it on, the sender included.
    game.Pump();
    const std::vector<float> after = baseLife(kHostile);
    EXPECT_GT(after[0], before[0]);
    EXPECT_EQ(after, std::vector<float>(3, after[0]));
    // Both clicks together cost the single point: one became zero, never less. The refusal count
    // still at five shows the server accepted this route.
    EXPECT_EQ(points(kHostile), (std::vector<std::uint32_t>{0, 0, 0}));
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 5);
}

TEST_F(CharacterCommandTrust, FixedItemCommandsActOnlyOnFixedItems) {
    // Each command names a player or a pet where a fixed item is expected, so all three are
    // refused.
    SendFromHostile(FixedItemStateChangeConfigCmd(kHonest, 1, kHostile, false));
    SendFromHostile(FixedItemTargetConfigCmd(kHostile, kHonest, {}));
    SendFromHostile(StrategicMovementTargetConfigCmd(kHonestPet, {kHostile}));
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 3);
}

TEST_F(CharacterCommandTrust, ItsOwnPlayerCannotRemoveOrReleaseWhatIsNotItsOwn) {
    // Removing "an item" that is in truth the other player: nothing is destroyed anywhere.
    SendFromHostile(RemoveInventoryItemConfigCmd(kHostile, kHonest));
    SendFromHostile(RemoveInventoryItemConfigCmd(kHostile, kHonestPet));
    EXPECT_EQ(OnEachMachine(kHonest, [](const Character&) { return true; }),
              (std::vector<bool>{true, true, true}));
    EXPECT_EQ(OnEachMachine(kHonestPet, [](const Character&) { return true; }),
              (std::vector<bool>{true, true, true}));

    // Releasing another player's pet does not reach its controller; its own pet does.
    const auto alive = [](const Character& pet) { return pet.IsAlive(); };
    // The pet's master is the honest player on every machine, so the pet stays alive everywhere.
    SendFromHostile(ReleasePetConfigCmd(kHostile, kHonestPet));
    EXPECT_EQ(OnEachMachine(kHonestPet, alive), (std::vector<bool>{true, true, true}));
    ON_MACHINE(game.Server()) {
        test::SetMasterId(*Singleton<ObjectManager>::Get().GetObject<Character>(kHonestPet),
                          kHostile);
    }
    // The server now counts the pet as the sender's own, so the release reaches it and the pet
    // dies there.
    SendFromHostile(ReleasePetConfigCmd(kHostile, kHonestPet));
    ON_MACHINE(game.Server()) {
        EXPECT_FALSE(Singleton<ObjectManager>::Get().GetObject<Character>(kHonestPet)->IsAlive());
    }
}

// Alone a player below a relic's level cannot take it up to combine or place it.
TEST_F(CharacterCommandTrust, ARelicGoesIntoAnItemOnlyAtTheLevelItAsks) {
    // These reuse ids from other tests, which is harmless: each test builds its own fixture and
    // ShutdownObjects clears the objects afterwards.
    constexpr std::uint32_t kRelic = 0x610, kSword = 0x611;
    game.OnEach([&] {
        auto& records = Singleton<RecordDatabase>::Get();
        // The levelRequirement of 60 is what the character's level is checked against.
        records.AddRecordText("Records/Test/TrustRelic.dbr",
                              R"({"Class": "ItemRelic", "completedRelicLevel": 5, "sword": true,)"
                              R"( "levelRequirement": 60})");
        records.AddRecordText("Records/Test/TrustSword.dbr", R"({"Class": "WeaponMelee_Sword"})");
        auto* hostile = Singleton<ObjectManager>::Get().GetObject<Character>(kHostile);
        for (auto [id, name] : {std::pair{kRelic, "Records/Test/TrustRelic.dbr"},
                                std::pair{kSword, "Records/Test/TrustSword.dbr"}}) {
            ItemReplicaInfo record;
            record.objectId = id;
            record.baseName = name;
            // ASSERT_NE only leaves this lambda, on the machine where it fails, not the whole
            // test.
            ASSERT_NE(Item::CreateItem(record), nullptr);
            hostile->GetInventory().AddItemToInventory(id, false);
        }
    });
    const auto holdsRelic = [&] {
        return game.OnEach([&] {
            return Singleton<ObjectManager>::Get().GetObject<ItemEquipment>(kSword)->HasRelic();
        });
    };
    // The hostile player starts below 60, so the relic is refused and no machine's sword holds it.
    SendFromHostile(UseRelicConfigCmd(kHostile, kRelic, kSword));
    EXPECT_EQ(holdsRelic(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(game.Server().CountLog("the character's level is below the relic's"), 1);
    game.OnEach([] {
        // Raised to exactly the relic's 60 on every machine, so the same command now passes.
        test::SetCharLevel(*Singleton<ObjectManager>::Get().GetObject<Character>(kHostile), 60);
    });
    SendFromHostile(UseRelicConfigCmd(kHostile, kRelic, kSword));
    const std::vector<bool> placed = holdsRelic();  // the sender runs its own as it sends
    EXPECT_TRUE(placed[0] && placed[2]);
}

TEST_F(CharacterCommandTrust, APotionDrunkWhileItsTypeCoolsDownIsRefused) {
    constexpr const char* kDraught = "Records/Test/CoolingDraught.dbr";
    constexpr std::uint32_t kFirst = 0x610, kSecond = 0x611, kMana = 0x612;
    const auto carried = [](std::uint32_t id) {
        return Singleton<ObjectManager>::Get().GetObject<Item>(id) != nullptr;
    };
    game.OnEach([&] {
        Singleton<RecordDatabase>::Get().AddRecordText(
            kDraught, R"({"Class": "OneShot_PotionHealth", "useDelayTime": 2.5})");
        Singleton<RecordDatabase>::Get().AddRecordText("Records/Test/CoolingMana.dbr",
                                                       R"({"Class": "OneShot_PotionMana"})");
        for (std::uint32_t id : {kFirst, kSecond, kMana}) {
            ItemReplicaInfo record;
            record.objectId = id;
            record.baseName = id == kMana ? "Records/Test/CoolingMana.dbr" : kDraught;
            ASSERT_NE(Item::CreateItem(record), nullptr);
            Singleton<ObjectManager>::Get()
                .GetObject<Player>(kHostile)
                ->GetInventory()
                .AddItemToInventory(id, false);
        }
    });
    // Used up on the server and the honest client; the sender sent them without running them.
    const std::vector<bool> usedUp{false, true, false};
    // Three uses in one go: the first draught sets its type cooling down, the second is refused
    // for that, and the mana potion is used.
    for (std::uint32_t id : {kFirst, kSecond, kMana})
        SendFromHostile(UseItemConfigCmd(kHostile, id, true));
    // The mana type has a cooldown of its own.
    EXPECT_EQ(game.OnEach([&] { return carried(kFirst) || carried(kMana); }), usedUp);
    // The refused second draught stays on all three machines, the server included.
    EXPECT_EQ(game.OnEach([&] { return carried(kSecond); }), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(game.Server().CountLog("its type of potion is cooling down"), 1);
    // Within a second of the cooldown's end the link's jitter may have brought it early.
    game.OnEach([] { gEngine->AdvanceGameTime(1500); });
    SendFromHostile(UseItemConfigCmd(kHostile, kSecond, true));
    // Now the second draught matches usedUp: consumed on the server and the honest client, still
    // carried by the sender.
    EXPECT_EQ(game.OnEach([&] { return carried(kSecond); }), usedUp);
}

}  // namespace
}  // namespace GAME::test

// What each action does to its character, with the character's own operations as they stand:
// no animation set is chosen here, so every animation fails to start.
#include <gtest/gtest.h>

#include "Engine/Engine.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/text/Name.h"
#include "Game/characters/actions/CharacterActions.h"
#include "Game/core/net/packets/CharacterActionPackets.h"
#include "Game/items/Item.h"
#include "Game/skills/Skill.h"
#include "Game/skills/manager/SkillManager.h"
#include "characters/CharacterActionTestSupport.h"
#include "support/GameRootTest.h"

namespace GAME::test {
namespace {

using LS = Character_LifeState;
using AS = Character_ActionState;

// Fixture with two living characters. The move and pickup tests show hero standing at (10, 0, 10).
// The chat test shows that facing other turns hero's forward axis to x = 1.
class CharacterActions : public GameRootTest {
protected:
    void SetUp() override {
        GameRootTest::SetUp();
        hero = MakeLivingCharacter(0x100, 10, 10);
        other = MakeLivingCharacter(0x200, 20, 10);
    }

    // Run builds the action with hero's object id as its first constructor argument, followed by
    // the given arguments, and hands ownership to hero's action handler, which executes it. It
    // returns a reference so the test can read the action's state afterwards. Each test reads that
    // reference before its next Run.
    template <class Action, class... Args>
    Action& Run(Args&&... args) {
        auto action = std::make_unique<Action>(hero->GetObjectId(), std::forward<Args>(args)...);
        Action& ref = *action;
        hero->GetActionHandler().Execute(std::move(action));
        return ref;
    }

    // Set in SetUp by MakeLivingCharacter; the fixture never deletes them.
    Character* hero = nullptr;
    Character* other = nullptr;
};

// Each action class reports its type tag, its text, whether it has a network form and its blend
// time. The bare base class reports the unset text, no network support and a null packet. The
// expected texts are compared character for character with what the table returns.
TEST_F(CharacterActions, KindsAndTextsComeFromTheTable) {
    EXPECT_EQ(ImmobilizeAction(1).ToString(), "ImobilizeAction");
    EXPECT_EQ(ImmobilizeAction(1).GetType(), CharacterActionType_Immobilize);
    EXPECT_EQ(EngageNpcAction(1, 0, false, false).GetType(), CharacterActionType_EngageNpc);
    EXPECT_EQ(CharacterActionBase(1).ToString(), "(unset value)");
    EXPECT_FALSE(CharacterActionBase(1).SupportsNetwork());
    EXPECT_EQ(CharacterActionBase(1).GetNetPacket(), nullptr);
    EXPECT_TRUE(IdleAction(1).SupportsNetwork());
    EXPECT_EQ(AttackAction(1, 0, WorldVec3(), 0, 0).GetBlendTime(), 100.0f);
    EXPECT_EQ(WalkAction(1, WorldVec3(), WorldVec3(), 0).GetBlendTime(), 250.0f);
}

// Every action kind that takes a character id is built for an id that names no character. Each is
// executed directly, without an action handler, and must come out finished. The streamed ToString
// names the action whose check fails.
TEST_F(CharacterActions, EveryActionOfAMissingCharacterFinishes) {
    std::vector<std::unique_ptr<CharacterActionBase>> actions;
    const std::uint32_t gone = 0x999;
    actions.push_back(std::make_unique<IdleAction>(gone));
    actions.push_back(std::make_unique<LongIdleAction>(gone));
    actions.push_back(std::make_unique<MoveToAction>(gone, WorldVec3(), WorldVec3(), 0, 0, 1.0f));
    actions.push_back(std::make_unique<WalkAction>(gone, WorldVec3(), WorldVec3(), 0));
    actions.push_back(std::make_unique<PickUpAction>(gone, 0));
    actions.push_back(std::make_unique<UseAction>(gone, 0));
    actions.push_back(std::make_unique<AttackAction>(gone, 0, WorldVec3(), 0, 0));
    actions.push_back(std::make_unique<TakeStunAction>(gone));
    actions.push_back(std::make_unique<ImmobilizeAction>(gone));
    actions.push_back(std::make_unique<TakeTrapAction>(gone));
    actions.push_back(std::make_unique<ChatAction>(gone, 0));
    actions.push_back(std::make_unique<EngageNpcAction>(gone, 0, true, true));
    actions.push_back(std::make_unique<SpawnAction>(gone));
    actions.push_back(std::make_unique<RespawnAction>(gone, WorldCoords()));
    for (auto& action : actions) {
        action->Execute();
        EXPECT_FALSE(action->IsActive()) << action->ToString();
    }
}

// Idle ignores the "End" animation callback and stays active, so only a replacing action ends it.
// The same action on a dead character finishes as soon as it runs.
TEST_F(CharacterActions, IdleSetsTheIdleStateAndNeverEndsByItself) {
    auto& idle = Run<IdleAction>();
    EXPECT_EQ(hero->GetActionState(), AS::Idle);
    idle.AnimationCallback(Name::Create("End"));
    EXPECT_TRUE(idle.IsActive());
    // A dead character does not stand idle.
    hero->SetLifeState(LS::Dead);
    EXPECT_FALSE(Run<IdleAction>().IsActive());
}

// Without an animation set, the long idle still sets the Fidget state and then jumps straight to
// its Done phase.
TEST_F(CharacterActions, ALongIdleWithoutItsAnimationsFinishesAtOnce) {
    auto& idle = Run<LongIdleAction>();
    EXPECT_EQ(hero->GetActionState(), AS::Fidget);
    EXPECT_FALSE(idle.IsActive());
    EXPECT_EQ(idle.GetPhase(), LongIdleAction::Phase::Done);
    // The wait before a fidget is drawn between its bounds from the game's generator.
    EXPECT_GE(idle.GetTransitionTime(), LongIdleAction::kMinTransitionTime);
    EXPECT_LE(idle.GetTransitionTime(), LongIdleAction::kMaxTransitionTime);
}

// Hero stands at (10, 0, 10). A start at (20, 10) is exactly 10 away, which is not farther than
// ten, so hero stays put. A start at (20.01, 10) is 10.01 away, so hero is placed on it.
TEST_F(CharacterActions, AMoveJumpsToItsStartOnlyWhenItIsFartherThanTenUnits) {
    auto& near = Run<MoveToAction>(FieldPoint(20, 10), FieldPoint(50, 50), 0u, 0u, 1.0f);
    EXPECT_EQ(hero->GetCoords().coords.origin, Vec3(10, 0, 10));
    // The character does not start running here: the move ends at once.
    EXPECT_FALSE(near.IsActive());
    Run<MoveToAction>(FieldPoint(20.01f, 10), FieldPoint(50, 50), 0u, 0u, 1.0f);
    EXPECT_EQ(hero->GetCoords().coords.origin, Vec3(20.01f, 0, 10));
}

// TakeTrap finishes at once but leaves the character trapped in the Trap state. While trapped, a
// walk ends at once. A move also ends without the jump, even though (40, 40) is more than ten
// units from hero. After ReleaseTrap, a walk stays active and records its target id and point as
// the current attack target.
TEST_F(CharacterActions, ATrappedCharacterNeitherRunsNorWalks) {
    auto& trap = Run<TakeTrapAction>();
    EXPECT_FALSE(trap.IsActive());
    EXPECT_TRUE(hero->IsTrapped());
    EXPECT_EQ(hero->GetActionState(), AS::Trap);
    EXPECT_FALSE(Run<WalkAction>(FieldPoint(10, 10), FieldPoint(30, 30), 0u).IsActive());
    auto& move = Run<MoveToAction>(FieldPoint(40, 40), FieldPoint(30, 30), 0u, 0u, 1.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(hero->GetCoords().coords.origin, Vec3(10, 0, 10));
    hero->ReleaseTrap();
    auto& walk = Run<WalkAction>(FieldPoint(10, 10), FieldPoint(30, 30), 0x200u);
    EXPECT_TRUE(walk.IsActive());
    // Out-parameters that GetCurrentAttackTarget fills in.
    std::uint32_t target = 0, skill = 0;
    WorldVec3 where;
    hero->GetCurrentAttackTarget(target, where, skill);
    EXPECT_EQ(target, 0x200u);
    EXPECT_EQ(where.local, Vec3(30, 0, 30));
}

// While the item is not placed in the world, picking it up finishes at once and never enters the
// Pickup state. Once the item is placed at (10, 0, 20), straight along +z from hero, the pickup
// enters Pickup and turns hero toward it without moving it.
TEST_F(CharacterActions, PickingUpAnItemInTheWorldTurnsTheCharacterToIt) {
    auto* item =
        Singleton<ObjectManager>::Get().CreateObjectFromFile<Item>("Records/Items/Bow.dbr");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(Run<PickUpAction>(item->GetObjectId()).IsActive());
    EXPECT_NE(hero->GetActionState(), AS::Pickup);

    World::Get().AddEntity(
        item, WorldCoords(MakeActionRegion(), Coords::FromOrigin(Vec3(10, 0, 20))), true);
    Run<PickUpAction>(item->GetObjectId());
    EXPECT_EQ(hero->GetActionState(), AS::Pickup);
    // Facing +z without leaning: the forward axis is (0, 0, 1).
    const Coords& faced = hero->GetCoords().coords;
    EXPECT_NEAR(faced.zAxis.z, 1.0f, 1e-5f);
    EXPECT_NEAR(faced.zAxis.y, 0.0f, 1e-5f);
    EXPECT_EQ(faced.origin, Vec3(10, 0, 10));
}

// Picking up a living character keeps the action running. A dead body also keeps it running until
// the "End" animation callback arrives.
TEST_F(CharacterActions, ALivingOrUninterestingBodyIsNotLooted) {
    auto& alive = Run<PickUpAction>(other->GetObjectId());
    EXPECT_TRUE(alive.IsActive());
    other->SetLifeState(LS::Dead);
    auto& dull = Run<PickUpAction>(other->GetObjectId());
    EXPECT_TRUE(dull.IsActive());
    dull.AnimationCallback(Name::Create("End"));
    EXPECT_FALSE(dull.IsActive());
}

// The skill manager's start is counted through its log line. A dead target ends the attack before
// any skill starts. An attack with target 0 goes on to its skill reference 5, finds no skill,
// ends, and leaves no rotation and no Attack state behind.
TEST_F(CharacterActions, AnAttackEndsOnADeadTargetAndWhenTheSkillDoesNotStart) {
    other->SetLifeState(LS::Dead);
    auto& dead = Run<AttackAction>(other->GetObjectId(), FieldPoint(20, 10), 5u, std::uint16_t{7});
    EXPECT_FALSE(dead.IsActive());
    EXPECT_EQ(tm.CountLog("SkillManager::StartSkill"), 0);
    // An attack on a point goes on to its skill; a reference that names no skill does not
    // start, quietly.
    auto& point = Run<AttackAction>(0u, FieldPoint(30, 30), 5u, std::uint16_t{7});
    EXPECT_FALSE(point.IsActive());
    EXPECT_EQ(tm.CountLog("SkillManager::StartSkill"), 0);
    EXPECT_FALSE(hero->IsRotatingTowardsTarget());
    EXPECT_NE(hero->GetActionState(), AS::Attack);
}

// Neither action ends by itself. The second one run replaces the first one's state with its own.
TEST_F(CharacterActions, StunAndImmobilizeLastUntilReplaced) {
    auto& stun = Run<TakeStunAction>();
    EXPECT_TRUE(stun.IsActive());
    EXPECT_EQ(hero->GetActionState(), AS::Stun);
    auto& hold = Run<ImmobilizeAction>();
    EXPECT_TRUE(hold.IsActive());
    EXPECT_EQ(hero->GetActionState(), AS::Immobilize);
}

// Starting to die moves the life state to Dying, counts one death and keeps the action active.
// Stopping the handler finishes it and sets Dead. For the second die action, Finish is called
// twice. The second call comes after the life state was set to Respawning and leaves that state
// alone, so only the first Finish marks the character dead.
TEST_F(CharacterActions, DyingCountsADeathAndEndsDeadExactlyOnce) {
    auto& die = Run<DieAction>(std::vector<std::uint32_t>{7, 8});
    EXPECT_EQ(hero->GetLifeState(), LS::Dying);
    EXPECT_EQ(hero->GetActionState(), AS::Dying);
    EXPECT_EQ(hero->GetPlayStats().GetDeaths(), 1u);
    EXPECT_TRUE(die.IsActive());
    hero->GetActionHandler().Stop();
    EXPECT_EQ(hero->GetLifeState(), LS::Dead);

    // A die action ended by itself and then stopped makes the character dead only once.
    DieAction again(hero->GetObjectId(), {});
    again.Finish();
    hero->SetLifeState(LS::Respawning);
    again.Finish();
    EXPECT_EQ(hero->GetLifeState(), LS::Respawning);
}

// A chat with partner 0 stays active without entering the Chatting state. A chat with other enters
// Chatting and turns hero toward other along +x. Engaging NPC 0 likewise stays active.
TEST_F(CharacterActions, ChattingFacesThePartnerAndNobodyMeansWaiting) {
    auto& nobody = Run<ChatAction>(0u);
    EXPECT_TRUE(nobody.IsActive());
    EXPECT_NE(hero->GetActionState(), AS::Chatting);
    Run<ChatAction>(other->GetObjectId());
    EXPECT_EQ(hero->GetActionState(), AS::Chatting);
    EXPECT_NEAR(hero->GetCoords().coords.zAxis.x, 1.0f, 1e-5f);
    EXPECT_TRUE(Run<EngageNpcAction>(0u, true, false).IsActive());
}

// The "Wave" animation cannot start because no animation set is chosen, so the action ends at once
// after setting the PlayAnimation state. A use of object 0 also ends at once.
TEST_F(CharacterActions, AnAnimationThatCannotStartStillSetsThePlayState) {
    auto& play =
        Run<PlayAnimationAction>(AnimationSet_Type::Special, Name::Create("Wave"), 1.0f, false, 0u);
    EXPECT_FALSE(play.IsActive());
    EXPECT_EQ(hero->GetActionState(), AS::PlayAnimation);
    EXPECT_FALSE(Run<UseAction>(0u).IsActive());
}

// Respawning a living character ends immediately. For a dead one, the respawn places it at the
// given coordinates and makes it alive. A spawn action waits for the "End" animation callback.
TEST_F(CharacterActions, RespawnBringsOnlyTheDeadBackAndEndsAlive) {
    EXPECT_FALSE(Run<RespawnAction>(WorldCoords()).IsActive());
    hero->SetLifeState(LS::Dead);
    const WorldCoords spawn(MakeActionRegion(), Coords::FromOrigin(Vec3(5, 0, 5)));
    auto& respawn = Run<RespawnAction>(spawn);
    // No respawn animation: the respawn ends at once, and the character is alive there.
    EXPECT_FALSE(respawn.IsActive());
    EXPECT_EQ(hero->GetLifeState(), LS::Alive);
    EXPECT_EQ(hero->GetCoords().coords.origin, Vec3(5, 0, 5));
    auto& spawnAction = Run<SpawnAction>();
    EXPECT_TRUE(spawnAction.IsActive());
    spawnAction.AnimationCallback(Name::Create("End"));
    EXPECT_FALSE(spawnAction.IsActive());
}

// An attack has no pre-action until SetPreMoveData is called. It then offers a MoveTo from hero's
// current position (10, 0, 10) to the pre-move point (18, 0, 10), carrying the target id and skill
// 3. An attack built for an id with no character and given no pre-move data has none.
TEST_F(CharacterActions, APreMoveRunsFromThePathPositionToThePreMovePoint) {
    AttackAction attack(hero->GetObjectId(), other->GetObjectId(), FieldPoint(20, 10), 3, 9);
    EXPECT_EQ(attack.GetPreAction(), nullptr);
    attack.SetPreMoveData(FieldPoint(18, 10), other->GetObjectId(), 3, 1.0f);
    auto pre = attack.GetPreAction();
    ASSERT_NE(pre, nullptr);
    // The GetType check on the next line confirms the kind behind the cast.
    const auto& move = static_cast<const MoveToAction&>(*pre);
    EXPECT_EQ(move.GetType(), CharacterActionType_MoveTo);
    EXPECT_EQ(move.GetStart().local, Vec3(10, 0, 10));
    EXPECT_EQ(move.GetTarget().local, Vec3(18, 0, 10));
    EXPECT_EQ(move.GetTargetId(), other->GetObjectId());
    EXPECT_EQ(move.GetSkillId(), 3u);
    EXPECT_EQ(AttackAction(0x999, 0, WorldVec3(), 0, 0).GetPreAction(), nullptr);
}

// The test registers a character record holding Charge at level 1, loads it into hero's skill
// manager, makes that manager the controlling one, fills mana, and runs one update so the skill is
// enabled. The moves carry the skill's reference number, not its object id.
TEST_F(CharacterActions, AChargeWalkGivenUpLeavesNoChargeForTheNextUse) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Test/Charger.dbr", R"({"Class": "Character", "skillLevel1": 1,
        "skillName1": "Records/Skills/Weapon/Charge.dbr"})"));
    SkillManager& skills = hero->GetSkillManager();
    skills.LoadSkills("Records/Test/Charger.dbr", 1);
    skills.SetAsControllingManager();
    test::SetMana(*hero, 100.0f, 100.0f);
    skills.Update(10);
    const std::uint32_t id = skills.FindSkillId("Records/Skills/Weapon/Charge.dbr");
    const std::uint32_t reference = skills.GetSkillReferenceNumber(id);
    const Skill* charge = Singleton<ObjectManager>::Get().GetObject<Skill>(id);
    ASSERT_TRUE(charge && charge->IsSkillEnabled());
    // Walking on at the same foe keeps the charge; anything else gives it up, paid for.
    for (int walks = 1; walks <= 2; ++walks)
        Run<MoveToAction>(FieldPoint(10, 10), FieldPoint(50, 50), other->GetObjectId(), reference,
                          1.0f);
    // After two moves at the same foe, the warm-up is still active and no cooldown has started. A
    // following Idle drops the warm-up and starts the cooldown.
    EXPECT_TRUE(charge->GetWarmUpWasActive());
    EXPECT_FALSE(charge->IsCoolingDown());
    Run<IdleAction>();
    EXPECT_FALSE(charge->GetWarmUpWasActive());
    EXPECT_TRUE(charge->IsCoolingDown());
}

}  // namespace
}  // namespace GAME::test

// Characters' animations: stance sets filled from record keys or an animation table, the switch
// between stances, and the road an animation event takes (set, sounds, footsteps, actions,
// controller).
#include <gtest/gtest.h>

#include <memory>

#include "AnimationTestClips.h"
#include "Engine/anim/AnimationChannels.h"
#include "Engine/anim/AnimationSystem.h"
#include "Engine/anim/GraphicsAnim.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/GroundMesh.h"
#include "Engine/world/World.h"
#include "Game/characters/CharacterEvents.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/CharacterActionBase.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/characters/actions/LifeActions.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/duration/DurationDamageManager.h"
#include "Game/skills/Skill.h"
#include "ai/ProbeController.h"
#include "characters/CharacterTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

using AnimType = AnimationSet_Type;

// Record behind most tests here. The checks below show that it fills only stance 0, names
// AnimTest/Missing.anm, which fails to load, and carries a sound named voxSound.
constexpr const char* kSwordsman = "Records/Characters/Anims/Swordsman.dbr";

// Stands as the running action and notes each event the handler hands it, with the log length
// at that moment.
class EventProbe : public CharacterActionBase {
public:
    // Holds references, not copies, so the fixture's machine and vectors must outlive the probe
    // inside the action handler.
    EventProbe(const TestMachine& machine, std::vector<std::string>& events,
               std::vector<std::size_t>& logSizes)
        : CharacterActionBase(0), mMachine(machine), mEvents(events), mLogSizes(logSizes) {}
    // Each event name is paired with the log length at that moment, which lets a test see which
    // log lines came before the action saw the event.
    void AnimationCallback(const Name& event) override {
        mEvents.push_back(event.str());
        mLogSizes.push_back(mMachine.Log().size());
    }

private:
    const TestMachine& mMachine;
    std::vector<std::string>& mEvents;
    std::vector<std::size_t>& mLogSizes;
};

// Every test gets a fresh TestMachine whose log it counts and clears, and the vectors the
// EventProbe fills.
class CharacterAnimationTest : public ::testing::Test {
protected:
    // A controller in state "Idle" that journals the events reaching it.
    ProbeState* AttachProbeController(Character& character) {
        // The controller and character are linked both ways: the controller's parent is the
        // character, and the character stores the controller's id.
        auto* controller = Singleton<ObjectManager>::Get().CreateObject<ProbeController>();
        controller->AttachParent(character.GetObjectId());
        character.SetControllerId(controller->GetObjectId());
        ProbeState* idle = controller->AddProbeState("Idle");
        // Adding the state and then setting it makes Idle current, so events arrive in the journal
        // as "Idle:event:<name>".
        controller->SetState("Idle", ControllerAIStateData());
        // journal points into the controller's own vector and is valid only while that controller
        // lives; clearing drops anything logged while attaching.
        journal = &controller->journal;
        journal->clear();
        return idle;
    }
    // Only lines carrying ":event:" count, so other journal lines are ignored. journal must
    // already be set by AttachProbeController, because it starts out null.
    int EventsReachingController() const {
        int count = 0;
        for (const auto& line : *journal)
            count += line.find(":event:") != std::string::npos;
        return count;
    }
    std::vector<std::string>* journal = nullptr;

    // Registers the shared test clips before each test builds a character.
    void SetUp() override { AddAnimationTestClips(); }
    void AddRecord(const char* name, const char* json) {
        ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(name, json));
    }
    // The result is an empty string when channel 0 holds no clip, so a test can compare by name.
    static std::string Playing(const Actor& actor) {
        const GraphicsAnim* anim = actor.GetAnimationChannels().GetChannel(0)->anim;
        return anim ? anim->GetName() : "";
    }
    // The position of the first log line holding the text, -1 when none.
    int LogIndex(const char* text) const {
        const auto& log = tm.Log();
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].text.find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }

    // Makes an EventProbe the running action, so whatever the handler passes to actions lands in
    // actionEvents and logSizes.
    void Probe(Character& c) {
        c.GetActionHandler().Execute(std::make_unique<EventProbe>(tm, actionEvents, logSizes));
    }

    TestMachine tm;
    std::vector<std::string> actionEvents;
    std::vector<std::size_t> logSizes;
};

TEST_F(CharacterAnimationTest, StanceSetIsFilledFromTheRecordKeysAsWritten) {
    Character* c = MakeCharacter(kSwordsman);
    ASSERT_NE(c, nullptr);
    // Stance 0 is the current set; the record fills no other stance, so stances 1 to 5 come back
    // null.
    AnimationSet* set = c->GetStanceAnimationSet(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(c->GetAnimationSet(), set);
    for (int stance = 1; stance < 6; ++stance)
        EXPECT_EQ(c->GetStanceAnimationSet(stance), nullptr) << stance;

    // The first list must be playable and the second must not, and the type's text names any
    // failure.
    for (AnimType type : {AnimType::AttackIdle, AnimType::IdleTransition, AnimType::Stun,
                          AnimType::Die, AnimType::BuffSelf, AnimType::SpellCast, AnimType::Attack,
                          AnimType::Special, AnimType::Walk, AnimType::TurnLeft180})
        EXPECT_TRUE(c->CanPlayAnimation(type)) << AnimationSet::GetAnimTypeAsText(type);
    for (AnimType type : {AnimType::Run, AnimType::Fidget, AnimType::LongIdle, AnimType::BuffOther,
                          AnimType::Respawn})
        EXPECT_FALSE(c->CanPlayAnimation(type)) << AnimationSet::GetAnimTypeAsText(type);

    // Speeds come through the irregular keys: clip speed over the record's speed.
    EXPECT_FLOAT_EQ(set->GetAnimSpeed(AnimType::IdleTransition), 0.25f);
    EXPECT_FLOAT_EQ(set->GetAnimSpeed(AnimType::BuffSelf), 0.2f);
    EXPECT_FLOAT_EQ(set->GetAnimSpeed(AnimType::TurnLeft180), 0.125f);
    EXPECT_FLOAT_EQ(set->GetAnimSpeed(AnimType::Die), 4.0f);
    EXPECT_FLOAT_EQ(set->GetAnimSpeed(AnimType::Walk), 1.0f);

    // AttackIdle has two entries. With the first fixed at 100, a total of 125 leaves 25 for the
    // second.
    EXPECT_EQ(set->GetEntryCount(AnimType::AttackIdle), 2u);
    // The first entry weighs a fixed 100.
    EXPECT_FLOAT_EQ(set->GetTotalWeight(AnimType::AttackIdle), 125.0f);
    EXPECT_EQ(set->GetEntryCount(AnimType::Attack), 1u);
    // The missing clip is logged exactly once for this one load; the next test counts it rising
    // with each further load.
    EXPECT_EQ(tm.CountLog("AnimationPool:: Unable to load animation (AnimTest/Missing.anm)"), 1);
    // The own record holds ten special entries: the eleventh is not read.
    EXPECT_EQ(set->GetEntryCount(AnimType::Special), 1u);
    // The single special entry is found by its reference name, Kick.
    EXPECT_TRUE(set->PlayAnimation(*c, AnimType::Special, Name::Create("Kick"), 1.0f, false, 0));

    EXPECT_TRUE(c->HasForcedUpdates());
    // A sound with no chance is not kept.
    EXPECT_EQ(c->GetAnimationSounds().GetCount(), 1u);
    // Only voxSound survives, and its chance reads back as 100.
    EXPECT_FLOAT_EQ(c->GetAnimationSounds().GetChance(Name::Create("voxSound")), 100.0f);
}

TEST_F(CharacterAnimationTest, OneRecordsCharactersShareClipsButPlayAndReloadOnTheirOwn) {
    Character* a = MakeCharacter(kSwordsman);
    Character* b = MakeCharacter(kSwordsman);
    ASSERT_TRUE(a && b);
    AnimationSet& setA = *a->GetAnimationSet();
    AnimationSet& setB = *b->GetAnimationSet();
    // Characters made from the same record point at one clip store.
    EXPECT_EQ(&setA.GetClips(), &setB.GetClips());
    // Each character still logs what its load could not find.
    EXPECT_EQ(tm.CountLog("AnimationPool:: Unable to load animation (AnimTest/Missing.anm)"), 2);

    // What one plays and how far its counted play ran is its own.
    ASSERT_TRUE(setA.PlayAnimation(*a, AnimType::Stun, Name(), 1.0f, false, 3));
    ASSERT_TRUE(setB.PlayAnimation(*b, AnimType::Walk, Name(), 1.0f, true, 0));
    EXPECT_TRUE(setA.HandleAnimationCallback(*a, Name::Create("End")));
    EXPECT_FALSE(setB.HandleAnimationCallback(*b, Name::Create("End")));
    EXPECT_EQ(setA.GetCurrentType(), AnimType::Stun);
    EXPECT_EQ(setB.GetCurrentType(), AnimType::Walk);

    // A second load adds to the first, as on a set of its own; the next character loaded twice
    // shares that, the one loaded once keeps its clips.
    const LoadTable record = Singleton<ObjectManager>::Get().GetLoadTable(kSwordsman);
    // Reloading the record into a doubles its AttackIdle entries from 2 to 4 and the weight from
    // 125 to 250, while b's set stays at 2.
    a->LoadUnarmedAnimationSet(record);
    EXPECT_EQ(setA.GetEntryCount(AnimType::AttackIdle), 4u);
    EXPECT_FLOAT_EQ(setA.GetTotalWeight(AnimType::AttackIdle), 250.0f);
    EXPECT_EQ(setB.GetEntryCount(AnimType::AttackIdle), 2u);
    // The log count rises once per load: 2 after the first two characters, 3 after a's reload.
    EXPECT_EQ(tm.CountLog("AnimationPool:: Unable to load animation (AnimTest/Missing.anm)"), 3);
    Character* c = MakeCharacter(kSwordsman);
    ASSERT_NE(c, nullptr);
    c->LoadUnarmedAnimationSet(record);
    EXPECT_EQ(&c->GetAnimationSet()->GetClips(), &setA.GetClips());
    // c's load and reload add two lines, 3 to 5, and c ends up sharing a's reloaded store rather
    // than b's.
    EXPECT_EQ(tm.CountLog("AnimationPool:: Unable to load animation (AnimTest/Missing.anm)"), 5);

    // A clip added by hand goes to that set alone.
    setB.AddAnimation(AnimType::Run, "AnimTest/Run.anm", 1.0f, 0.0f, "");
    EXPECT_TRUE(setB.DoesAnimationExist(AnimType::Run));
    EXPECT_FALSE(setA.DoesAnimationExist(AnimType::Run));
    EXPECT_FALSE(c->GetAnimationSet()->DoesAnimationExist(AnimType::Run));
}

TEST_F(CharacterAnimationTest, MonsterGetsOnlyItsLoadStanceAndPlayerAllSix) {
    auto& objects = Singleton<ObjectManager>::Get();
    // The hand state is set between creation and Load, so the load sees stance 4 and fills that
    // stance only.
    auto* monster = objects.CreateObjectFromFile<Character>(kSwordsman, 0, false);
    ASSERT_NE(monster, nullptr);
    test::SetHandState(*monster, 4);
    monster->Load(objects.GetLoadTable(kSwordsman));
    monster->InitialUpdate();
    for (int stance = 0; stance < 6; ++stance)
        EXPECT_EQ(monster->GetStanceAnimationSet(stance) != nullptr, stance == 4) << stance;
    AnimationSet* spear = monster->GetAnimationSet();
    ASSERT_EQ(spear, monster->GetStanceAnimationSet(4));
    // Run resolves to the spear set's clip.
    ASSERT_TRUE(spear->PlayAnimation(*monster, AnimType::Run, Name(), 1.0f, true, 0));
    EXPECT_EQ(Playing(*monster), "AnimTest/Spear.anm");
    // Stance 1 has no set for this monster, so the switch leaves the spear set current and Run
    // still playing.
    monster->SetAnimation(1);
    EXPECT_EQ(monster->GetAnimationSet(), spear);
    EXPECT_EQ(spear->GetCurrentType(), AnimType::Run);

    AddRecord("Records/Characters/Anims/Archer.dbr", R"({"Class": "Player",
        "sHandedRunAnim": "AnimTest/Run.anm", "bowRunAnim": "AnimTest/Walk.anm"})");
    auto* player = objects.CreateObjectFromFile<Player>("Records/Characters/Anims/Archer.dbr");
    ASSERT_NE(player, nullptr);
    player->InitialUpdate();
    // A player gets all six stance sets, though its record names clips for only two keys.
    for (int stance = 0; stance < 6; ++stance)
        EXPECT_NE(player->GetStanceAnimationSet(stance), nullptr) << stance;
    AnimationSet* unarmed = player->GetAnimationSet();
    ASSERT_EQ(unarmed, player->GetStanceAnimationSet(0));
    // Unarmed has no Run clip. The two plays that follow exercise the None type and the
    // if-available path, and their results are not checked.
    EXPECT_FALSE(player->CanPlayAnimation(AnimType::Run));
    unarmed->PlayAnimation(*player, AnimType::None, Name(), 1.0f, true, 0);
    unarmed->PlayAnimationIfAvailable(*player, AnimType::Walk, Name(), 1.0f, true, 0);

    // Stance 3 holds the Run clip at speed 1.0, and stance 1 also exists as its own set.
    player->SetAnimation(3);
    EXPECT_EQ(player->GetAnimationSet(), player->GetStanceAnimationSet(3));
    EXPECT_TRUE(player->CanPlayAnimation(AnimType::Run));
    EXPECT_EQ(player->GetStanceAnimationSet(3)->GetAnimSpeed(AnimType::Run), 1.0f);
    player->SetAnimation(1);
    EXPECT_EQ(player->GetAnimationSet(), player->GetStanceAnimationSet(1));
    // Stance 9 is outside the six sets, so the player falls back to the unarmed set.
    player->SetAnimation(9);
    EXPECT_EQ(player->GetAnimationSet(), unarmed);
}

TEST_F(CharacterAnimationTest, AnimationTableReplacesTheOwnKeysUnlessItCannotBeLoaded) {
    // Tabled's own Walk and Stun keys lose to this table. Walk plays the table's Run clip, and
    // Stun, which only Tabled names, does not exist at all.
    AddRecord("Records/Characters/Anims/Table.dbr", R"({
        "unarmedWalkAnim": "AnimTest/Run.anm",
        "unarmedSpecialAnim10": "AnimTest/Kick.anm", "unarmedSpecialAnimRef10": "Ten",
        "unarmedSpecialAnim11": "AnimTest/Spin.anm", "unarmedSpecialAnimRef11": "Eleven",
        "sHandedSpecialAnim15": "AnimTest/Spin.anm", "sHandedSpecialAnimRef15": "Fifteen",
        "staffSpecialAnim15": "AnimTest/Spin.anm", "staffSpecialAnimRef15": "Fifteen"})");
    AddRecord("Records/Characters/Anims/Tabled.dbr", R"({"Class": "Player",
        "charAnimationTableName": "Records/Characters/Anims/Table.dbr",
        "unarmedWalkAnim": "AnimTest/Walk.anm", "unarmedStunAnim": "AnimTest/Stun.anm"})");
    AddRecord("Records/Characters/Anims/Untabled.dbr", R"({"Class": "Character",
        "charAnimationTableName": "Records/Characters/Anims/NoSuchTable.dbr",
        "unarmedWalkAnim": "AnimTest/Walk.anm"})");

    Character* tabled = MakeCharacter("Records/Characters/Anims/Tabled.dbr");
    ASSERT_NE(tabled, nullptr);
    AnimationSet& unarmed = *tabled->GetStanceAnimationSet(0);
    EXPECT_FALSE(unarmed.DoesAnimationExist(AnimType::Stun));
    unarmed.PlayAnimation(*tabled, AnimType::Walk, Name(), 1.0f, true, 0);
    EXPECT_EQ(Playing(*tabled), "AnimTest/Run.anm");
    // Special indices are read per stance, up to ten for unarmed and the staff and up to fifteen
    // for single-handed. So unarmed keeps index 10 and drops 11, single-handed keeps 15, and the
    // staff drops its 15.
    auto special = [&](int stance) {
        return tabled->GetStanceAnimationSet(stance)->GetEntryCount(AnimType::Special);
    };
    EXPECT_EQ(special(0), 1u);  // ten entries for unarmed
    EXPECT_EQ(special(1), 1u);  // fifteen for single-handed
    EXPECT_EQ(special(5), 0u);  // ten for the staff

    // A table that cannot be loaded leaves the character's own keys in force, so Walk plays
    // AnimTest/Walk.anm.
    Character* untabled = MakeCharacter("Records/Characters/Anims/Untabled.dbr");
    ASSERT_NE(untabled, nullptr);
    untabled->GetAnimationSet()->PlayAnimation(*untabled, AnimType::Walk, Name(), 1.0f, true, 0);
    EXPECT_EQ(Playing(*untabled), "AnimTest/Walk.anm");
}

TEST_F(CharacterAnimationTest, SoundedEventStillReachesActionsThenController) {
    Character* c = MakeCharacter(kSwordsman);
    ASSERT_NE(c, nullptr);
    ProbeState* idle = AttachProbeController(*c);
    Probe(*c);
    SoundPak* vox = c->GetAnimationSounds().GetSound(Name::Create("voxSound"));
    ASSERT_NE(vox, nullptr);
    // Clearing here keeps setup lines out of the checks that follow.
    tm.ClearLog();
    // The actions have had the event by the time the controller's state gets it.
    int actionsSeenFirst = -1;
    // The hook runs when the Idle state gets the event and records how many events the probe
    // action had by then. A value of 1 shows the action came first.
    idle->onEvent = [&] { actionsSeenFirst = static_cast<int>(actionEvents.size()); };
    // On channel 0, voxSound plays its sound pak once and is still passed on to both the actions
    // and the controller.
    c->AnimationCallback(0, Name::Create("voxSound"));
    EXPECT_EQ(vox->GetPlayCount(), 1u);
    EXPECT_EQ(actionsSeenFirst, 1);
    EXPECT_EQ(actionEvents, std::vector<std::string>{"voxSound"});
    EXPECT_EQ(*journal, (std::vector<std::string>{"Idle:event:voxSound"}));
}

TEST_F(CharacterAnimationTest, CountedPlayHidesItsEndsFromActionsAndController) {
    Character* c = MakeCharacter(kSwordsman);
    ASSERT_NE(c, nullptr);
    AttachProbeController(*c);
    Probe(*c);
    // The count of 3 means the first two clip ends are absorbed by the set.
    ASSERT_TRUE(c->GetAnimationSet()->PlayAnimation(*c, AnimType::Stun, Name(), 1.0f, false, 3));
    tm.ClearLog();
    // The stun clip lasts 800 ms: two passes end and are swallowed.
    AnimationSystem::Get().Update(800);
    AnimationSystem::Get().Update(800);
    EXPECT_TRUE(actionEvents.empty());
    EXPECT_EQ(EventsReachingController(), 0);
    // At 2400 ms the third pass ends the count, and only this End reaches the action and the
    // controller, once each.
    AnimationSystem::Get().Update(800);
    EXPECT_EQ(actionEvents, std::vector<std::string>{"End"});
    EXPECT_EQ(EventsReachingController(), 1);
}

TEST_F(CharacterAnimationTest, StopRotationAndOtherChannelsSkipTheActions) {
    Character* c = MakeCharacter(kSwordsman);
    ASSERT_NE(c, nullptr);
    // Rotating toward the target is switched on directly before the events are sent.
    test::SetRotateTowardsTarget(*c, true);
    Probe(*c);
    tm.ClearLog();
    // An event on channel 1 leaves rotation on and never reaches the probe action.
    c->AnimationCallback(1, Name::Create("Hit"));
    EXPECT_TRUE(c->IsRotatingTowardsTarget());
    // StopRotation on channel 0 turns rotation off, and it too is kept from the actions, which see
    // no event at all.
    c->AnimationCallback(0, Name::Create("StopRotation"));
    EXPECT_FALSE(c->IsRotatingTowardsTarget());
    EXPECT_TRUE(actionEvents.empty());
}

TEST_F(CharacterAnimationTest, FootstepOverWaterSoundsOnlyWhenTheGroundIsNear) {
    // A 100 by 100 region whose ground is one water triangle at height 0, covering the point (10,
    // 10) used below.
    Region* region =
        World::Get().AddRegion(std::make_unique<Region>("R", Vec3(0, 0, 0), Vec3(100, 50, 100)));
    auto ground = std::make_unique<GroundMesh>();
    ground->AddTriangle(Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(100, 0, 0), PhysicsSurface::Water);
    ground->Finish();
    region->SetGround(std::move(ground));

    Character* c = MakeCharacter(kSwordsman);
    ASSERT_NE(c, nullptr);
    // h is the bounding radius, from which the ground probe's start height is taken.
    const float h = c->GetBoundingRadius();
    SoundPak* water = c->GetSoundPak(Character::FootWater);
    ASSERT_NE(water, nullptr);
    Probe(*c);
    tm.ClearLog();

    // The ray starts 2h up: ground 2h + 0.3 below is too far.
    World::Get().AddEntity(c, WorldCoords(region, Coords::FromOrigin(Vec3(10, 0.3f, 10))), false);
    c->AnimationCallback(0, Name::Create("L Footstep"));
    EXPECT_EQ(water->GetPlayCount(), 0u);

    // At 0.2 the ground lies 2h + 0.2 below the ray's start, close enough. The next footstep plays
    // the water pak once, at the character's height, tracking the character.
    World::Get().SetCoords(c, WorldCoords(region, Coords::FromOrigin(Vec3(10, 0.2f, 10))));
    c->AnimationCallback(0, Name::Create("R Footstep"));
    ASSERT_EQ(water->GetPlayCount(), 1u);
    EXPECT_FLOAT_EQ(water->GetLastPlayed().where.local.y, 0.2f);
    EXPECT_EQ(water->GetTrackedObject(), c->GetObjectId());
    // Footstep events are consumed without passing through the actions.
    EXPECT_TRUE(actionEvents.empty());
    EXPECT_GT(h, 0.0f);
}

TEST_F(CharacterAnimationTest, StunPlaysItsAnimationOrLogsAndSpeedsFollowTheState) {
    Character* c = MakeCharacter(kSwordsman);
    Character* brute = MakeCharacter("Records/Characters/Brute.dbr");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(brute, nullptr);
    // Stun loops its clip and sets the Stun action state.
    c->ExecuteStun();
    EXPECT_EQ(Playing(*c), "AnimTest/Stun.anm");
    EXPECT_TRUE(c->GetAnimationChannels().GetChannel(0)->loop);
    EXPECT_EQ(c->GetActionState(), Character_ActionState::Stun);
    EXPECT_EQ(c->GetCurrentAnimation()->GetName(), "AnimTest/Stun.anm");

    tm.ClearLog();
    // Brute's stun clip does not start. The failure is logged once and the default clip plays, yet
    // the action state still becomes Stun.
    brute->ExecuteStun();
    EXPECT_EQ(tm.CountLog("Failed to start stun animation."), 1);
    EXPECT_EQ(Playing(*brute), GraphicsAnim::GetDefaultName());
    EXPECT_EQ(brute->GetActionState(), Character_ActionState::Stun);

    // In the Move state a speed update sets channel 0's multiplier to the run speed, and
    // immobilizing then drops it to 0.
    c->SetActionState(Character_ActionState::Move);
    c->GetAnimationSet()->PlayAnimation(*c, AnimType::Walk, Name(), 1.0f, true, 0);
    c->ForceSpeedUpdate();
    EXPECT_FLOAT_EQ(c->GetAnimationChannels().GetChannel(0)->multiplier, c->GetRunSpeed());
    c->ExecuteImmobilize();
    EXPECT_FLOAT_EQ(c->GetAnimationChannels().GetChannel(0)->multiplier, 0.0f);
}

TEST_F(CharacterAnimationTest, DeathClipEndingThroughTheActionsLeavesTheCharacterDead) {
    // A hold stands only its own clip still, not the death after it.
    for (const bool heldBefore : {false, true}) {
        SCOPED_TRACE(heldBefore);
        Character* c = MakeCharacter(kSwordsman);
        ASSERT_NE(c, nullptr);
        test::SetLife(*c, 10.0f, 100.0f);
        if (heldBefore) {
            // An immobilize that is already released must not freeze the death that follows.
            c->ExecuteImmobilize();
            c->ReleaseImmobilize();
        }
        // A DieAction with no ids moves the character to Dying and starts the Die clip.
        c->GetActionHandler().Execute(
            std::make_unique<DieAction>(c->GetObjectId(), std::vector<std::uint32_t>{}));
        ASSERT_EQ(c->GetLifeState(), Character_LifeState::Dying);
        EXPECT_EQ(Playing(*c), "AnimTest/Die.anm");
        // The clip's "End" finishes the death handler; the next frame stops the die action.
        for (int i = 0; i < 40 && c->GetLifeState() == Character_LifeState::Dying; ++i) {
            AnimationSystem::Get().Update(100);
            RunFrame(*c, 100);
        }
        EXPECT_EQ(c->GetLifeState(), Character_LifeState::Dead);
        // Once the death is over, no action remains running.
        EXPECT_EQ(c->GetActionHandler().GetCurrentAction(), nullptr);
    }
}

TEST_F(CharacterAnimationTest, SkillsPlayTheirSpecialOrNormalAnimationThroughTheSet) {
    // Skills read their profiles through the game root.
    InitializeObjects();
    // Kick names a special reference the swordsman's stance holds, and Headbutt names one it
    // lacks.
    AddRecord("Records/Skills/Anim/Kick.dbr",
              R"({"Class": "Skill", "skillSpecialAnimationName": "Kick"})");
    AddRecord("Records/Skills/Anim/Nothing.dbr",
              R"({"Class": "Skill", "skillSpecialAnimationName": "Headbutt"})");
    auto& objects = Singleton<ObjectManager>::Get();
    Skill* kick = objects.CreateObjectFromFile<Skill>("Records/Skills/Anim/Kick.dbr");
    Skill* nothing = objects.CreateObjectFromFile<Skill>("Records/Skills/Anim/Nothing.dbr");
    ASSERT_NE(kick, nullptr);
    ASSERT_NE(nothing, nullptr);
    Character* c = MakeCharacter(kSwordsman);
    ASSERT_NE(c, nullptr);

    EXPECT_TRUE(kick->StartSpecialAnimation(*c, 1.0f, false));
    EXPECT_EQ(Playing(*c), "AnimTest/Kick.anm");
    // A reference the stance lacks plays nothing and leaves the clip running.
    EXPECT_FALSE(nothing->StartSpecialAnimation(*c, 1.0f, false));
    EXPECT_EQ(Playing(*c), "AnimTest/Kick.anm");

    // The normal path plays by type. SpellCast at speed 2 plays the Cast clip and becomes the
    // set's current type.
    EXPECT_TRUE(nothing->StartNormalAnimation(*c, static_cast<int>(AnimType::SpellCast), Name(),
                                              2.0f, 0, 0));
    EXPECT_EQ(Playing(*c), "AnimTest/Cast.anm");
    EXPECT_EQ(c->GetAnimationSet()->GetCurrentType(), AnimType::SpellCast);
    // A type the stance has no clip for answers false.
    EXPECT_FALSE(
        nothing->StartNormalAnimation(*c, static_cast<int>(AnimType::Mount), Name(), 1.0f, 0, 0));

    // A character without any set plays nothing.
    Character* bare = objects.CreateObject<Character>();
    // bare is made with CreateObject and never loaded, so it has no set and both paths return
    // false.
    EXPECT_FALSE(kick->StartSpecialAnimation(*bare, 1.0f, false));
    EXPECT_FALSE(
        kick->StartNormalAnimation(*bare, static_cast<int>(AnimType::Stun), Name(), 1.0f, 0, 0));
    // Balances the InitializeObjects call at the start of this test.
    ShutdownObjects();
}

TEST_F(CharacterAnimationTest, CastStartedUnderAFullCastSlowGoesOnWhenTheSlowEnds) {
    AddRecord("Records/Characters/Anims/Caster.dbr",
              R"({"Class": "Character", "characterAttackSpeed": 100,
                  "characterSpellCastSpeed": 100,
                  "unarmedSpellAttackAnim": "AnimTest/Cast.anm"})");
    Character* c = MakeCharacter("Records/Characters/Anims/Caster.dbr");
    ASSERT_NE(c, nullptr);
    DurationDamageManager& slows = c->GetDurationDamageManager();
    // A fixed SpellCastSpeed reduction of 100. After EndAttack and one 100 ms frame, the cast
    // speed reads exactly 0.
    slows.AddFixedDamage(CombatAttributeType::SpellCastSpeed, 100.0f, 0.5f);
    slows.EndAttack();
    RunFrame(*c, 100);
    ASSERT_EQ(c->GetSpellCastSpeed(), 0.0f);
    c->SetActionState(Character_ActionState::Attack);
    // The cast starts at the current cast speed of 0, so the channel's effective speed, speed
    // times multiplier, starts at 0.
    ASSERT_TRUE(c->GetAnimationSet()->PlayAnimation(*c, AnimType::SpellCast, Name(),
                                                    c->GetSpellCastSpeed(), false, 0));
    const auto speed = [c] {
        const auto* channel = c->GetAnimationChannels().GetChannel(0);
        return channel->speed * channel->multiplier;
    };
    EXPECT_EQ(speed(), 0.0f);
    // Ten more 100 ms frames outlast the slow. The cast speed recovers, and the running clip
    // speeds up without being played again.
    for (int i = 0; i < 10; ++i)
        RunFrame(*c, 100);
    EXPECT_GT(c->GetSpellCastSpeed(), 0.0f);
    EXPECT_GT(speed(), 0.0f);
}

struct CompletedListener : EventHandlerInterface {
    // Only AnimationCompleted events are collected, by object name; any other event type is
    // ignored.
    void HandleEvent(const GameEvent* payload) override {
        if (const auto* done = dynamic_cast<const GameEvent_AnimationCompleted*>(payload))
            names.push_back(done->objectName);
    }
    std::vector<std::string> names;
};

TEST_F(CharacterAnimationTest, QuestAnimationCompletedNamesTheCharacter) {
    Character* c = MakeCharacter(kSwordsman);
    ASSERT_NE(c, nullptr);
    CompletedListener listener;
    auto& events = Singleton<EventManager>::Get();
    // The listener is registered only around the send, so it collects just this character's event,
    // named by the record path it was made from.
    events.Register(GameEventName("AnimationCompleted"), &listener);
    c->SendQuestAnimationCompletedEvent();
    events.UnRegister(GameEventName("AnimationCompleted"), &listener);
    EXPECT_EQ(listener.names, std::vector<std::string>{kSwordsman});
}

}  // namespace

// Provides ProbeController's runtime type entry with ControllerAI as its base, outside the
// anonymous namespace.
RTTI_IMPLEMENT(ProbeController, ControllerAI)

}  // namespace GAME::test

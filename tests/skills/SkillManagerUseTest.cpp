// Skill use through the manager: starting a skill, its animation events, the results of the
// skill commands charging once per use, the weapon-pool draw and the shared character effects.
#include "Engine/sys/RandomUniform.h"
#include "Engine/text/Name.h"
#include "Game/characters/bio/CharacterBio.h"
#include "SkillManagerTestSupport.h"
#include "SkillUseProbe.h"
#include "support/GameRootTest.h"

namespace GAME::test {
namespace {

// Record that the fighter is made from and its skills are loaded from; the counter-attack test
// also builds the foe from it.
constexpr const char* kSkillUser = "Records/SkillUse/Fighter.dbr";
constexpr const char* kGlowFx = "Records/Skills/Fx/Glow.dbr";
// References the manager takes in place of skill ids: 0 leads to the sweep the fixture fetches,
// and 1 to a second skill that the animation test expects to refuse hits and starts.
constexpr std::uint32_t kSweepRef = 0;
constexpr std::uint32_t kCleaveRef = 1;

// Answers a chosen draw and keeps the range it was asked for.
class FixedDraw : public RandomUniform {
public:
    explicit FixedDraw(int value) : mValue(value) {}
    // Ignores the range and returns the fixed value, so a test can force any point of the draw,
    // including one past the top such as 101 against 0..100; each call appends the range it was
    // asked for.
    int IGenerate(int min, int max) override {
        asked.emplace_back(min, max);
        return mValue;
    }
    // One entry per call, compared whole by the tests, so a second draw or a different range fails
    // them.
    std::vector<std::pair<int, int>> asked;

private:
    int mValue;
};

class SkillUse : public GameRootTest {
protected:
    // Order matters: skills must be loaded before FindSkillId can resolve the sweep, and every
    // listed skill plus the default weapon-pool skill is enabled last, because the manager only
    // uses enabled skills.
    void SetUp() override {
        GameRootTest::SetUp();
        fighter = MakeCharacter(kSkillUser);
        ASSERT_NE(fighter, nullptr);
        manager().LoadSkills(kSkillUser, 4);
        manager().LoadDefaultSkills();
        // GetObject yields null when the id names no SkillUseProbe, and the assert below then
        // stops the test before any use of sweep.
        sweep = Singleton<ObjectManager>::Get().GetObject<SkillUseProbe>(
            manager().FindSkillId("Records/SkillUse/Sweep.dbr"));
        ASSERT_NE(sweep, nullptr);
        // Mana well above the sweep's cost of 15, so paying for a use is never the limit in these
        // tests.
        fighter->SetCurrentMana(100.0f);
        for (std::uint32_t id : manager().GetSkillList())
            Enable(id);
        Enable(manager().GetDefaultWPSkillId());
    }
    // As the controlling machine's availability check would report.
    static void Enable(std::uint32_t id) {
        // Ids that name no Skill are skipped without error; the state is copied, changed and sent
        // back through ReceiveStateUpdate.
        if (Skill* skill = Singleton<ObjectManager>::Get().GetObject<Skill>(id)) {
            SkillState state = skill->GetSkillState();
            state.enabled = true;
            skill->ReceiveStateUpdate(state, true);
        }
    }
    // Reached through the fighter, so it is valid only after SetUp has made the character.
    SkillManager& manager() { return fighter->GetSkillManager(); }
    std::uint32_t Id(const char* record) { return manager().FindSkillId(record); }
    // Mana paid so far: it drains from the character over the following frames.
    float ManaPaid() { return fighter->GetCharacterBio().GetManaDrainPool(); }
    // Sends a named animation event for a reference, the sweep by default, at the fighter's
    // position; the tests expect true only for "End".
    bool Event(const char* name, std::uint32_t reference = kSweepRef) {
        return manager().HandleSkillAnimationCallback(Name::Create(name), reference, 0,
                                                      fighter->GetPosition());
    }

    Character* fighter = nullptr;
    SkillUseProbe* sweep = nullptr;
};

// SkillTargetResult's last two arguments and the target list decide charging, as the four calls
// show.
TEST_F(SkillUse, OnlyTheFirstHitOfAUseWithTargetsCostsManaAndStartsTheCooldown) {
    // The 15 per charge is what the later totals of 15 and 30 are built on.
    ASSERT_FLOAT_EQ(sweep->GetManaCost(), 15.0f);
    const std::vector<std::uint32_t> targets{fighter->GetObjectId()};
    // The first three results differ from the charging one in one way each: last argument 2, an
    // empty target list, or false in the flag before it; none of them charges.
    manager().SkillTargetResult(kSweepRef, targets, fighter->GetCoords(), 9, 0, true, 2);
    manager().SkillTargetResult(kSweepRef, {}, fighter->GetCoords(), 9, 0, true, 1);
    manager().SkillTargetResult(kSweepRef, targets, fighter->GetCoords(), 9, 0, false, 0);
    EXPECT_FLOAT_EQ(ManaPaid(), 0.0f);
    EXPECT_FALSE(sweep->IsCoolingDown());
    // Every result applied its damage, charged or not.
    EXPECT_EQ(sweep->attacks.size(), 2u);

    // Targets, the flag true and a last argument of 1: this result pays the 15 and starts the
    // cooldown.
    manager().SkillTargetResult(kSweepRef, targets, fighter->GetCoords(), 9, 0, true, 1);
    EXPECT_FLOAT_EQ(ManaPaid(), 15.0f);
    EXPECT_TRUE(sweep->IsCoolingDown());

    // A refresh ends the cooldown; cooldown damage lengthens a running one.
    manager().RefreshCooldown();
    EXPECT_FALSE(sweep->IsCoolingDown());
    // Charges a second time (15 more) and restarts the cooldown at 2000 remaining, after the
    // refresh cleared the first.
    manager().SkillTargetResult(kSweepRef, targets, fighter->GetCoords(), 9, 0, true, 1);
    fighter->CombatAddCooldownDamage(500);  // never shortens
    // 500 is below the 2000 left, so nothing changes.
    EXPECT_EQ(sweep->GetCooldownRemaining(), 2000);
    fighter->CombatAddCooldownDamage(5000);
    // Cooldown damage raises the remaining time to 5000, not 2000 + 5000 = 7000.
    EXPECT_EQ(sweep->GetCooldownRemaining(), 5000);
    // A reference that names no skill does nothing.
    manager().SkillTargetResult(999, targets, fighter->GetCoords(), 9, 0, true, 1);
    // Two charged results at 15 each; the unknown reference 999 added nothing.
    EXPECT_FLOAT_EQ(ManaPaid(), 30.0f);
}

TEST_F(SkillUse, AnimationEventsDriveTheUseAndCountItsHits) {
    // Made the controlling manager first, so that it handles the starts and animation events
    // below.
    manager().SetAsControllingManager();
    SkillServicesBase& services = *manager().GetSkillServices();
    // Raises the counter first so the zero after StartSkill shows that a start resets it.
    services.IncHitIteration();
    // The seed 1234 reaches the skill unchanged, as startSeed shows.
    ASSERT_TRUE(fighter->StartSkill(kSweepRef, 0, fighter->GetPosition(), 1234));
    EXPECT_EQ(sweep->startSeed, 1234u);
    EXPECT_EQ(services.GetHitIteration(), 0u);

    // Hit events return false yet count: after two of them the counter is 2 and the probe holds
    // both names in arrival order.
    EXPECT_FALSE(Event("Hit"));
    EXPECT_FALSE(Event("RightHandHit"));
    EXPECT_EQ(services.GetHitIteration(), 2u);
    ASSERT_EQ(sweep->hits.size(), 2u);
    EXPECT_EQ(sweep->hits[1], Name::Create("RightHandHit"));
    // Swipes, sounds and unknown names are not hits; "End" answers the skill's EndAction.
    EXPECT_FALSE(Event("SwipeBoth"));
    EXPECT_FALSE(Event("SkillSound1"));
    EXPECT_FALSE(Event("NoSuchEvent"));
    EXPECT_TRUE(Event("End"));
    // The swipe, sound, unknown and End events left the counter at 2.
    EXPECT_EQ(services.GetHitIteration(), 2u);
    EXPECT_EQ(sweep->hits.size(), 2u);

    // A skill that is not used actively counts no hit and does not start.
    EXPECT_FALSE(Event("Hit", kCleaveRef));
    EXPECT_EQ(services.GetHitIteration(), 2u);
    EXPECT_FALSE(fighter->StartSkill(kCleaveRef, 0, fighter->GetPosition(), 1));

    // A failed animation is logged with both names; a disabled skill is not even tried.
    sweep->animationStarts = false;
    EXPECT_FALSE(fighter->StartSkill(kSweepRef, 0, fighter->GetPosition(), 1));
    EXPECT_EQ(tm.CountLog("Animation failed to start in SkillManager::StartSkill"), 1);
    // Level 0 disables the sweep; startSeed is reset so that the check below proves the seed 55
    // never reached the skill.
    sweep->SetSkillLevel(0);
    sweep->startSeed = 0;
    EXPECT_FALSE(fighter->StartSkill(kSweepRef, 0, fighter->GetPosition(), 55));
    EXPECT_EQ(sweep->startSeed, 0u);
}

TEST_F(SkillUse, TheWeaponPoolDrawsOverTheWeightsWithTheDefaultLast) {
    // Pool30 and Pool50 weigh 30 and 50, and the default's own weight is 10 per the assert below.
    const std::uint32_t pool30 = Id("Records/SkillUse/Pool30.dbr");
    const std::uint32_t pool50 = Id("Records/SkillUse/Pool50.dbr");
    const std::uint32_t fallback = manager().GetDefaultWPSkillId();
    ASSERT_EQ(manager().GetDefaultWPChanceWeight(), 10u);
    // 30 + 50: the default makes it up to 100.
    const std::pair<int, std::uint32_t> cases[] = {{0, pool30},  {30, pool30},   {31, pool50},
                                                   {80, pool50}, {81, fallback}, {100, fallback},
                                                   {101, 0}};
    for (const auto& [draw, expected] : cases) {
        FixedDraw random(draw);
        // The draw is streamed so a failure names the case.
        EXPECT_EQ(manager().SelectWeaponPoolSkill(random), expected) << draw;
        // Exactly one draw per selection, always over 0..100 for this manager.
        EXPECT_EQ(random.asked, (std::vector<std::pair<int, int>>{{0, 100}}));
    }

    // Weights above 100 together: the default keeps its own weight.
    Character* heavy = MakeCharacter("Records/SkillUse/HeavyPool.dbr");
    // A second character whose pool weights, with the default's, add to 140.
    heavy->GetSkillManager().LoadSkills("Records/SkillUse/HeavyPool.dbr", 2);
    heavy->GetSkillManager().LoadDefaultSkills();
    for (std::uint32_t id : heavy->GetSkillManager().GetSkillList())
        Enable(id);
    // The range ends at the summed 140 instead of 100; 135 lies in the default's share at the end.
    FixedDraw random(135);
    EXPECT_EQ(heavy->GetSkillManager().SelectWeaponPoolSkill(random),
              heavy->GetSkillManager().GetDefaultWPSkillId());
    EXPECT_EQ(random.asked, (std::vector<std::pair<int, int>>{{0, 140}}));

    // A disabled attack weighs nothing.
    Singleton<ObjectManager>::Get().GetObject<Skill>(pool30)->SetSkillLevel(0);
    // With Pool30 out, Pool50's 50 now starts at the bottom, so 10 picks it; the range stays
    // 0..100 because the default still fills the rest.
    FixedDraw again(10);
    EXPECT_EQ(manager().SelectWeaponPoolSkill(again), pool50);
    EXPECT_EQ(again.asked, (std::vector<std::pair<int, int>>{{0, 100}}));
}

TEST_F(SkillUse, TheNewestEnchantmentShowsButTheOldestEffectPack) {
    // The newest enchantment is the one shown; removing it shows the one before, and none left
    // gives "".
    manager().AddWeaponEnchantment(1, "Frost");
    manager().AddWeaponEnchantment(2, "Fire");
    EXPECT_EQ(manager().GetVisibleWeaponEnchantment(), "Fire");
    manager().RemoveWeaponEnchantment(2);
    EXPECT_EQ(manager().GetVisibleWeaponEnchantment(), "Frost");
    manager().RemoveWeaponEnchantment(1);
    EXPECT_EQ(manager().GetVisibleWeaponEnchantment(), "");

    // The empty name makes no pack, so skill 1 contributes one pack.
    manager().AddCharFxPak(1, {kGlowFx, ""});
    manager().AddCharFxPak(2, {kGlowFx, kGlowFx});
    // Skill 2 came later, so skill 1's pack stays current, with its count of 1.
    EXPECT_EQ(manager().GetCurrentFxPakSkillId(), 1u);
    EXPECT_EQ(manager().GetCurrentFxPakCount(), 1u);  // empty names make no pack
    // Removing a later entry leaves the current one untouched.
    manager().RemoveCharFxPak(2);
    EXPECT_EQ(manager().GetCurrentFxPakSkillId(), 1u);
    // Re-adding skill 2 and removing skill 1 makes skill 2 current with both of its packs.
    manager().AddCharFxPak(2, {kGlowFx, kGlowFx});
    manager().RemoveCharFxPak(1);
    EXPECT_EQ(manager().GetCurrentFxPakSkillId(), 2u);
    EXPECT_EQ(manager().GetCurrentFxPakCount(), 2u);
    manager().RemoveCharFxPak(2);
    // With no entries left both the id and the count are 0.
    EXPECT_EQ(manager().GetCurrentFxPakSkillId(), 0u);
    EXPECT_EQ(manager().GetCurrentFxPakCount(), 0u);
}

TEST_F(SkillUse, ASkillAddingItsEffectPacksAgainKeepsOneEntry) {
    // Three adds by the same skill leave one entry for it, which stays current ahead of skill 2.
    for (int cast = 0; cast < 3; ++cast)
        manager().AddCharFxPak(1, {kGlowFx});
    manager().AddCharFxPak(2, {kGlowFx, kGlowFx});
    EXPECT_EQ(manager().GetCharFxPakEntryCount(), 2u);
    EXPECT_EQ(manager().GetCurrentFxPakSkillId(), 1u);
    manager().RemoveCharFxPak(1);
    // Removing skill 1 hands the current entry to skill 2.
    EXPECT_EQ(manager().GetCurrentFxPakSkillId(), 2u);
}

TEST_F(SkillUse, AnAttackOnTheCharacterReachesTheSkillsWhoseOnHitIsActive) {
    RandomUniform random;
    ParametersCombat parameters(random);
    // The sweep's on-hit is not active yet, so it is not told.
    manager().UnderAttack(parameters);
    EXPECT_EQ(sweep->onHits, 0);
    sweep->onHitActive = true;
    manager().UnderAttack(parameters);
    EXPECT_EQ(sweep->onHits, 1);
    // Uninstalled skills are not asked.
    sweep->SetSkillLevel(0);
    // The unchanged state is sent back after the level drop, the same way Enable passes state on.
    SkillState state = sweep->GetSkillState();
    sweep->ReceiveStateUpdate(state, true);
    manager().UnderAttack(parameters);
    EXPECT_EQ(sweep->onHits, 1);
}

// Direct, probability and projectile attacks each reach the on-hit skill once; a retaliation does
// not.
TEST_F(SkillUse, EveryAttackButACounterAttackTellsTheOnHitSkills) {
    sweep->onHitActive = true;
    // An attacker built from the same record; its id is set as the attackerId of each attack.
    Character* foe = MakeCharacter(kSkillUser);
    ASSERT_NE(foe, nullptr);
    using Style = ParametersCombatStyle;
    struct Case {
        Style style;
        int told;
    };
    RandomUniform random;
    for (const Case& c : {Case{Style::Direct, 1}, Case{Style::Probability, 1},
                          Case{Style::Projectile, 1}, Case{Style::Retaliation, 0}}) {
        // Counted per case from the previous total, so each style is checked alone.
        const int before = sweep->onHits;
        ParametersCombat attack(random);
        attack.attackerId = foe->GetObjectId();
        attack.combatStyle = c.style;
        fighter->TakeAttack(attack);
        // The style is streamed as its number to name the failing case.
        EXPECT_EQ(sweep->onHits - before, c.told) << static_cast<int>(c.style);
    }
}

// Pets queued for initialisation wait for the manager's next Update.
TEST_F(SkillUse, WaitingPetsGetTheirFirstUpdateWithTheNextFrame) {
    auto& objects = Singleton<ObjectManager>::Get();
    auto* pet = objects.CreateObject<Character>();
    auto* dropped = objects.CreateObject<Character>();
    auto* gone = objects.CreateObject<Character>();
    manager().PushPetInitialize(pet);
    manager().PushPetInitialize(dropped);
    manager().PushPetInitialize(gone);
    manager().PushPetInitialize(nullptr);
    manager().PopPetInitialize(dropped);
    // The id is taken before destruction, since gone may not be used afterwards.
    const std::uint32_t goneId = gone->GetObjectId();
    objects.DestroyObject(gone);
    // Of four pushes, one popped and one whose object was destroyed, two entries remain queued.
    EXPECT_EQ(manager().GetPetsToInitialize().size(), 2u);
    EXPECT_FALSE(pet->HasDoneInitialUpdate());

    // One frame runs the queued pets' first update and empties the queue; the popped pet is left
    // untouched.
    manager().Update(10);
    EXPECT_TRUE(pet->HasDoneInitialUpdate());
    EXPECT_FALSE(dropped->HasDoneInitialUpdate());
    EXPECT_EQ(objects.GetObject(goneId), nullptr);
    EXPECT_TRUE(manager().GetPetsToInitialize().empty());
}

}  // namespace
}  // namespace GAME::test

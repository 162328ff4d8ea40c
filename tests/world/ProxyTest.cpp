// Spawn proxies on the machine that owns the game state: what a pool makes for a budget, how a
// proxy picks its pool (difficulty fallback, unified and unique groups), when it runs, what a
// saved proxy or ambush takes up again, how an ambush springs, and that the sample cave's
// proxies place the same creatures with the same ids on every load and every machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/net/NetworkIndexTable.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/streams/IOStream.h"
#include "Engine/world/InstanceGroupManager.h"
#include "Engine/world/World.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/CharacterEvents.h"
#include "Game/characters/Player.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEventListener.h"
#include "Game/core/GameEvents.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/items/Item.h"
#include "Game/quests/QuestNetMsg.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/actions/EntityActions.h"
#include "Game/quests/actions/NpcActions.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/proxies/ProxyAccessoryPool.h"
#include "Game/world/proxies/ProxyAmbush.h"
#include "Game/world/proxies/ProxyPool.h"
#include "players/PlayersTestSupport.h"
#include "support/FromProperties.h"
#include "support/NetTestGame.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Adds the JSON text to the record database under the given name, so later lookups by that name
// find it. A refusal fails the test and reports the name. ASSERT_TRUE inside a void helper returns
// only from the helper, so the calling test carries on after a refused record.
void Record(const std::string& name, const std::string& json) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(name, json)) << name;
}

// Maps object ids to their record names, keeping the order of the ids. An id whose object no
// longer exists is skipped, so the result can be shorter than the input.
std::vector<std::string> NamesOf(const std::vector<std::uint32_t>& ids) {
    std::vector<std::string> names;
    for (std::uint32_t id : ids)
        if (const Object* object = Objects().GetObject(id))
            names.push_back(object->GetObjectName());
    return names;
}

// Cheap stand-ins for monster records: entities with a classification.
void CommonRecords() {
    Record("T/A.dbr", R"({"Class": "Entity"})");
    Record("T/B.dbr", R"({"Class": "Entity"})");
    Record("T/C.dbr", R"({"Class": "Entity", "monsterClassification": "Champion"})");
    Record("T/Boss.dbr", R"({"Class": "Entity", "monsterClassification": "Boss"})");
    // The equation evaluates to 10, the spawn budget that the cases below trace against.
    Record("T/Budget10.dbr", R"({"difficultyEquation": "5*2"})");
    // Evaluates to 8, the budget used by the cutoff case.
    Record("T/Budget8.dbr", R"({"difficultyEquation": "4*2"})");
    // A budget below 0, a champion share of all that it reads as available, prices past the int
    // range.
    Record("T/BudgetPast.dbr", R"({"difficultyEquation": "0-3",
        "championDifficultyEquation": "availableChampionDifficulty*1",
        "characterDifficultyEquation": "entryDifficulty*10000000000"})");
}

// Each test gets a fresh object system, the shared test records and a random generator seeded
// alike. The weighted picks therefore repeat from run to run. `tm` is a member, so it is built
// before the constructor body runs and destroyed after ShutdownObjects in the destructor body.
class Proxies : public ::testing::Test {
protected:
    Proxies() {
        InitializeObjects();
        // A fixed seed makes every weighted draw in a test repeatable. Cases that expect an exact
        // pick depend on this seed.
        gGameEngine->GetRandomGen().Seed(7);
        CommonRecords();
    }
    ~Proxies() override { ShutdownObjects(); }

    // A proxy of the record, loaded after its unique id is set (as the level does).
    template <class T = Proxy>
    T* Make(const std::string& record, const UniqueId& id = UniqueId()) {
        // Returns null when the record cannot be made as T, so callers must check before use.
        T* proxy = Objects().CreateObjectFromFile<T>(record, 0, false);
        if (!proxy)
            return nullptr;
        proxy->SetUniqueId(id);
        // Load is where the pool is chosen and its objects are made. The tests read
        // GetPrimaryObjects right after Make, with no update in between.
        proxy->Load(Objects().GetLoadTable(record));
        return proxy;
    }
    // Names of the objects the proxy's pool made and still holds as primary objects, in the order
    // the proxy reports them.
    std::vector<std::string> PoolOf(Proxy* proxy) {
        std::vector<std::uint32_t> ids;
        proxy->GetPrimaryObjects(ids);
        return NamesOf(ids);
    }

    TestMachine tm{TestMachine::SampleDataDir()};
};

// Each case registers its own pool and proxy record, builds the proxy, and checks the names made.
// It also checks two log counts and that destroying the unplaced proxy destroys everything it
// made.
TEST_F(Proxies, APoolMakesWhatItsBudgetAndCountsAllow) {
    // One pool under test. `pool` is the inside of the pool's JSON object, `made` the expected
    // names in order, and the two ints the expected counts of the "below 0" and "held at 256" log
    // lines.
    struct Case {
        const char* what;
        const char* pool;
        const char* budget;             // the formula record, or none
        std::vector<std::string> made;  // "" matches any record
        int belowZeroLogs;
        int heldLogs;
    };
    // First case: budget 10 with two entries costing 4 each. Two picks take it from 10 to 6 to 2,
    // and 2 buys neither. spawnMin 3 then adds a third of the least difficult, which is T/A.dbr
    // here. Third case: at budget 8, B's cutoff of 5 keeps it out, so A (cost 3, limit 1) is
    // taken, leaving 5. B is then admitted and taken, which reaches spawnMax 2. Champion case: C
    // is taken first, leaving one regular slot under spawnMax 2.
    const Case cases[] = {
        {"picks until the budget runs out, then the minimum with the least difficult",
         R"("spawnMin": 3, "spawnMax": 5, "name1": "T/A.dbr", "weight1": 1, "difficulty1": 4,
            "name2": "T/B.dbr", "weight2": 1, "difficulty2": 4)",
         "T/Budget10.dbr",
         {"", "", "T/A.dbr"},
         0,
         0},
        {"an always-spawn entry comes as often as its defaulted limit, whatever the budget",
         R"("spawnMax": 3, "name1": "T/A.dbr", "difficulty1": 1, "name2": "T/B.dbr",
            "alwaysSpawn2": true)",
         nullptr,
         {"T/B.dbr", "T/B.dbr", "T/B.dbr"},
         0,
         0},
        {"a cutoff keeps a cheap entry out while the budget is large",
         R"("spawnMax": 2, "name1": "T/A.dbr", "weight1": 1, "difficulty1": 3, "limit1": 1,
            "name2": "T/B.dbr", "weight2": 1, "difficulty2": 1, "difficultyCutoff2": 5)",
         "T/Budget8.dbr",
         {"T/A.dbr", "T/B.dbr"},
         0,
         0},
        {"champions come first and count against the spawn maximum",
         R"("spawnMax": 2, "championMax": 1, "nameChampion1": "T/C.dbr",
            "weightChampion1": 1, "difficultyChampion1": 2,
            "name7": "T/A.dbr", "weight7": 1, "difficulty7": 1, "limit7": 9)",
         "T/Budget10.dbr",
         {"T/C.dbr", "T/A.dbr"},
         0,
         0},
        {"negative counts and prices are refused, not wrapped",
         R"("spawnMin": -2, "spawnMax": 1, "name1": "T/A.dbr", "weight1": 1,
            "difficulty1": -4)",
         nullptr,
         {"T/A.dbr"},
         2,
         0},
        {"a budget taken past the int range stays below 0, not wrapped round to a full one",
         R"("spawnMax": 4, "name1": "T/A.dbr", "alwaysSpawn1": true, "limit1": 2,
            "difficulty1": 1, "name2": "T/B.dbr", "weight2": 1)",
         "T/BudgetPast.dbr",
         {"T/A.dbr", "T/A.dbr"},
         0,
         0},
        {"weights that together pass the int range still pick",
         R"("spawnMax": 3, "name1": "T/A.dbr", "weight1": 2e9, "name2": "T/B.dbr",
            "weight2": 2e9)",
         nullptr,
         {"", "", ""},
         0,
         0},
        {"billions (which hung the load) are held at 256, each field named once",
         R"("spawnMin": 3e9, "spawnMax": 3e9, "name1": "T/A.dbr", "alwaysSpawn1": true,
            "limit1": 3e9)",
         nullptr, std::vector<std::string>(256, "T/A.dbr"), 0, 3},
    };
    // The case number keeps every case's record names distinct, for example T/Pool0.dbr and
    // T/Proxy0.dbr, because records added earlier stay in the database.
    int n = 0;
    for (const Case& c : cases) {
        const std::string pool = "T/Pool" + std::to_string(n) + ".dbr";
        const std::string proxy = "T/Proxy" + std::to_string(n++) + ".dbr";
        Record(pool, std::string("{") + c.pool + "}");
        // Builds, for example, {"Class": "Proxy", "pool1": "T/Pool0.dbr", "weight1": 1,
        // "difficultyEquationFile": "T/Budget10.dbr"}. The last key is left out when the case has
        // no budget record.
        Record(proxy,
               std::string(R"({"Class": "Proxy", "pool1": ")") + pool + R"(", "weight1": 1)" +
                   (c.budget ? std::string(R"(, "difficultyEquationFile": ")") + c.budget + "\""
                             : std::string()) +
                   "}");
        // Cleared per case, so the log counts below see only this proxy's load.
        tm.ClearLog();
        Proxy* made = Make(proxy);
        ASSERT_NE(made, nullptr) << c.what;
        const std::vector<std::string> names = PoolOf(made);
        // The count is asserted before the loop, so indexing `c.made[i]` stays in range.
        ASSERT_EQ(names.size(), c.made.size()) << c.what;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!c.made[i].empty()) {
                EXPECT_EQ(names[i], c.made[i]) << c.what << ", object " << i;
            }
        }
        // In the negative-values case, spawnMin -2 and difficulty1 -4 each give one "below 0"
        // line, two in all. In the billions case, spawnMin, spawnMax and limit1 each give one
        // "held at 256" line, three in all.
        EXPECT_EQ(tm.CountLog("below 0"), c.belowZeroLogs) << c.what;
        EXPECT_EQ(tm.CountLog("is 3000000000; held at 256"), c.heldLogs) << c.what;
        // Nothing placed: the pool's objects go with the proxy.
        std::vector<std::uint32_t> ids;
        // The ids are read before the destroy, because the proxy cannot be asked once it is gone.
        made->GetPrimaryObjects(ids);
        Objects().DestroyObject(made);
        // None of the proxy's objects was placed in the world, so each one goes away with the
        // proxy.
        for (std::uint32_t id : ids)
            EXPECT_EQ(Objects().GetObject(id), nullptr) << c.what;
    }
}

// A record classified Boss is made at most once among live proxies. The engine's in-game mark is
// what blocks a second proxy and is cleared when the maker is destroyed unplaced.
TEST_F(Proxies, AHeroOrBossIsMadeOncePerGame) {
    Record("T/BossPool.dbr",
           R"({"spawnMax": 1, "name1": "T/Boss.dbr", "alwaysSpawn1": true, "limit1": 1})");
    Record("T/BossProxy.dbr", R"({"Class": "Proxy", "pool1": "T/BossPool.dbr", "weight1": 1})");
    // Nor twice by one pool: a limit above 1, a weighted entry picked again, a champion twin.
    const char* once[] = {
        R"("spawnMax": 1, "name1": "T/Boss.dbr", "alwaysSpawn1": true, "limit1": 3)",
        R"("spawnMin": 3, "spawnMax": 3, "name1": "T/Boss.dbr", "weight1": 1)",
        R"("spawnMax": 2, "championMax": 1, "nameChampion1": "T/Boss.dbr", "weightChampion1": 1,
            "name1": "T/Boss.dbr", "alwaysSpawn1": true, "name2": "T/Boss.dbr", "weight2": 1)",
    };
    for (std::size_t i = 0; i < std::size(once); ++i) {
        const char* pool = once[i];
        const std::string name = "T/Once" + std::to_string(i);
        Record(name + "Pool.dbr", std::string("{") + pool + "}");
        Record(name + ".dbr",
               R"({"Class": "Proxy", "weight1": 1, "pool1": ")" + name + R"(Pool.dbr"})");
        Proxy* proxy = Make(name + ".dbr");
        EXPECT_EQ(PoolOf(proxy), std::vector<std::string>{"T/Boss.dbr"}) << pool;
        // Destroying each proxy clears the boss mark, so the next case and the checks below start
        // with no boss in the game.
        Objects().DestroyObject(proxy);
    }
    Proxy* first = Make("T/BossProxy.dbr");
    EXPECT_EQ(PoolOf(first), std::vector<std::string>{"T/Boss.dbr"});
    // The engine now records this boss as made, keyed by its record name.
    EXPECT_TRUE(gGameEngine->IsProxyHeroBossInGame("T/Boss.dbr"));
    // A second proxy of the same record gets an empty pool while the first still holds the boss.
    EXPECT_TRUE(PoolOf(Make("T/BossProxy.dbr")).empty());
    // Destroyed unplaced, the boss may be made again.
    Objects().DestroyObject(first);
    // Destroying the unplaced maker releases the mark, so the next proxy can make the boss again.
    EXPECT_FALSE(gGameEngine->IsProxyHeroBossInGame("T/Boss.dbr"));
    EXPECT_EQ(PoolOf(Make("T/BossProxy.dbr")).size(), 1u);
}

// Difficulty 0 reads pool1, 1 reads poolEpic1, and 2 reads poolLegendary1. A missing key falls
// back as the cases show: T/Epic.dbr at 2 uses its epic pool, and T/Plain.dbr at 1 and 2 uses
// pool1.
TEST_F(Proxies, DifficultyPicksItsKeysWithFallback) {
    Record("T/PoolA.dbr", R"({"spawnMax": 1, "name1": "T/A.dbr", "weight1": 1})");
    Record("T/PoolB.dbr", R"({"spawnMax": 1, "name1": "T/B.dbr", "weight1": 1})");
    Record("T/PoolC.dbr", R"({"spawnMax": 1, "name1": "T/C.dbr", "weight1": 1})");
    Record("T/Plain.dbr", R"({"Class": "Proxy", "pool1": "T/PoolA.dbr"})");
    Record("T/Epic.dbr", R"({"Class": "Proxy", "pool1": "T/PoolA.dbr",
                             "poolEpic1": "T/PoolB.dbr"})");
    Record("T/All.dbr", R"({"Class": "Proxy", "pool1": "T/PoolA.dbr",
                            "poolEpic1": "T/PoolB.dbr", "poolLegendary1": "T/PoolC.dbr"})");
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "T/All.dbr", "T/A.dbr"},  {1, "T/All.dbr", "T/B.dbr"},   {2, "T/All.dbr", "T/C.dbr"},
        {2, "T/Epic.dbr", "T/B.dbr"}, {2, "T/Plain.dbr", "T/A.dbr"}, {1, "T/Plain.dbr", "T/A.dbr"},
    };
    // The difficulty must be set before Make, because the pool key is read during Load.
    for (const auto& [difficulty, proxy, made] : cases) {
        gGameEngine->SetGameDifficulty(difficulty);
        EXPECT_EQ(PoolOf(Make(proxy)), std::vector<std::string>{made})
            << proxy << " at difficulty " << difficulty;
    }
}

// Two equally weighted pools (5 and 5), so each proxy on its own would pick either. The test
// checks that grouping overrides that independence: a unified band agrees on one pool, and a
// unique group lets only one member spawn.
TEST_F(Proxies, UnifiedGroupsShareThePoolAndUniqueGroupsSpawnOnce) {
    Record("T/PoolA.dbr", R"({"spawnMax": 1, "name1": "T/A.dbr", "weight1": 1})");
    Record("T/PoolB.dbr", R"({"spawnMax": 1, "name1": "T/B.dbr", "weight1": 1})");
    Record("T/Either.dbr", R"({"Class": "Proxy", "pool1": "T/PoolA.dbr", "weight1": 5,
                               "pool2": "T/PoolB.dbr", "weight2": 5})");
    InstanceGroupManager& groups = *InstanceGroupManager::Get();
    // Six seeds guard against a lucky draw. Four independent 50/50 picks would agree by chance
    // with probability 2 × (1/2)^4 = 1/8 for each seed.
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        gGameEngine->GetRandomGen().Seed(seed);
        // Proxy selections and groups are cleared so that each seed's groups and picks start
        // empty.
        gGameEngine->ClearProxyInfo();
        groups.ClearGroups();
        // Each walks a route of its own, listed before the group that makes it unified or unique.
        for (std::uint32_t band = 1; band <= 2; ++band)
            for (std::uint32_t i = 1; i <= 4; ++i)
                groups
                    .AddGroup("Route " + std::to_string(band) + std::to_string(i),
                              "ProxyPatrollers")
                    ->AddMember(UniqueId(band, seed, i, 0));
        // The type strings "Unified Proxies" and "Unique Proxies" are what make a group unified or
        // unique. The groups' own names are free.
        InstanceGroup* unified = groups.AddGroup("Band", "Unified Proxies");
        InstanceGroup* unique = groups.AddGroup("Lairs", "Unique Proxies");
        std::vector<std::string> bandPools;
        for (std::uint32_t i = 1; i <= 4; ++i) {
            unified->AddMember(UniqueId(1, seed, i, 0));
            // Each member must be added to the band before its proxy is made, since the pool is
            // settled during Load. `at(0)` throws if a proxy made nothing.
            bandPools.push_back(PoolOf(Make("T/Either.dbr", UniqueId(1, seed, i, 0))).at(0));
        }
        // All four band members took the pool that the first one took.
        EXPECT_EQ(std::count(bandPools.begin(), bandPools.end(), bandPools[0]), 4) << seed;
        for (std::uint32_t i = 1; i <= 3; ++i)
            unique->AddMember(UniqueId(2, seed, i, 0));
        int spawning = 0;
        for (std::uint32_t i = 1; i <= 3; ++i) {
            Proxy* lair = Make("T/Either.dbr", UniqueId(2, seed, i, 0));
            // An unselected lair builds no main pool at all, so having a pool and being selected
            // must agree for every lair.
            const bool selected = gGameEngine->IsUniqueProxySelected(lair);
            EXPECT_EQ(lair->GetMainPool() != nullptr, selected) << seed;
            spawning += selected ? 1 : 0;
        }
        // Exactly one of the three unique lairs spawns, whichever seed is used.
        EXPECT_EQ(spawning, 1) << seed;
    }
    // A proxy in no group is ordinary and never selected; an empty group selects nothing.
    Proxy* loner = Make("T/Either.dbr", UniqueId(3, 3, 3, 3));
    EXPECT_EQ(gGameEngine->GetProxyType(loner), ProxyType_None);
    EXPECT_FALSE(gGameEngine->IsUniqueProxySelected(loner));
    EXPECT_TRUE(gGameEngine->LoadAndSelectOneProxy(groups.AddGroup("Empty", "x")).IsNull());
    // 77 is a sentinel: a failed lookup returns false and leaves the output untouched.
    unsigned int pool = 77;
    EXPECT_FALSE(gGameEngine->GetUnifiedProxyPoolName("Empty", pool));
    EXPECT_EQ(pool, 77u);
}

// A formula that does not parse still yields a proxy. The log names the failing field with its
// record, and for the limits file also the formula text.
TEST_F(Proxies, FormulasThatDoNotParseAreLoggedWithTheirRecordAndField) {
    Record("T/BadLimits.dbr", R"({"minPlayerLevelEquationNormal": "averagePlayerLevel"})");
    // The trailing "+" leaves the expression incomplete.
    Record("T/BadBudget.dbr", R"({"difficultyEquation": "numberOfPlayers+"})");
    Record("T/BadFormulas.dbr", R"({"Class": "Proxy", "difficultyLimitsFile": "T/BadLimits.dbr",
                                    "difficultyEquationFile": "T/BadBudget.dbr"})");
    tm.ClearLog();
    ASSERT_NE(Make("T/BadFormulas.dbr"), nullptr);
    // One line per failing formula, so each count is exactly 1.
    EXPECT_EQ(tm.CountLog("Proxy Equation load failure : difficultyEquation T/BadBudget.dbr"), 1);
    EXPECT_EQ(tm.CountLog("(averagePlayerLevel) T/BadLimits.dbr minPlayerLevelEquationNormal"), 1);
}

TEST_F(Proxies, LimitsAndFormulasReadThePlayersLevels) {
    Record("T/Limits.dbr", R"({"minPlayerLevelEquationNormal": "(averagePlayerLevel*1)+10",
                               "maxPlayerLevelEquationNormal": "20+0"})");
    // The empty difficultyEquationFile checks that an empty file name is skipped, not looked up as
    // a record.
    Record("T/Limited.dbr", R"({"Class": "Proxy", "difficultyLimitsFile": "T/Limits.dbr",
                                "difficultyEquationFile": ""})");
    tm.ClearLog();
    // No player yet: the average is 0, the lower limit the formula gives from it, 10.
    EXPECT_EQ(Make("T/Limited.dbr")->GetLimitedAverageLevel(), 10u);
    EXPECT_EQ(tm.CountLog("was not found"), 0);  // the empty formula file is not asked for
    // A player of level 5: the limit formula reads 5 (not the 0 of before), the limit is 15.
    gGameEngine->GetPlayerManagerClient()->SetMainPlayer(
        MakePlayer(PlayerId(0, 0x55), L"Scout", 5)->GetObjectId());
    // The limit formula gives (5*1)+10 = 15, under the maximum of 20.
    EXPECT_EQ(Make("T/Limited.dbr")->GetLimitedAverageLevel(), 15u);
    Proxy* proxy = Make("T/Limited.dbr");
    // The second argument is bound as poolValue, so 4*3 = 12.
    EXPECT_EQ(proxy->RunEquation("poolValue*3", 4), 12);
    // An empty formula returns the passed value unchanged.
    EXPECT_EQ(proxy->RunEquation("", 4), 4);
    // An unparsable formula also falls back to the passed value, here 5.
    EXPECT_EQ(proxy->RunEquation("((", 5), 5);
    // Division by zero yields the int maximum rather than failing.
    EXPECT_EQ(proxy->RunEquation("poolValue/0", 4), std::numeric_limits<int>::max());
    // With poolValue 0 this is 0/0, which gives 0, not the int maximum of the line above.
    EXPECT_EQ(proxy->RunEquation("0/poolValue", 0), 0);
    float value = -1;
    // An unknown variable returns false and still resets the output from -1 to 0.
    EXPECT_FALSE(proxy->GetDesignerVariable("nonsense", value));
    EXPECT_EQ(value, 0.0f);
}

// Quest actions named after a proxy act on what it made; one that disables it stops it for good.
TEST_F(Proxies, QuestActionsReachAProxysObjectsAndDisableIt) {
    // An always-spawn entry with spawnMax 2 makes exactly two T/A.dbr, which the assertion on
    // `made` relies on.
    Record("T/QuestPool.dbr", R"({"spawnMax": 2, "name1": "T/A.dbr", "alwaysSpawn1": true})");
    Record("T/QuestProxy.dbr", R"({"Class": "Proxy", "pool1": "T/QuestPool.dbr", "weight1": 1})");
    auto kill = test::FromStrings<Action_KillCreature>({{"creatureRecord", "T/QuestProxy.dbr"}});
    auto disable = test::FromStrings<Action_DisableProxy>({{"proxy", "T/QuestProxy.dbr"}});
    Proxy* proxy = Make("T/QuestProxy.dbr");
    ASSERT_NE(proxy, nullptr);
    std::vector<std::uint32_t> made;
    proxy->GetPrimaryObjects(made);
    ASSERT_EQ(made.size(), 2u);
    // The disable is fired before the proxy's initial-update event, so it stays pending until that
    // event names the proxy.
    disable->Fire(0, false);
    GameEvent_GenericEntity appeared;
    appeared.objectName = proxy->GetObjectName();
    appeared.objectId = proxy->GetObjectId();
    // Sent under the proxy's record name and object id, so listeners naming T/QuestProxy.dbr bind
    // to it.
    SendGameEvent(appeared, "GenericEntityInitialUpdate");
    // The kill action's bound list is exactly the two objects the pool made, in the same order.
    EXPECT_EQ(kill->GetBound(), made);
    EXPECT_TRUE(proxy->IsDone());
    EXPECT_FALSE(disable->IsPendingFire());
}

// Named before its proxy first runs, a kill, invincibility or drop reaches the proxy's creatures
// as they come up: when the proxy binds them their brains know no body nor place yet.
TEST_F(Proxies, ActionsNamingAProxyWaitForItsCreaturesToComeUp) {
    Record("T/BeastAI.dbr", R"({"Class": "ControllerMonster"})");
    Record("T/Beast.dbr", R"({"Class": "Monster", "controller": "T/BeastAI.dbr"})");
    Record("T/Pack.dbr", R"({"spawnMax": 2, "name1": "T/Beast.dbr", "alwaysSpawn1": true})");
    Record("T/DenA.dbr", R"({"Class": "Proxy", "pool1": "T/Pack.dbr", "weight1": 1})");
    Record("T/DenB.dbr", R"({"Class": "Proxy", "pool1": "T/Pack.dbr", "weight1": 1})");
    Record("T/DenC.dbr", R"({"Class": "Proxy", "pool1": "T/Pack.dbr", "weight1": 1})");
    Record("T/Pebble.dbr", R"({"Class": "Item"})");
    // A fresh region gives the creatures a world place. The coordinates are the region's default
    // Coords.
    const WorldCoords den(World::Get().AddRegion(std::make_unique<Region>("Den")), Coords());
    // Per case: the den record the action names, the action, and a test that the action has
    // reached one creature.
    const struct {
        const char* den;
        std::unique_ptr<BoundAction> action;
        bool (*done)(const Monster&);
    } cases[] = {
        {"T/DenA.dbr", test::FromStrings<Action_KillCreature>({{"creatureRecord", "T/DenA.dbr"}}),
         [](const Monster& beast) { return !beast.IsAlive(); }},
        {"T/DenB.dbr", test::FromStrings<Action_SetCharacterInvincible>({{"npc", "T/DenB.dbr"}}),
         [](const Monster& beast) { return beast.IsInvincible(); }},
        {"T/DenC.dbr",
         test::FromStrings<Action_DropItemFromNpc>({{"npc", "T/DenC.dbr"},
                                                    {"item[0]", "T/Pebble.dbr"},
                                                    {"item[1]", "T/Pebble.dbr"},
                                                    {"item[2]", "T/Pebble.dbr"}}),
         [](const Monster& beast) {
             // The pebbles are checked by scanning every object for an in-world item in the
             // beast's region. Any one found counts, so the predicate does not depend on item ids.
             for (const std::uint32_t id : Objects().GetObjectIds()) {
                 const Item* item = Objects().GetObject<Item>(id);
                 if (item && item->IsInWorld() && item->GetRegion() == beast.GetRegion())
                     return true;
             }
             return false;
         }},
    };
    for (const auto& c : cases) {
        // The action fires before its proxy exists, so it must wait for the proxy's creatures.
        c.action->Fire(0, false);
        Proxy* proxy = Make(c.den);
        ASSERT_NE(proxy, nullptr);
        GameEvent_GenericEntity appeared;
        appeared.objectName = proxy->GetObjectName();
        appeared.objectId = proxy->GetObjectId();
        // This binds the action to the proxy's creatures. Their effect is only checked after each
        // creature enters the world and runs its own InitialUpdate below.
        SendGameEvent(appeared, "GenericEntityInitialUpdate");
        std::vector<std::uint32_t> made;
        proxy->GetPrimaryObjects(made);
        ASSERT_EQ(made.size(), 2u);
        for (std::uint32_t id : made) {
            auto* beast = Objects().GetObject<Monster>(id);
            ASSERT_NE(beast, nullptr);
            // The creature is added to the world before InitialUpdate, so it has a body and place
            // when the pending action reaches it.
            World::Get().AddEntity(beast, den, true);
            beast->InitialUpdate();
            EXPECT_TRUE(c.done(*beast)) << c.den;
        }
        // Once every creature has taken the action, the action is no longer pending.
        EXPECT_FALSE(c.action->IsPendingFire()) << c.den;
    }
}

// The deciding machine tells the others what a proxy made, naming the proxy by its network
// index; each machine binds the listeners of that name, and a skill action the list its name
// fills.
TEST_F(Proxies, AProxysSpawnTravelsByNetworkIndexToTheListenersOfItsName) {
    Record("T/QuestPool.dbr", R"({"spawnMax": 2, "name1": "T/A.dbr", "alwaysSpawn1": true})");
    Record("T/QuestProxy.dbr", R"({"Class": "Proxy", "pool1": "T/QuestPool.dbr", "weight1": 1})");
    // As the level loader fills it: the level's records in file order.
    NetworkIndexTable& names = NetworkIndexTable::Get();
    const std::uint32_t elsewhere = names.Add("T/Elsewhere.dbr");
    const std::uint32_t source = names.Add("T/QuestProxy.dbr");
    const std::uint32_t target = names.Add("T/Victims.dbr");
    // The target is written in a different case and with a backslash. Case 1 below still reaches
    // it by T/Victims.dbr's index, so name matching ignores both differences.
    auto fire = test::FromStrings<Action_FireSkill>(
        {{"skill", "T/Bolt.dbr"}, {"source", "T/QuestProxy.dbr"}, {"target", "t\\victims.DBR"}});
    // A proxy that is where the victims go: its list is not theirs.
    auto task = test::FromStrings<Action_TaskCreatureToLocation>(
        {{"creature", "T/Victims.dbr"}, {"location", "T/Elsewhere.dbr"}});

    Proxy* proxy = Make("T/QuestProxy.dbr");
    ASSERT_NE(proxy, nullptr);
    std::vector<std::uint32_t> made;
    proxy->GetPrimaryObjects(made);
    GameEvent_GenericEntity appeared;
    appeared.objectName = proxy->GetObjectName();
    appeared.objectId = proxy->GetObjectId();
    SendGameEvent(appeared, "GenericEntityInitialUpdate");
    // The deciding machine keeps one spawn entry per proxy, naming the proxy by its table index
    // with the objects it made.
    const auto& kept = QuestRepository::Get()->GetProxySpawns();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].proxyNameIndex, source);
    EXPECT_EQ(kept[0].primaryObjects, made);
    // The skill action's source names the proxy, so its bound list is the made objects.
    EXPECT_EQ(fire->GetBound(), made);

    using Ids = std::vector<std::uint32_t>;
    // Per case: the index sent, the sender, the objects sent, then the action lists expected after
    // receipt. `unknown` is the expected count of the unknown-index log line.
    const struct {
        std::uint32_t index;
        std::uint32_t sender;
        Ids sent, sources, targets;
        int unknown;
    } cases[] = {
        {target, PlayerId(1, 5), {0x71, 0x72}, made, {0x71, 0x72}, 0},  // the targets only
        {source, PlayerId(1, 5), {0x73}, {0x73}, {0x71, 0x72}, 0},
        {99, PlayerId(1, 5), {0x75}, {0x73}, {0x71, 0x72}, 1},
        {elsewhere, PlayerId(1, 5), {0x76}, {0x73}, {0x71, 0x72}, 0},
    };
    for (const auto& c : cases) {
        tm.ClearLog();
        QuestNetMsg_ProxySpawn spawn;
        spawn.proxyNameIndex = c.index;
        spawn.primaryObjects = c.sent;
        // The accessory ids do not appear in any expectation; only primary objects bind the
        // listeners here.
        spawn.accessoryObjects = {0x7201};
        std::vector<std::uint32_t> words;
        // The message is written with the sender's player id into 32-bit words, which is the form
        // RecvNetMsg reads.
        WriteProxySpawn(spawn, c.sender, words);
        // Receipt succeeds even for an unknown index, which is logged instead of refused.
        EXPECT_TRUE(QuestRepository::Get()->RecvNetMsg(words));
        EXPECT_EQ(fire->GetBound(), c.sources) << c.index;
        EXPECT_EQ(fire->GetTargets(), c.targets) << c.index;
        EXPECT_EQ(task->GetBound(), c.targets) << c.index;
        EXPECT_EQ(tm.CountLog("which no record of this level has"), c.unknown) << c.index;
    }
}

// A proxy restored from a state saved after it had run makes nothing and draws nothing. One saved
// before its first run builds its pool as usual.
TEST_F(Proxies, ARestoredProxyMakesNothingOnlyWhenItHadRun) {
    Record("T/PoolA.dbr", R"({"spawnMax": 3, "name1": "T/A.dbr", "weight1": 1})");
    Record("T/Run.dbr", R"({"Class": "Proxy", "pool1": "T/PoolA.dbr", "weight1": 1})");
    Proxy* original = Make("T/Run.dbr");
    // Disable marks the proxy done before its state is saved.
    original->Disable();
    BinaryWriter saved;
    original->SaveState(saved);

    // The generator state and object count are taken just before the restore. They show that
    // restoring a proxy that had run neither draws a random number nor makes objects.
    const std::uint32_t state = gGameEngine->GetRandomGen().GetState();
    const std::size_t objects = Objects().GetObjectCount();
    auto* restored = Objects().CreateObjectFromFile<Proxy>("T/Run.dbr", 0, false);
    BinaryReader reader(saved.GetBuffer());
    // The state is restored before Load, the order the level uses. Load then sees the saved done
    // flag and skips building a pool.
    restored->RestoreState(reader);
    restored->Load(Objects().GetLoadTable("T/Run.dbr"));
    EXPECT_TRUE(restored->IsDone());
    EXPECT_EQ(restored->GetMainPool(), nullptr);
    EXPECT_EQ(gGameEngine->GetRandomGen().GetState(), state);
    // The extra object is the restored proxy itself.
    EXPECT_EQ(Objects().GetObjectCount(), objects + 1);

    // Saved before its first update: it builds its pool and runs as if never saved.
    BinaryWriter unrun;
    // This proxy was saved straight after Make, before any update, so its saved state says it has
    // not run.
    Make("T/Run.dbr")->SaveState(unrun);
    auto* later = Objects().CreateObjectFromFile<Proxy>("T/Run.dbr", 0, false);
    BinaryReader unrunReader(unrun.GetBuffer());
    later->RestoreState(unrunReader);
    later->Load(Objects().GetLoadTable("T/Run.dbr"));
    EXPECT_FALSE(later->IsDone());
    EXPECT_EQ(PoolOf(later).size(), 3u);
}

TEST_F(Proxies, AnAccessoryChestCarriesTheBudgetAsItsLevel) {
    // The chest is made with the proxy's budget, 10 from T/Budget10.dbr, as its proxy level.
    Record("T/Stash.dbr", R"({"fixedItemChance": 100, "fixedItemWeight1": 5,
                             "fixedItemName2": "Records/Objects/Chests/OldChest.dbr"})");
    Record("T/Nothing.dbr", R"({"fixedItemChance": 100})");
    // Two weights of 2e9 add up to 4e9, past the int maximum of 2147483647. The pick must still
    // produce one chest.
    Record("T/Heavy.dbr", R"({"fixedItemChance": 100, "fixedItemWeight1": 2e9,
                             "fixedItemName1": "Records/Objects/Chests/OldChest.dbr",
                             "fixedItemWeight2": 2e9,
                             "fixedItemName2": "Records/Objects/Chests/OldChest.dbr"})");
    Record("T/Stashed.dbr", R"({"Class": "Proxy", "accessory1": "T/Stash.dbr",
                               "difficultyEquationFile": "T/Budget10.dbr"})");
    Record("T/Bare.dbr", R"({"Class": "Proxy", "accessory1": "T/Nothing.dbr"})");
    std::vector<std::uint32_t> ids;
    Make("T/Stashed.dbr")->GetAccessoryObjects(ids);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(Objects().GetObject<FixedItem>(ids[0])->GetProxyLevel(), 10u);
    Record("T/Heavily.dbr", R"({"Class": "Proxy", "accessory1": "T/Heavy.dbr"})");
    Make("T/Heavily.dbr")->GetAccessoryObjects(ids);
    EXPECT_EQ(ids.size(), 1u) << "weights past the int range together";
    ids.clear();
    // Without pool keys the pool choice is still drawn, before the accessory's chance and pick.
    const std::uint32_t before = gGameEngine->GetRandomGen().GetState();
    Proxy* bare = Make("T/Bare.dbr");
    EXPECT_EQ(gGameEngine->GetRandomGen().GetState(),
              RandomUniform::NextState(RandomUniform::NextState(RandomUniform::NextState(before))));
    bare->GetAccessoryObjects(ids);
    EXPECT_TRUE(ids.empty());
    // With no pool keys, the pool draw still happens but yields no main pool.
    EXPECT_EQ(bare->GetMainPool(), nullptr);
}

TEST_F(Proxies, PlacedMonstersKnowTheirProxyAndWalkItsGroupsRoute) {
    // The sample level supplies the Cave region and its floor, and is where the Boar record is
    // made.
    ASSERT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
    Record("T/Two.dbr", R"({"spawnMin": 2, "spawnMax": 2,
                           "name1": "Records/Creatures/Boar.dbr", "weight1": 1})");
    Record("T/Patrol.dbr", R"({"Class": "Proxy", "pool1": "T/Two.dbr", "weight1": 1})");
    InstanceGroupManager& groups = *InstanceGroupManager::Get();
    // The proxy and both patrol stops share the first three id parts and differ in the last.
    const UniqueId proxyId(4, 4, 4, 1), stopA(4, 4, 4, 2), stopB(4, 4, 4, 3);
    InstanceGroup* route = groups.AddGroup("Den Route", "ProxyPatrollers");
    route->AddMember(proxyId);
    // The stops group is given the route as its parent, which is how a patrol-point group belongs
    // to a patroller route.
    InstanceGroup* stops = groups.AddGroup("Den Stops", "Patrol Points", route);
    stops->AddMember(stopA);
    stops->AddMember(stopB);
    Proxy* proxy = Make("T/Patrol.dbr", proxyId);
    WorldVec3 at(World::Get().GetRegion("Cave"), Vec3(22, 0, 27));  // where the den stands
    // PutOnFloor drops the point onto the cave floor, so placement starts from ground level.
    at.PutOnFloor();
    World::Get().AddEntity(proxy, WorldCoords(at.region, Coords::FromOrigin(at.local)), true);
    // Placement happens on the proxy's first update, not in Load. The pool made in Load is placed
    // around the proxy's world position.
    proxy->InitialUpdate();
    std::vector<std::uint32_t> placed;
    proxy->GetPlacedObjects(placed);
    ASSERT_EQ(placed.size(), 2u);
    for (std::uint32_t id : placed) {
        auto* monster = Objects().GetObject<Monster>(id);
        ASSERT_TRUE(monster->IsInWorld());
        // Each placed monster names its proxy by record, with a sibling count of the two placed.
        EXPECT_EQ(monster->GetProxyParent(), "T/Patrol.dbr");
        EXPECT_EQ(monster->GetProxyNumSiblings(), 2u);
        // The brain learns its proxy and patrol points only when the monster itself comes up.
        // Reading the controller before this update would not show them.
        monster->InitialUpdate();
        const ControllerMonster* brain = monster->GetMonsterController();
        EXPECT_EQ(brain->GetProxy(), proxyId);
        // The patrol points come in the order the stops were added to their group.
        EXPECT_EQ(brain->GetPatrolPoints(), (std::vector<UniqueId>{stopA, stopB}));
    }
    // Run once: a second update places nothing more.
    proxy->InitialUpdate();
    proxy->GetPlacedObjects(placed);
    EXPECT_EQ(placed.size(), 2u);
}

// Room for two of three: the placed monsters count only each other as siblings, so killing
// what the proxy placed is killing all of them.
TEST_F(Proxies, PlacedMonstersCountOnlyThePlacedAsSiblings) {
    ASSERT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
    Record("T/Three.dbr", R"({"spawnMin": 3, "spawnMax": 3,
                             "name1": "Records/Creatures/Boar.dbr", "weight1": 1})");
    // A placement extent of 7 at (22, 0, 16) leaves room for only two of the three boars.
    Record("T/Wide.dbr", R"({"Class": "Proxy", "pool1": "T/Three.dbr", "weight1": 1,
                            "placementExtents": 7})");
    Proxy* proxy = Make("T/Wide.dbr");
    WorldVec3 at(World::Get().GetRegion("Cave"), Vec3(22, 0, 16));
    at.PutOnFloor();
    World::Get().AddEntity(proxy, WorldCoords(at.region, Coords::FromOrigin(at.local)), true);
    proxy->InitialUpdate();
    std::vector<std::uint32_t> placed, left;
    proxy->GetPlacedObjects(placed);
    // The one boar that was not placed stays among the primary objects.
    proxy->GetPrimaryObjects(left);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(left.size(), 1u);
    for (std::uint32_t id : placed)
        EXPECT_EQ(Objects().GetObject<Monster>(id)->GetProxyNumSiblings(), 2u);
}

// The sample cave, loaded on a machine seeded alike: what its proxies placed, with ids.
std::vector<std::pair<std::uint32_t, std::string>> LoadCave(std::uint32_t seed) {
    // The generator is seeded before the level loads, so every draw the proxies make follows from
    // the seed.
    gGameEngine->GetRandomGen().Seed(seed);
    EXPECT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
    std::vector<std::pair<std::uint32_t, std::string>> placed;
    // The loop walks a copy of the placed ids, so entities the proxies place during the loop do
    // not change the list being walked.
    for (std::uint32_t id : std::vector(World::Get().GetPlacedEntityIds()))
        if (auto* proxy = Objects().GetObject<Proxy>(id)) {
            proxy->InitialUpdate();
            std::vector<std::uint32_t> ids;
            proxy->GetPlacedObjects(ids);
            // An ambush holds its creatures waiting rather than placed, so its waiting list is
            // recorded instead.
            if (auto* ambush = dynamic_cast<ProxyAmbush*>(proxy))
                ids = ambush->GetWaitingObjects();
            for (std::uint32_t object : ids)
                placed.emplace_back(object, Objects().GetObject(object)->GetObjectName());
        }
    return placed;
}

TEST(SampleCaveProxies, EveryLoadAndEveryMachinePlacesTheSameCreatures) {
    std::vector<std::pair<std::uint32_t, std::string>> first;
    for (int load = 0; load < 2; ++load) {
        // Each load gets its own test machine and object system, so nothing carries over from the
        // load before.
        TestMachine tm(TestMachine::SampleDataDir());
        InitializeObjects();
        const auto placed = LoadCave(3);
        if (load == 0)
            first = placed;
        else
            EXPECT_EQ(placed, first);
        ShutdownObjects();
    }
    // The den (a champion among them), one chieftain of the two lairs, two waiting in ambush.
    ASSERT_GE(first.size(), 4u);
    // Exactly one chieftain appears among everything placed with seed 3.
    EXPECT_EQ(std::count_if(
                  first.begin(), first.end(),
                  [](const auto& p) { return p.second.find("Chieftain") != std::string::npos; }),
              1);

    // Server and clients each load the level and run its proxies alike.
    NetTestGame game(2, TestMachine::SampleDataDir());
    // OnEach runs the function on every machine and returns one list per machine. Three lists are
    // compared below.
    const auto placed = game.OnEach([] {
        InitializeObjects();
        // The network role is set before the level loads, so the proxies run under that role.
        if (gEngine->IsServer())
            gGameEngine->SetAsNetworkServer();
        else
            gGameEngine->SetAsNetworkClient();
        return LoadCave(3);
    });
    // A network game keeps its templates' products in ids of each machine's own, so its shared
    // ids differ from a single-player load's: the machines agree, the creatures are the same.
    EXPECT_EQ(placed[1], placed[0]);
    EXPECT_EQ(placed[2], placed[0]);
    const auto names = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& entry : list)
            out.push_back(entry.second);
        return out;
    };
    // Only the names are compared with the single-player load, since the ids there differ.
    EXPECT_EQ(names(placed[0]), names(first));
    // Every machine's object system is shut down. The function returns 0 only because OnEach
    // collects a value from each machine.
    game.OnEach([] {
        ShutdownObjects();
        return 0;
    });
}

TEST_F(Proxies, AnAmbushSpringsOnPlayersAndSavesWhatWaits) {
    ASSERT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
    Record("T/Pack.dbr", R"({"spawnMin": 3, "spawnMax": 3,
                             "name1": "Records/Creatures/Boar.dbr", "weight1": 1})");
    // An alert area of 5 and a population of 1 to 1 let at most one of the three boars out at a
    // time.
    Record("T/Ambush.dbr", R"({"Class": "ProxyAmbush", "pool1": "T/Pack.dbr", "weight1": 1,
                               "alertArea": 5, "minProxyPopulation": 1,
                               "maxProxyPopulation": 1})");
    Region* cave = World::Get().GetRegion("Cave");
    auto* ambush = Make<ProxyAmbush>("T/Ambush.dbr");
    World::Get().AddEntity(ambush, WorldCoords(cave, Coords::FromOrigin(Vec3(4, 0, 18))), true);
    ambush->InitialUpdate();
    // The first update makes the three boars and holds them waiting, none placed.
    ASSERT_EQ(ambush->GetWaitingObjects().size(), 3u);

    // Weeks with nobody near: the countdown stops at the int range's end, never wraps.
    for (int frame = 0; frame < 3; ++frame)
        ambush->UpdateSelf(std::numeric_limits<int>::max());
    EXPECT_EQ(ambush->GetWaitingObjects().size(), 3u) << "no player near";
    auto* player = Objects().CreateObjectFromFile<Player>("Records/Characters/Players/Warden.dbr");
    // The player stands at (6, 0, 18), 2 units from the ambush at (4, 0, 18), which is inside the
    // alert area of 5.
    World::Get().AddEntity(player, WorldCoords(cave, Coords::FromOrigin(Vec3(6, 0, 18))), true);
    ambush->UpdateSelf(100);
    // One update with a player near releases one boar, the population maximum of 1.
    ASSERT_EQ(ambush->GetActiveObjects().size(), 1u);
    const Entity* first = Objects().GetObject<Entity>(ambush->GetActiveObjects()[0]);
    // The released boar appears at the ambush's own position.
    EXPECT_EQ(first->GetCoords().GetPosition(), ambush->GetCoords().GetPosition());
    ambush->UpdateSelf(100);
    EXPECT_EQ(ambush->GetWaitingObjects().size(), 2u) << "the cap of one holds";
    // Destroying the active boar frees the single slot. The next update drops it from the active
    // list, and the one after releases another waiting boar.
    Objects().DestroyObject(Objects().GetObject(ambush->GetActiveObjects()[0]));
    ambush->UpdateSelf(100);  // prunes the gone one
    ambush->UpdateSelf(100);
    EXPECT_EQ(ambush->GetWaitingObjects().size(), 1u);

    // Saved with one waiting and one gone; a record of another class is never made.
    Objects().DestroyObject(Objects().GetObject(ambush->GetWaitingObjects()[0]));
    BinaryWriter saved;
    ambush->SaveState(saved);
    // A trailing word after the ambush's state is left unread and does not disturb the restore.
    saved.WriteUInt32(0);  // a trailing word nobody reads
    auto* restored = Objects().CreateObjectFromFile<ProxyAmbush>("T/Ambush.dbr", 0, false);
    BinaryReader reader(saved.GetBuffer());
    tm.ClearLog();
    restored->RestoreState(reader);
    restored->Load(Objects().GetLoadTable("T/Ambush.dbr"));
    EXPECT_TRUE(restored->GetWaitingObjects().empty());
    EXPECT_EQ(tm.CountLog("Unable to create and restore file (InvalidProxyObjectSaved)"), 1);

    BinaryWriter hostile;
    // Only the base proxy state is written. The ambush part is then written by hand: a count of 2
    // and two record names, the first a skill record rather than a creature.
    restored->Proxy::SaveState(hostile);
    hostile.WriteUInt32(2);
    hostile.WriteString("Records/Creatures/Skills/WolfBite.dbr");
    hostile.WriteString("Records/Creatures/Boar.dbr");
    auto* third = Objects().CreateObjectFromFile<ProxyAmbush>("T/Ambush.dbr", 0, false);
    BinaryReader hostileReader(hostile.GetBuffer());
    third->RestoreState(hostileReader);
    // Only the Boar record is made from the hand-written list. The skill record is not made as a
    // waiting creature.
    EXPECT_EQ(NamesOf(third->GetWaitingObjects()),
              std::vector<std::string>{"Records/Creatures/Boar.dbr"});
}

}  // namespace
}  // namespace GAME::test

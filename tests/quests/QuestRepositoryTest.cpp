/*
 * Tests loading quests from property text, running them through QuestRepository::Update, replaying
 * fired triggers, and saving and loading quest state in the foreground and in the background.
 * TriggerText, StepText and QuestText build that text by nesting: each trigger's outer brackets
 * are stripped when it goes into a step, and each block's "max" is set to the number of items
 * given. Action_TestCounter logs each firing with its label and whether it was a re-fire. Labels
 * turns that log into strings, adding "*" for a re-fire. A new session is set up by calling
 * QuestRepository::Destroy, loading the text again, loading any saved state, and then calling
 * gGameEngine->SuperPreRun, which runs what was restored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/Engine.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/PropertyText.h"
#include "Engine/triggers/Trigger.h"
#include "Game/core/GameEngine.h"
#include "Game/quests/Quest.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/QuestStateSaveThread.h"
#include "Game/quests/QuestStep.h"
#include "quests/QuestTestKinds.h"
#include "support/GameRootTest.h"
#include "support/NoNewThreads.h"
#include "support/TempFolder.h"
#include "support/TestMachine.h"

namespace GAME::test {
// Declares the test condition and action kinds under the names that the quest texts below use.
GAME_TRIGGER_CONDITION_KIND(Condition_TestSwitch)
GAME_TRIGGER_ACTION_KIND(Action_TestCounter)

namespace {

// A trigger of the text form: conditions by kind name, actions as (label, canDelay, canReFire),
// or as a kind's own block when they begin with its name.
std::string TriggerText(const std::vector<std::string>& conditions,
                        const std::vector<std::string>& actions, bool exclusive = false) {
    // Every condition is written as not negated, and all of them share the exclusive flag. For
    // example, TriggerText({"Condition_TestSwitch"}, {R"({"label": "hit"})"}) gives one switch
    // condition and one Action_TestCounter labelled "hit".
    std::string text = R"([{"trigger": [{"displayTag": "t"}, {"conditions": [{"max": )" +
                       std::to_string(conditions.size()) + "}";
    for (const auto& kind : conditions)
        text += R"(, {"condition": [{"name": ")" + kind +
                R"("}, {"negated": false}, {"exclusive": )" + (exclusive ? "true" : "false") +
                "}]}";
    text += R"(]}, {"actions": [{"max": )" + std::to_string(actions.size()) + "}";
    // An action that starts with its own {"name" block is used as it stands. Any other action
    // becomes the properties of an Action_TestCounter.
    for (const auto& action : actions)
        text += std::string(R"(, {"action": [)") +
                (action.starts_with(R"({"name")") ? "" : R"({"name": "Action_TestCounter"}, )") +
                action + "]}";
    return text + "]}]}]";
}

// The triggers and the completion must each be a bracketed array. substr(1, size - 2) strips the
// outer brackets so their blocks sit inside the step's own arrays.
std::string StepText(const std::string& name, const std::string& enabling,
                     const std::vector<std::string>& triggers, const std::string& completion) {
    std::string text = R"({"step": [{"properties": [{"name": ")" + name +
                       R"("}, {"enablingTokenFunction": ")" + enabling +
                       R"("}, {"nextTaskDescription": "after )" + name +
                       R"("}]}, {"triggers": [{"max": )" + std::to_string(triggers.size()) + "}";
    for (const auto& trigger : triggers)
        text += ", " + trigger.substr(1, trigger.size() - 2);
    // The completion is a single trigger and gets no "max" of its own.
    return text + R"(]}, {"completion": [)" + completion.substr(1, completion.size() - 2) + "]}]}";
}

// Every quest built here is titled "Boar Trouble" and has a rewardGold of 40, which the tests
// check against.
std::string QuestText(const std::vector<std::string>& steps) {
    std::string text =
        R"([{"quest": [{"title": "Boar Trouble"}, {"rewardGold": 40}]}, {"steps": [{"max": )" +
        std::to_string(steps.size()) + "}";
    for (const auto& step : steps)
        text += ", " + step;
    return text + "]}]";
}

// A trigger with no conditions and no actions. It fires on the first Update and completes any step
// that has only this trigger.
const std::string kNoTrigger = TriggerText({}, {});

class QuestRepositoryTest : public GameRootTest {
protected:
    // The action log outlives each repository, because Destroy does not clear it. Each test
    // therefore starts by emptying it, and tests that start a new session clear it themselves.
    void SetUp() override {
        GameRootTest::SetUp();
        Action_TestCounter::Log().clear();
    }

    Quest* Load(const std::string& path, const std::string& text) {
        return QuestRepository::Get()->LoadQuest(path, text);
    }
    // The game started anew: the quest read again and the state saved in `dir` loaded; null when
    // either fails.
    Quest* Reload(const std::string& text, const std::filesystem::path& dir) {
        // Destroy drops every loaded quest, so the text must be loaded again before the saved
        // state can be applied to it.
        QuestRepository::Destroy();
        Quest* quest = Load("Quests/Q.quest", text);
        if (!QuestRepository::Get()->LoadQuestState(dir, "Quests.rep"))
            return nullptr;
        // Runs the triggers restored from the state, the same way a game start does.
        gGameEngine->SuperPreRun();
        return quest;
    }
    static std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const auto& fired : Action_TestCounter::Log())
            labels.push_back(fired.label + (fired.reFire ? "*" : ""));
        return labels;
    }
};

struct EventRecorder : EventHandlerInterface {
    std::vector<std::string> names;
    std::vector<std::string> heard;
    explicit EventRecorder(std::vector<std::string> eventNames) : names(std::move(eventNames)) {
        for (const auto& name : names)
            Singleton<EventManager>::Get().Register(name, this);
    }
    ~EventRecorder() override {
        for (const auto& name : names)
            Singleton<EventManager>::Get().UnRegister(name, this);
    }
    std::string current;
    void HandleEvent(const GameEvent* event) override {
        // The casts are tried in this order, and an event is recorded only under the first type
        // that matches. The inherit-quest and unsolvable events are recorded as "handle", and any
        // other event type is not recorded.
        if (dynamic_cast<const GameEvent_QuestComplete*>(event))
            heard.push_back("complete");
        else if (dynamic_cast<const GameEvent_QuestHandle*>(event))
            heard.push_back("handle");
        else if (dynamic_cast<const GameEvent_Reward*>(event))
            heard.push_back("reward");
    }
};

// Ids are built from positions: the quest in the top byte, then the step, then the trigger, then
// the action in the low byte.
TEST_F(QuestRepositoryTest, ElementIdsFollowTheirPositionsAndForeignIdsFindNothing) {
    const std::string trigger = TriggerText({}, {R"({"label": "a"})", R"({"label": "b"})"});
    ASSERT_NE(Load("Quests/First.quest", QuestText({StepText("s", "", {kNoTrigger}, kNoTrigger)})),
              nullptr);
    Quest* quest = Load("Quests/Second.quest",
                        QuestText({StepText("s0", "", {kNoTrigger}, kNoTrigger),
                                   StepText("s1", "", {kNoTrigger, trigger}, kNoTrigger)}));
    ASSERT_NE(quest, nullptr);
    // This is the second quest loaded, so its quest byte is 1. Step 1, trigger 1 and action 1 give
    // 0x01010000, 0x01010100 and 0x01010101.
    EXPECT_EQ(quest->GetId(), 0x01000000u);
    EXPECT_EQ(quest->GetName(), "Boar Trouble");
    EXPECT_EQ(quest->GetRewardGold(0), 40);
    QuestStep* step = quest->GetQuestStepAtIndx(1);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetId(), 0x01010000u);
    EXPECT_EQ(step->GetTriggerOfIdx(1)->GetId(), 0x01010100u);
    QuestRepository& repo = *QuestRepository::Get();
    EXPECT_EQ(repo.FindActionById(0x01010101u), step->GetTriggerOfIdx(1)->GetActionAtIdx(1));
    // Each foreign id names a position that does not exist: quest 2, step 5, trigger 2, action 2
    // of a two-action trigger, or all ones.
    for (std::uint32_t foreign : {0x02000000u, 0x01050000u, 0x01010200u, 0x01010102u, 0xFFFFFFFFu})
        EXPECT_EQ(repo.FindActionById(foreign), nullptr) << std::hex << foreign;
    // The same path again is the same quest.
    EXPECT_EQ(Load("Quests/Second.quest", QuestText({})), nullptr);
    // Two quests: loading a path a second time added nothing.
    EXPECT_EQ(repo.GetQuests().size(), 2u);
}

TEST_F(QuestRepositoryTest, StepsCompleteWhenEveryTriggerFiredAndTheQuestIsInheritedFirst) {
    const std::string gated = TriggerText({"Condition_TestSwitch"}, {R"({"label": "hit"})"});
    Quest* quest =
        Load("Quests/Q.quest",
             QuestText({StepText("only", "", {gated, TriggerText({}, {R"({"label": "free"})"})},
                                 TriggerText({}, {R"({"label": "done"})"}))}));
    ASSERT_NE(quest, nullptr);
    EventRecorder events({"GameEvent_InheritQuest", "GameEvent_QuestComplete"});
    QuestRepository& repo = *QuestRepository::Get();
    // Only the trigger with no conditions fires. The switch is off, and the quest is not active
    // yet even though one of its triggers has fired.
    repo.Update(33);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"free"}));
    EXPECT_FALSE(quest->IsActive());

    QuestStep* step = quest->GetQuestStepAtIndx(0);
    // Turning on the switch by hand lets the gated trigger fire on the next Update.
    step->GetTriggerOfIdx(0)->GetConditionAtIdx(0)->SetSatisfied(true);
    repo.Update(33);
    // The step's completion, "done", runs after the last trigger of the step.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"free", "hit", "done"}));
    EXPECT_TRUE(step->IsComplete());
    EXPECT_FALSE(step->IsEnabled());
    EXPECT_TRUE(quest->IsComplete());
    // Completing the step shows its nextTaskDescription as the quest's summary.
    EXPECT_EQ(quest->GetSummaryTag(), "after only");
    EXPECT_EQ(events.heard, (std::vector<std::string>{"handle", "complete"}));
    EXPECT_EQ(repo.GetFiredTriggers().size(), 2u);

    step->OnCompletion(true, true, true);  // a second completion does nothing
    EXPECT_EQ(Labels().size(), 3u);
    EXPECT_EQ(events.heard.size(), 2u);
}

TEST_F(QuestRepositoryTest, HeldActionsWaitForTheFlagToClearOthersFireAtOnce) {
    Quest* quest = Load(
        "Quests/Q.quest",
        QuestText({StepText(
            "s", "",
            {TriggerText({}, {R"({"label": "held"}, {"canDelay": true})", R"({"label": "now"})"})},
            kNoTrigger)}));
    ASSERT_NE(quest, nullptr);
    QuestRepository& repo = *QuestRepository::Get();
    // With the flag set, an action marked canDelay is held, and the other action of the same
    // trigger fires at once.
    repo.EnableDelayedActions(true);
    repo.Update(33);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"now"}));
    repo.Update(33);
    // A second Update still leaves the held action waiting.
    EXPECT_EQ(repo.GetDelayedActionCount(), 1u);
    // Once the flag is cleared, the next Update runs the held action.
    repo.EnableDelayedActions(false);
    repo.Update(33);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"now", "held"}));
}

TEST_F(QuestRepositoryTest, AReplayedQuestRepeatsOnlyWhatMayRepeat) {
    const std::string text = QuestText({StepText(
        "s", "",
        {TriggerText({}, {R"({"label": "pay"})", R"({"label": "door"}, {"canReFire": true})"})},
        TriggerText({},
                    {R"({"label": "reward"})", R"({"label": "marker"}, {"canReFire": true})"}))});
    ASSERT_NE(Load("Quests/Q.quest", text), nullptr);
    QuestRepository* repo = QuestRepository::Get();
    repo->Update(33);
    ASSERT_EQ(Labels(), (std::vector<std::string>{"pay", "door", "reward", "marker"}));
    // The fired records are copied before Destroy drops the repository that holds them.
    const auto records = repo->GetFiredTriggers();

    // A new session: the quest read again, the fired triggers replayed.
    QuestRepository::Destroy();
    repo = QuestRepository::Get();
    Action_TestCounter::Log().clear();
    Quest* quest = Load("Quests/Q.quest", text);
    // Each record is added back by quest handle, step index, trigger index and target. SuperPreRun
    // then replays them, and only actions with canReFire run, which is why they appear with "*".
    for (const auto& record : records)
        repo->AddTrigger(record.questHandle, record.stepIdx, record.triggerIdx, record.target);
    EventRecorder events({"GameEvent_QuestComplete"});
    gGameEngine->SuperPreRun();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"door*", "marker*"}));
    EXPECT_TRUE(quest->IsComplete());
    EXPECT_EQ(events.heard, (std::vector<std::string>{"complete"}));
    // The replayed triggers count as fired, so a later Update runs nothing again.
    repo->Update(33);
    EXPECT_EQ(Labels().size(), 2u);
}

// A quest completed by another's action pays its steps' completions when the action first
// fires; the action's replay at a load (both flags clear) repeats only what may repeat.
TEST_F(QuestRepositoryTest, AQuestCompletedAgainByAReplayPaysNothingTwice) {
    const std::string completion =
        TriggerText({}, {R"({"label": "pay"})", R"({"label": "marker"}, {"canReFire": true})"});
    const std::string text =
        QuestText({StepText("s", "", {TriggerText({"Condition_TestSwitch"}, {})}, completion)});
    // A first completion with both flags set pays every completion action. A completion with both
    // flags clear runs as a replay, so only the canReFire action runs and it is marked "*".
    for (bool first : {true, false}) {
        QuestRepository::Destroy();
        Action_TestCounter::Log().clear();
        Quest* quest = Load("Quests/B.quest", text);
        ASSERT_NE(quest, nullptr);
        GameEvent_CompleteQuestNow complete;
        // The name differs from the loaded path in letter case and slashes, and still finds the
        // quest.
        complete.name = "quests\\b.quest";
        complete.first = complete.second = first;
        SendGameEvent(complete, "CompleteQuestNow");
        EXPECT_TRUE(quest->IsComplete()) << first;
        const std::vector<std::string> paid = {"pay", "marker"}, replayed = {"marker*"};
        EXPECT_EQ(Labels(), first ? paid : replayed);
    }
}

// A step's completion that completes its own quest reaches the step again while it completes.
TEST_F(QuestRepositoryTest, ACompletionThatCompletesItsOwnQuestRunsOnce) {
    const std::string completion =
        R"([{"trigger": [{"displayTag": "t"}, {"conditions": [{"max": 0}]}, )"
        R"({"actions": [{"max": 2}, )"
        R"({"action": [{"name": "Action_TestCounter"}, {"label": "pay"}, {"canReFire": true}]}, )"
        R"({"action": [{"name": "Action_CompleteQuestNow"}, )"
        R"({"questFile": "Quests/S.quest"}]}]}]}])";
    const std::string text =
        QuestText({StepText("a", "", {kNoTrigger}, completion),
                   StepText("b", "", {TriggerText({"Condition_TestSwitch"}, {})},
                            TriggerText({}, {R"({"label": "b"}, {"canReFire": true})"}))});
    // The same quest runs live through Update and as a replay of step 0, trigger 0, with target 0.
    for (bool replay : {false, true}) {
        QuestRepository::Destroy();
        Action_TestCounter::Log().clear();
        QuestRepository* repo = QuestRepository::Get();
        Quest* quest = Load("Quests/S.quest", text);
        ASSERT_NE(quest, nullptr);
        EventRecorder events({"GameEvent_QuestComplete"});
        if (replay) {
            repo->AddTrigger(quest->GetHandle(), 0, 0, 0);
            gGameEngine->SuperPreRun();
        } else {
            repo->Update(33);
        }
        EXPECT_TRUE(quest->IsComplete()) << replay;
        const std::vector<std::string> live = {"pay", "b"}, replayed = {"pay*", "b*"};
        // Step b's completion runs once after "pay", both live and replayed. The replay marks both
        // labels with "*".
        EXPECT_EQ(Labels(), replay ? replayed : live);
        // Only one completion event is raised, although step a's completion completes the quest
        // while it runs.
        EXPECT_EQ(events.heard, (std::vector<std::string>{"complete"})) << replay;
    }
}

// An empty formula or "1" enables the step. A token the player does not own leaves it disabled.
// "(1&" cannot be read, is logged once, and leaves the step disabled.
TEST_F(QuestRepositoryTest, StepsAreEnabledByTheirTokenFormula) {
    struct Case {
        const char* formula;
        bool enabled;
        int failures;
    } cases[] = {{"", true, 0}, {"1", true, 0}, {"hasKey", false, 0}, {"(1&", false, 1}};
    int index = 0;
    for (const Case& c : cases) {
        tm.ClearLog();
        // Each case gets its own path, because loading the same path again would load nothing.
        Quest* quest = Load("Quests/" + std::to_string(index++),
                            QuestText({StepText("s", c.formula, {kNoTrigger}, kNoTrigger)}));
        ASSERT_NE(quest, nullptr) << c.formula;
        EXPECT_EQ(quest->GetQuestStepAtIndx(0)->IsEnabled(), c.enabled) << c.formula;
        // Each case's quest is still loaded. Only the failure to read the formula is logged.
        EXPECT_EQ(tm.CountLog("failed.  Quest will not function."), c.failures) << c.formula;
    }
}

TEST_F(QuestRepositoryTest, AnUnknownConditionKindKeepsItsTriggerFromFiring) {
    Quest* quest = Load(
        "Quests/Q.quest",
        QuestText({StepText("s", "", {TriggerText({"Condition_NotBuilt"}, {R"({"label": "x"})"})},
                            kNoTrigger)}));
    ASSERT_NE(quest, nullptr);
    // The unknown kind is logged once by name. Its trigger then never fires, so the step never
    // completes.
    EXPECT_EQ(tm.CountLog("no condition kind is called \"Condition_NotBuilt\""), 1);
    QuestRepository::Get()->Update(33);
    EXPECT_TRUE(Labels().empty());
    EXPECT_FALSE(quest->GetQuestStepAtIndx(0)->IsComplete());
}

// Ids hold a position in one byte: a 257th step would alias the first.
TEST_F(QuestRepositoryTest, PositionsPastAByteAreNotReadSoIdsStayUnique) {
    // 300 steps with no triggers, more than one byte can number.
    std::vector<std::string> steps(300, StepText("s", "", {}, kNoTrigger));
    Quest* quest = Load("Quests/Long.quest", QuestText(steps));
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->GetStepCount(), 256u);
    EXPECT_EQ(tm.CountLog("300 steps, of which only the first 256 are read"), 1);
    // The last step read is index 255, in the second byte of the first loaded quest's ids.
    EXPECT_EQ(quest->GetQuestStepAtIndx(255)->GetId(), 0x00FF0000u);
}

// Each bad text is refused, and the log names its file or what is wrong with it. A refused load
// takes no path, so the same path can be tried again in the next case.
TEST_F(QuestRepositoryTest, BadQuestFilesAreRefusedWithTheirName) {
    struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {"[", "Quests/Bad.quest: not a JSON text"},
        {R"({"quest": 1})", "not an array of properties"},
        {R"([{"quest": [{"title": null}]}])", "\"title\" has a value of no property kind"},
        {R"([{"quest": [{"rewardGold": {"u64": 1}}]}])", "is not {\"u32\": n}"},
        {R"([{"a": 1, "b": 2}])", "exactly one key"},
        {"\x01\x02garbage", "holds no readable quest"},
        {"", "has no \"quest\" block"},
        {"[]", "has no \"quest\" block"},
    };
    for (const Case& c : cases) {
        tm.ClearLog();
        EXPECT_EQ(Load("Quests/Bad.quest", c.text), nullptr) << c.text;
        EXPECT_EQ(tm.CountLog(c.logged), 1) << c.text;
    }
    EXPECT_TRUE(QuestRepository::Get()->GetQuests().empty());
}

// A quest file that loads but cannot work as written tells its author once, naming file and quest.
TEST_F(QuestRepositoryTest, QuestsThatLoadButCannotWorkAreLoggedOnceWithTheirFile) {
    // This record exists so that the fine case naming T/Boar.dbr has nothing to report.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("T/Boar.dbr", "{}"));
    // One trigger holding `element` ("condition" or "action" block) in a quest of one step.
    auto with = [](const std::string& block, const std::string& kind, const std::string& props) {
        // Builds a one-step quest with no triggers, whose completion trigger holds only the given
        // condition or action. The "max" of the other block is 0.
        const bool condition = block == "condition";
        const std::string element =
            R"({")" + block + R"(": [{"name": ")" + kind + "\"}, " + props + "]}";
        return QuestText({StepText(
            "s", "", {},
            R"([{"trigger": [{"conditions": [{"max": )" + (condition ? "1}, " + element : "0}") +
                R"(]}, {"actions": [{"max": )" + (condition ? "0}" : "1}, " + element) + "]}]}]")});
    };
    // Case i is loaded as Qi, so each expected log line names its own file.
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"quest": [{"title": "Boar Trouble"}]}])",
         "Quests/Q0.quest: quest \"Boar Trouble\" has no \"steps\" block"},
        {with("condition", "Condition_KillCreature", R"({"creatureRecord": "T/Bore.dbr"})"),
         "Quests/Q1.quest: quest \"Boar Trouble\": Condition_KillCreature \"creatureRecord\" "
         "names record \"T/Bore.dbr\""},
        {with("condition", "Condition_OnQuestComplete", R"({"questFile": "Quests/Gone.quest"})"),
         "Quests/Q2.quest: quest \"Boar Trouble\": Condition_OnQuestComplete \"questFile\" "
         "names quest file \"Quests/Gone.quest\""},
        {with("action", "Action_KillCreature", R"({"creatureRecord": "T/Gone.dbr"})"),
         "Action_KillCreature \"creatureRecord\" names record \"T/Gone.dbr\""},
        {with("action", "Action_BestowQuest", R"({"questFile": "Quests/Gone.quest"})"),
         "Action_BestowQuest \"questFile\" names quest file \"Quests/Gone.quest\""},
        {with("action", "Action_CompleteQuestNow", R"({"questFile": "Quests/Lost.quest"})"),
         "Action_CompleteQuestNow \"questFile\" names quest file \"Quests/Lost.quest\""},
        {with("condition", "Condition_KillCreatureHerd", R"({"creatureRecord": "T/Herd.dbr"})"),
         "Condition_KillCreatureHerd \"creatureRecord\" names record \"T/Herd.dbr\""},
        {with("condition", "Condition_MoveCompleted", R"({"characterRecord": "T/Walk.dbr"})"),
         "Condition_MoveCompleted \"characterRecord\" names record \"T/Walk.dbr\""},
        {with("action", "Action_TaskCreatureToLocation", R"({"creature": "T/Task.dbr"})"),
         "Action_TaskCreatureToLocation \"creature\" names record \"T/Task.dbr\""},
    };
    // Loaded names: nothing to say.
    const std::string fine[] = {
        with("condition", "Condition_KillCreature", R"({"creatureRecord": "T/Boar.dbr"})"),
        with("action", "Action_CompleteQuestNow", R"({"questFile": "Quests/Q0.quest"})")};
    tm.ClearLog();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(Load("Quests/Q" + std::to_string(i) + ".quest", cases[i].first), nullptr);
    for (std::size_t i = 0; i < std::size(fine); ++i)
        EXPECT_NE(Load("Quests/Fine" + std::to_string(i) + ".quest", fine[i]), nullptr);
    // References are checked once all quests are loaded, so a quest file named by an earlier quest
    // can still be found. The Update that follows must not log any of them again.
    QuestRepository::Get()->ReportMissingReferences();
    QuestRepository::Get()->Update(33);
    for (const auto& [text, logged] : cases)
        EXPECT_EQ(tm.CountLog(logged), 1) << logged;
    // Every case except the first, which has no steps block, names something that is not loaded.
    EXPECT_EQ(tm.CountLog("which is not loaded"), static_cast<int>(std::size(cases)) - 1);
}

// A "max" that disagrees with the blocks after it is logged with the file, and a missing block is
// not made up: an empty step would keep its quest from ever completing.
TEST_F(QuestRepositoryTest, AMaxThatDisagreesWithItsBlocksIsLoggedAndNothingIsMadeUp) {
    // Replaces the first occurrence of `from`, which must be in the text.
    auto edit = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string step = StepText("s", "", {kNoTrigger}, kNoTrigger);
    const std::string twoTriggers = StepText("s", "", {kNoTrigger, kNoTrigger}, kNoTrigger);
    const std::string condition = TriggerText({"Condition_TestSwitch"}, {});
    // The first case says 2 steps but has one. The second says 1 trigger but has two, and the
    // extra trigger is not read. The third says 2 conditions but has one.
    const std::pair<std::string, const char*> cases[] = {
        {edit(QuestText({step}), R"("steps": [{"max": 1})", R"("steps": [{"max": 2})"),
         "quest \"Boar Trouble\": \"max\" is 2, but only 1 \"step\" blocks follow"},
        {QuestText({edit(twoTriggers, R"("triggers": [{"max": 2})", R"("triggers": [{"max": 1})")}),
         "step \"s\": \"max\" is 1, but more \"trigger\" blocks follow; they are not read"},
        {QuestText({StepText(
             "s", "",
             {edit(condition, R"("conditions": [{"max": 1})", R"("conditions": [{"max": 2})")},
             kNoTrigger)}),
         "trigger \"t\": \"max\" is 2, but only 1 \"condition\" blocks follow"},
    };
    std::vector<Quest*> quests;
    for (const auto& [text, logged] : cases) {
        tm.ClearLog();
        // Quests are loaded as Q0, Q1 and Q2, the names the expected log lines use.
        quests.push_back(Load("Quests/Q" + std::to_string(quests.size()) + ".quest", text));
        ASSERT_NE(quests.back(), nullptr) << logged;
        // No step is added to make up the count.
        EXPECT_EQ(quests.back()->GetStepCount(), 1u) << logged;
        EXPECT_EQ(tm.CountLog(std::string("Quests/Q") + std::to_string(quests.size() - 1) +
                              ".quest: " + logged),
                  1)
            << logged;
    }
    // The one real step of the first quest has a trigger with no conditions, so the quest still
    // completes.
    QuestRepository::Get()->Update(33);
    EXPECT_TRUE(quests[0]->IsComplete());
}

// A quest file that breaks off after its elements registered is left out with their
// registrations: nothing of it stays for an event to reach.
TEST_F(QuestRepositoryTest, AQuestFileThatBreaksOffLeavesNoRegistrations) {
    // A conversation-start condition registers a listener when its quest loads.
    const std::string trigger =
        R"([{"trigger": [{"displayTag": "t"}, {"conditions": [{"max": 1}, {"condition": [)"
        R"({"name": "Condition_ConversationStart"}, {"negated": false}, {"exclusive": false}, )"
        R"({"personRecord": "Npcs/Bob.dbr"}]}]}, {"actions": [{"max": 0}]}]}])";
    std::string error;
    // ReadPropertyText turns the text into the byte form that Load also accepts.
    const auto parsed = ReadPropertyText(QuestText({StepText("a", "", {trigger}, kNoTrigger)}),
                                         "Quests/Q.quest", error);
    ASSERT_NE(parsed, nullptr) << error;
    const std::vector<std::uint8_t>& bytes = parsed->GetBytes();
    ASSERT_NE(Load("Quests/Whole.quest", std::string(bytes.begin(), bytes.end())), nullptr);
    const std::size_t whole = QuestRepository::Get()->GetListenerCount();
    // Dropping the last byte makes the load fail. The listener count returns to what it was, so
    // the conditions that registered before the break were unregistered.
    EXPECT_EQ(Load("Quests/Cut.quest", std::string(bytes.begin(), bytes.end() - 1)), nullptr);
    EXPECT_EQ(QuestRepository::Get()->GetListenerCount(), whole);
}

TEST_F(QuestRepositoryTest, OnlyExclusiveConditionsOfThisWorldMakeAQuestUnsolvable) {
    Quest* quest = Load(
        "Quests/Q.quest",
        QuestText(
            {StepText("s", "", {TriggerText({"Condition_TestSwitch"}, {R"({"label": "x"})"}, true)},
                      kNoTrigger)}));
    ASSERT_NE(quest, nullptr);
    EventRecorder events({"GameEvent_QuestUnsolvable"});
    QuestRepository& repo = *QuestRepository::Get();
    // A condition id that is not hexadecimal is logged and ignored.
    repo.CompleteCondition("not hex");
    // An id of a quest that is not loaded and an id with no matching condition both leave the
    // quest as it was.
    repo.RecvConditionSet({0x05000000u, 0x00000001u});  // no such quest; no such condition
    EXPECT_FALSE(quest->IsUnsolvable());
    // Condition 0 of trigger 0, step 0, quest 0 is the exclusive switch, so the quest becomes
    // unsolvable and counts as complete.
    repo.CompleteCondition("0x00000000");
    EXPECT_TRUE(quest->IsUnsolvable());
    EXPECT_TRUE(quest->IsComplete());
    EXPECT_EQ(events.heard, (std::vector<std::string>{"handle"}));
    EXPECT_TRUE(Labels().empty());  // an unsolvable quest pays nothing
    EXPECT_EQ(tm.CountLog("\"not hex\" is not a hexadecimal condition id"), 1);
}

TEST_F(QuestRepositoryTest, RewardsAreKeptOnceAndAnnouncedAgainOnRequest) {
    QuestRepository& repo = *QuestRepository::Get();
    EventRecorder events({"GameEvent_Reward"});
    GameEvent_Reward reward;
    reward.region = 2;
    reward.text = L"40 gold";
    // The reward is stored once. Each SimulateRewards announces it again, so the recorder hears
    // three events: the first and two repeats.
    SendGameEvent(reward, "Reward");
    repo.SimulateRewards();
    repo.SimulateRewards();
    ASSERT_EQ(repo.GetRewards().size(), 1u);
    EXPECT_EQ(repo.GetRewards()[0].text, L"40 gold");
    EXPECT_EQ(events.heard.size(), 3u);
}

// Saved with the quest part-way, a reload takes up the fired triggers (also when written in the
// background); a state written for another version of the quest file is ignored.
TEST_F(QuestRepositoryTest, QuestStateSurvivesASaveAndIgnoresAnotherFilesState) {
    const std::string text =
        QuestText({StepText("a", "", {TriggerText({}, {R"({"label": "a"})"})}, kNoTrigger),
                   StepText("b", "", {TriggerText({"Condition_TestSwitch"}, {})}, kNoTrigger)});
    const TempFolder temp("quest-state");
    const std::filesystem::path& dir = temp.Path();
    std::filesystem::remove_all(dir);
    // The first round saves in the foreground and the second in the background. WaitDone makes
    // sure the files are written before the reload.
    for (bool background : {false, true}) {
        ASSERT_NE(Load("Quests/Q.quest", text), nullptr);
        QuestRepository::Get()->Update(33);
        ASSERT_TRUE(QuestRepository::Get()->SaveQuestState(dir, "Quests.rep", background));
        QuestRepository::Get()->WaitDone();

        Quest* quest = Reload(text, dir);
        ASSERT_NE(quest, nullptr);
        EXPECT_TRUE(quest->GetQuestStepAtIndx(0)->IsComplete()) << background;
        EXPECT_FALSE(quest->GetQuestStepAtIndx(1)->IsComplete()) << background;
        // State written for this exact text leaves no quest marked bad.
        EXPECT_TRUE(QuestRepository::Get()->GetBadQuests().empty());
        QuestRepository::Destroy();
    }
    // One added space is enough to make this a different quest file, so the saved state is
    // dropped. The step is not complete, the quest is listed as bad, and no fired triggers are
    // kept.
    Quest* changed = Load("Quests/Q.quest", text + " ");
    QuestRepository::Get()->LoadQuestState(dir, "Quests.rep");
    gGameEngine->SuperPreRun();
    EXPECT_FALSE(changed->GetQuestStepAtIndx(0)->IsComplete());
    EXPECT_EQ(QuestRepository::Get()->GetBadQuests().size(), 1u);
    EXPECT_TRUE(QuestRepository::Get()->GetFiredTriggers().empty());
}

// Actions a conversation holds back when the game is saved run after the load, once, as a first
// firing: a quest completed by one pays its completions, a door its author forbade to repeat
// (which a replay skips) opens.
TEST_F(QuestRepositoryTest, ActionsHeldAtASaveRunOnceAfterTheLoad) {
    const std::string text = QuestText({StepText(
        "s", "",
        {TriggerText({},
                     {R"({"label": "pay"}, {"canDelay": true})",
                      R"({"label": "door"}, {"canDelay": true}, {"canReFire": true})",
                      R"({"name": "Action_CompleteQuestNow"}, {"questFile": "Quests/B.quest"})",
                      R"({"name": "Action_OpenDoor"}, {"door": "D.dbr"}, {"canReFire": false})"})},
        TriggerText({}, {R"({"label": "reward"}, {"canDelay": true})"}))});
    const std::string other =
        QuestText({StepText("b", "", {}, TriggerText({}, {R"({"label": "bonus"})"}))});
    const TempFolder temp("quest-held");
    ASSERT_NE(Load("Quests/Q.quest", text), nullptr);
    ASSERT_NE(Load("Quests/B.quest", other), nullptr);
    QuestRepository::Get()->EnableDelayedActions(true);
    QuestRepository::Get()->Update(33);
    // Five actions are held by the delay flag at the time of the first save.
    ASSERT_EQ(QuestRepository::Get()->GetDelayedActionCount(), 5u);
    // The first round restores the five held actions and runs them as first firings. "bonus" runs
    // because quest B is completed. The second round saves after they have run, so nothing is held
    // and the replay runs only "door", marked "*".
    for (const auto& [expected, held] :
         {std::pair{std::vector<std::string>{"pay", "door", "bonus", "reward"}, 5u},
          std::pair{std::vector<std::string>{"door*"}, 0u}}) {
        ASSERT_TRUE(QuestRepository::Get()->SaveQuestState(temp.Path(), "Quests.rep", false));
        QuestRepository::Destroy();
        Action_TestCounter::Log().clear();
        ASSERT_NE(Load("Quests/Q.quest", text), nullptr);
        ASSERT_NE(Load("Quests/B.quest", other), nullptr);
        ASSERT_TRUE(QuestRepository::Get()->LoadQuestState(temp.Path(), "Quests.rep"));
        EXPECT_EQ(QuestRepository::Get()->GetDelayedActionCount(), held);
        gGameEngine->SuperPreRun();
        QuestRepository::Get()->Update(33);
        QuestRepository::Get()->Update(33);
        EXPECT_EQ(Labels(), expected);
    }
}

// A state file cut short or emptied, or a count no writer makes, fails the load, so the
// host leaves the files as they were rather than save the quest over them as never begun.
TEST_F(QuestRepositoryTest, ADamagedQuestStateFailsTheLoad) {
    // The herd condition gives the state file a kill count to damage.
    const std::string text = QuestText({StepText(
        "a", "",
        {TriggerText({}, {R"({"label": "a"})"}), TriggerText({"Condition_KillCreatureHerd"}, {})},
        kNoTrigger)});
    const TempFolder temp("quest-damaged");
    const std::filesystem::path& dir = temp.Path();
    // Overwrites the four bytes after the first occurrence of key with 0xFF. The key must be in
    // the file.
    auto negate = [](std::vector<char>& bytes, const std::string& key) {
        const auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
        std::fill_n(at + static_cast<std::ptrdiff_t>(key.size()), 4, '\xff');
    };
    for (const std::string damage :
         {"cut", "empty", "numberOfTriggers", "numRewards", "killCount"}) {
        std::filesystem::remove_all(dir);
        Quest* quest = Load("Quests/Q.quest", text);
        QuestRepository::Get()->Update(33);
        ASSERT_TRUE(QuestRepository::Get()->SaveQuestState(dir, "Quests.rep", false));
        // The trigger and reward counts are in Quests.rep. A cut, an emptied file or a kill count
        // hits the quest's own state file.
        const bool stateFile = damage != "numberOfTriggers" && damage != "numRewards";
        const std::filesystem::path path =
            stateFile ? dir / QuestStateFileName(*quest) : dir / "Quests.rep";
        std::vector<char> bytes(std::filesystem::file_size(path));
        std::ifstream(path, std::ios::binary).read(bytes.data(), std::ssize(bytes));
        // "cut" drops the last 20 bytes, and "empty" leaves none.
        if (damage == "cut" || damage == "empty")
            bytes.resize(damage == "cut" ? bytes.size() - 20 : 0);
        else
            negate(bytes, damage);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::ssize(bytes));
        QuestRepository::Destroy();
        Load("Quests/Q.quest", text);
        // A fresh repository holding the same quest must refuse the damaged state.
        EXPECT_FALSE(QuestRepository::Get()->LoadQuestState(dir, "Quests.rep")) << damage;
        QuestRepository::Destroy();
    }
}

// The save thread writes while the game goes on: each request is the quests as they were when
// it was made, and the game thread keeps stepping them meanwhile. ThreadSanitizer runs this.
TEST_F(QuestRepositoryTest, SavesInTheBackgroundWhileTheQuestsStep) {
    const std::string switched = TriggerText({"Condition_TestSwitch"}, {R"({"label": "b"})"});
    const std::string text =
        QuestText({StepText("a", "", {TriggerText({}, {R"({"label": "a"})"})}, kNoTrigger),
                   StepText("b", "", {switched}, kNoTrigger)});
    const TempFolder temp("quest-play");
    const std::filesystem::path& dir = temp.Path();
    std::filesystem::remove_all(dir);
    Quest* quest = Load("Quests/Q.quest", text);
    ASSERT_NE(quest, nullptr);
    QuestRepository& repo = *QuestRepository::Get();
    // Every frame requests a background save. The switch goes on at frame 25, so the later
    // requests hold step b complete.
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 25)
            quest->GetQuestStepAtIndx(1)->GetTriggerOfIdx(0)->GetConditionAtIdx(0)->SetSatisfied(
                true);
        repo.Update(33);
        ASSERT_TRUE(repo.SaveQuestState(dir, "Quests.rep", true));
    }
    repo.WaitDone();
    Quest* reloaded = Reload(text, dir);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->GetQuestStepAtIndx(1)->IsComplete());  // the last request won
}

// A save made while an older request is still being written in the background is the one that
// stays on disk.
TEST_F(QuestRepositoryTest, ASaveAfterABackgroundRequestKeepsItsOwnState) {
    const std::string text =
        QuestText({StepText("a", "", {TriggerText({"Condition_TestSwitch"}, {})}, kNoTrigger)});
    const TempFolder temp("quest-order");
    const std::filesystem::path& dir = temp.Path();
    // Repeated 20 times because whether the background write ends before or after the foreground
    // one varies from run to run.
    for (int round = 0; round < 20; ++round) {
        std::filesystem::remove_all(dir);
        Quest* quest = Load("Quests/Q.quest", text);
        ASSERT_NE(quest, nullptr);
        QuestRepository& repo = *QuestRepository::Get();
        // The background request holds the state before the switch. The foreground save that
        // follows holds step a complete and must be the one kept.
        ASSERT_TRUE(repo.SaveQuestState(dir, "Quests.rep", true));
        quest->GetQuestStepAtIndx(0)->GetTriggerOfIdx(0)->GetConditionAtIdx(0)->SetSatisfied(true);
        repo.Update(33);
        ASSERT_TRUE(repo.SaveQuestState(dir, "Quests.rep", false));
        Quest* reloaded = Reload(text, dir);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_TRUE(reloaded->GetQuestStepAtIndx(0)->IsComplete()) << round;
        QuestRepository::Destroy();
    }
}

TEST_F(QuestRepositoryTest, TheSaveThreadRunsAtTheLowestPriority) {
    QuestStateSaveThread saver;
    saver.RequestSave({});
    saver.WaitDone();
    // The priority is checked after a save has run, once the thread has been used.
    EXPECT_EQ(saver.GetPriority(), Thread::kPriorityLowest);
}

// With no thread to be had, a background save is written at once rather than queued for good.
TEST_F(QuestRepositoryTest, ABackgroundSaveWithoutAThreadIsWrittenAtOnce) {
    const std::string text =
        QuestText({StepText("a", "", {TriggerText({}, {R"({"label": "a"})"})}, kNoTrigger)});
    const TempFolder temp("quest-nothread");
    const std::filesystem::path& dir = temp.Path();
    std::filesystem::remove_all(dir);
    Quest* quest = Load("Quests/Q.quest", text);
    ASSERT_NE(quest, nullptr);
    QuestRepository& repo = *QuestRepository::Get();
    repo.Update(33);
    {
        // No thread can be started within this scope, and the save must still return true.
        NoNewThreads none;
        EXPECT_TRUE(repo.SaveQuestState(dir, "Quests.rep", true));
    }
    // Both files exist as soon as the save returns, with no WaitDone call.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / QuestStateFileName(*quest)));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "Quests.rep"));
}

// A quest state file that could not be written is written at the next save, though the quest
// did not change in between. ThreadSanitizer runs this.
TEST_F(QuestRepositoryTest, QuestStateSurvivesAWriteThatFailed) {
    const std::string text =
        QuestText({StepText("a", "", {TriggerText({}, {R"({"label": "a"})"})}, kNoTrigger)});
    const TempFolder temp("quest-retry");
    const std::filesystem::path& dir = temp.Path();
    for (bool background : {false, true}) {
        std::filesystem::remove_all(dir);
        Quest* quest = Load("Quests/Q.quest", text);
        ASSERT_NE(quest, nullptr);
        QuestRepository& repo = *QuestRepository::Get();
        repo.Update(33);
        // A directory where the file goes: its rename into place fails.
        const std::filesystem::path file = dir / QuestStateFileName(*quest);
        std::filesystem::create_directories(file);
        // A foreground save reports the failed write. A background save returns true because the
        // write happens later.
        EXPECT_EQ(repo.SaveQuestState(dir, "Quests.rep", background), background);
        repo.WaitDone();
        std::filesystem::remove_all(file);
        // After the obstruction is removed, the same unchanged quest must still be written.
        ASSERT_TRUE(repo.SaveQuestState(dir, "Quests.rep", background));
        repo.WaitDone();
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << background;
        QuestRepository::Destroy();
    }
}

// A condition satisfied while its trigger waits for another changes only the quest's state file:
// a save after it keeps it, also when the quest was saved unchanged before, and so does a save of
// the loaded state into another folder.
TEST_F(QuestRepositoryTest, ASatisfiedConditionOfAWaitingTriggerSurvivesASave) {
    const std::string text = QuestText({StepText(
        "a", "", {TriggerText({"Condition_TestSwitch", "Condition_TestSwitch"}, {})}, kNoTrigger)});
    const TempFolder temp("quest-waiting"), otherTemp("quest-waiting-other");
    const std::filesystem::path &dir = temp.Path(), &other = otherTemp.Path();
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(other);
    Quest* quest = Load("Quests/Q.quest", text);
    ASSERT_NE(quest, nullptr);
    QuestRepository& repo = *QuestRepository::Get();
    // The first save holds both conditions unsatisfied.
    ASSERT_TRUE(repo.SaveQuestState(dir, "Quests.rep", false));
    // One of the two conditions is satisfied, so the trigger waits for the other.
    quest->GetQuestStepAtIndx(0)->GetTriggerOfIdx(0)->GetConditionAtIdx(0)->SetSatisfied(true);
    repo.Update(33);
    ASSERT_TRUE(repo.SaveQuestState(dir, "Quests.rep", false));
    QuestRepository::Destroy();

    // The first round loads from dir and saves into other. The second round loads that copy, so it
    // checks that a save of loaded state keeps the condition.
    for (const std::filesystem::path& from : {dir, other}) {
        Quest* reloaded = Load("Quests/Q.quest", text);
        ASSERT_TRUE(QuestRepository::Get()->LoadQuestState(from, "Quests.rep"));
        const Trigger* trigger = reloaded->GetQuestStepAtIndx(0)->GetTriggerOfIdx(0);
        EXPECT_TRUE(trigger->GetConditionAtIdx(0)->GetSatisfied()) << from;
        EXPECT_FALSE(trigger->GetConditionAtIdx(1)->GetSatisfied()) << from;
        EXPECT_TRUE(QuestRepository::Get()->GetBadQuests().empty()) << from;
        ASSERT_TRUE(QuestRepository::Get()->SaveQuestState(other, "Quests.rep", false));
        QuestRepository::Destroy();
    }
}

// A new game saved into the folder of another leaves none of that game's quest state behind.
TEST_F(QuestRepositoryTest, ANewGameSavedOverAnotherKeepsNoneOfItsQuestState) {
    const std::string text = QuestText({StepText(
        "a", "", {TriggerText({"Condition_TestSwitch", "Condition_TestSwitch"}, {})}, kNoTrigger)});
    const TempFolder temp("quest-stale");
    const std::filesystem::path& dir = temp.Path();
    std::filesystem::remove_all(dir);
    // The first game saves a satisfied condition. The second, a new game, saves the condition
    // unsatisfied into the same folder, and the reload must show it unsatisfied.
    for (bool satisfy : {true, false}) {
        Quest* quest = Load("Quests/Q.quest", text);
        ASSERT_NE(quest, nullptr);
        quest->GetQuestStepAtIndx(0)->GetTriggerOfIdx(0)->GetConditionAtIdx(0)->SetSatisfied(
            satisfy);
        ASSERT_TRUE(QuestRepository::Get()->SaveQuestState(dir, "Quests.rep", false));
        QuestRepository::Destroy();
    }
    Quest* reloaded = Load("Quests/Q.quest", text);
    QuestRepository::Get()->LoadQuestState(dir, "Quests.rep");
    EXPECT_FALSE(
        reloaded->GetQuestStepAtIndx(0)->GetTriggerOfIdx(0)->GetConditionAtIdx(0)->GetSatisfied());
}

}  // namespace
}  // namespace GAME::test

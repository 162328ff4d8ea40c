// The monster's controller: which one it gets at load, the skills its record hands it, and the
// operations that forward to it.
#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/monster/Monster.h"

namespace GAME {

namespace {

// The client gives every monster this stub, and Lobotomize swaps it in for a monster's own
// controller.
constexpr const char* kStubController = "Records/Controllers/Player/CharacterControllerStub.dbr";
constexpr const char* kEditorController = "Records/Controllers/Editor/EditorController.dbr";
// Used only when the record has no "controller" key, on a machine that is neither client nor
// editor.
constexpr const char* kDefaultController = "Records/Controllers/Monster/DefaultControllerAI.dbr";
// Skill entries a monster record holds.
constexpr unsigned kMonsterSkillEntries = 17;

int SecondsToMs(float seconds) {
    return SaturatedInt(seconds * 1000.0f);
}

// The keys of one special attack block of the record.
struct SpecialAttackKeys {
    const char* skill;
    const char* timeout;
    const char* delay;
    const char* chance;
    const char* range;
};
// There is one row per special attack slot, and a row's position is the slot index passed to
// SetSpecialAttack. The size comes from ControllerMonster::kSpecialAttackCount, so the loop and
// the table always have the same length.
constexpr SpecialAttackKeys kSpecialAttacks[ControllerMonster::kSpecialAttackCount] = {
    {"specialAttackSkillName", "specialAttackTimeout", "specialAttackDelay", "specialAttackChance",
     "specialAttackRange"},
    {"specialAttack2SkillName", "specialAttack2Timeout", "specialAttack2Delay",
     "specialAttack2Chance", "specialAttack2Range"},
    {"specialAttack3SkillName", "specialAttack3Timeout", "specialAttack3Delay",
     "specialAttack3Chance", "specialAttack3Range"},
    {"specialAttack4SkillName", "specialAttack4Timeout", "specialAttack4Delay",
     "specialAttack4Chance", "specialAttack4Range"},
    {"specialAttack5SkillName", "specialAttack5Timeout", "specialAttack5Delay",
     "specialAttack5Chance", "specialAttack5Range"},
};

using SkillSetter = void (ControllerMonster::*)(std::uint32_t);
// Pairs a record key with the ControllerMonster member that takes the skill id found for it, so
// all the buff skills share one lookup loop.
struct SkillKey {
    const char* key;
    SkillSetter set;
};
constexpr SkillKey kBuffSkills[] = {
    {"buffSelfSkillName", &ControllerMonster::SetBuffSelfSkill},
    {"buffSelf2SkillName", &ControllerMonster::SetBuffSelf2Skill},
    {"buffSelf3SkillName", &ControllerMonster::SetBuffSelf3Skill},
    {"buffOtherSkillName", &ControllerMonster::SetBuffOtherSkill},
    {"buffOther2SkillName", &ControllerMonster::SetBuffOther2Skill},
    {"buffOther3SkillName", &ControllerMonster::SetBuffOther3Skill},
};

}  // namespace

// Picks the controller by the machine's role. It then loads the record's skills into the skill
// manager and, when a ControllerMonster is attached, hands that controller the skill ids. Only the
// machine that is neither client nor editor reads the record's controller key and makes the skill
// manager the controlling one.
void Monster::LoadController(const LoadTable& record) {
    std::string controllerName;
    if (gEngine->IsClient()) {
        controllerName = kStubController;
        SetIsControllingCharacter(false);
    } else if (gEngine->IsEditor()) {
        controllerName = kEditorController;
        SetIsControllingCharacter(true);
    } else {
        controllerName = record.GetString("controller", kDefaultController);
        GetSkillManager().SetAsControllingManager();
        SetIsControllingCharacter(true);
    }
    // If the file yields no controller, the controller id is left unchanged, and
    // GetMonsterController below then has nothing new to find.
    if (Controller* controller = Objects().CreateObjectFromFile<Controller>(controllerName))
        SetControllerId(controller->GetObjectId());

    GetSkillManager().ParentIsMonster();
    // Skills are loaded before any name is looked up, because InitSkillsInController resolves
    // names through FindSkillId, which can only find skills already in the manager.
    GetSkillManager().LoadSkills(record, kMonsterSkillEntries);
    const std::uint32_t defaultSkill = GetSkillManager().LoadDefaultSkills();
    // Runs only when the attached controller is a ControllerMonster. Otherwise the loaded skills
    // stay in the manager and no controller is told about them.
    if (ControllerMonster* controller = GetMonsterController())
        InitSkillsInController(record, *controller, defaultSkill);
}

// The default attack and the three range bands are always set. Every other setter is called only
// for a non-zero skill id, and the chain behaviour only when its key exists, so missing keys leave
// the controller as it was.
void Monster::InitSkillsInController(const LoadTable& record, ControllerMonster& controller,
                                     std::uint32_t defaultSkillId) {
    controller.SetDefaultAttackSkill(defaultSkillId);
    // A skill counts only when the monster has it; an unknown name is passed over silently.
    auto skillOf = [&](const char* key) -> std::uint32_t {
        const std::string name = record.GetString(key);
        // An empty or missing name gives 0 without a lookup, and every caller below treats 0 as
        // "no skill".
        return name.empty() ? 0 : GetSkillManager().FindSkillId(name);
    };
    if (const std::uint32_t id = skillOf("attackSkillName"))
        controller.SetNormalAttackSkill(id);
    // For a found skill, timeout and delay go from seconds to milliseconds while the chance is
    // only converted to an int. For example, a timeout of 1.5 and a chance of 25.0 give 1500 and
    // 25. The range string is mapped by GetSkillRangeFromString.
    for (std::size_t i = 0; i < ControllerMonster::kSpecialAttackCount; ++i) {
        const SpecialAttackKeys& keys = kSpecialAttacks[i];
        if (const std::uint32_t id = skillOf(keys.skill))
            controller.SetSpecialAttack(
                i, id, SecondsToMs(record.GetFloat(keys.timeout, 0.0f)),
                SecondsToMs(record.GetFloat(keys.delay, 0.0f)),
                SaturatedInt(record.GetFloat(keys.chance, 0.0f)),
                ControllerMonster::GetSkillRangeFromString(record.GetString(keys.range)));
    }
    // Calls each setter through its member pointer, and skips a slot whose key is missing or
    // resolves to no skill.
    for (const SkillKey& buff : kBuffSkills)
        if (const std::uint32_t id = skillOf(buff.key))
            (controller.*buff.set)(id);
    // When the record leaves out the delay, it defaults to 3 seconds, which becomes 3000 ms.
    if (const std::uint32_t id = skillOf("healSkillName"))
        controller.SetHealSkill(id, SecondsToMs(record.GetFloat("healSkillDelay", 3.0f)));
    if (const std::uint32_t id = skillOf("berserkSkillName"))
        controller.SetBerserkSkill(id);
    if (const std::uint32_t id = skillOf("dyingSkillName"))
        controller.SetDyingSkill(id);
    if (const std::uint32_t id = skillOf("initialSkillName"))
        controller.SetInitialSkill(id);
    // Always called; keys that are absent give the bands 0–4, 4–8 and 8–16.
    controller.SetSkillRanges(
        record.GetFloat("shortRangeMin", 0.0f), record.GetFloat("shortRangeMax", 4.0f),
        record.GetFloat("mediumRangeMin", 4.0f), record.GetFloat("mediumRangeMax", 8.0f),
        record.GetFloat("longRangeMin", 8.0f), record.GetFloat("longRangeMax", 16.0f));
    if (const std::uint32_t id = skillOf("chainInitialSkill"))
        controller.SetChainInitialSkill(id);
    if (const std::uint32_t id = skillOf("chainNextSkill"))
        controller.SetChainNextSkill(id);
    // Only a key that is present changes the behaviour: "UseOnLeader" gives 1, "UseOnSelf" gives
    // 2, and any other text, including an empty value, gives 0.
    if (record.HasKey("chainBehavior")) {
        const std::string behavior = record.GetString("chainBehavior");
        controller.SetChainBehavior(behavior == "UseOnLeader" ? 1
                                    : behavior == "UseOnSelf" ? 2
                                                              : 0);
    }
}

// May return null, and every forwarding method below checks for that before calling through.
ControllerMonster* Monster::GetMonsterController() const {
    return FindController<ControllerMonster>(*this);
}

// Destroys the current controller unless its id is 0 or it is the one being installed. It then
// points the monster at the new controller, or at id 0 when given null, and sets the monster as
// that controller's parent.
void Monster::BrainTransplant(ControllerMonster* controller) {
    // The controller it replaces (the stub of a lobotomy) would have no owner left.
    const std::uint32_t replaced = GetControllerId();
    // The identity check stops a transplant of the same controller from destroying the object it
    // is about to install.
    if (Object* old = replaced != 0 && (!controller || controller->GetObjectId() != replaced)
                          ? Objects().GetObject(replaced)
                          : nullptr)
        Objects().DestroyObjectEx(old, "Game/Monster", __LINE__);
    SetControllerId(controller ? controller->GetObjectId() : 0);
    if (controller)
        controller->SetParentId(GetObjectId());
}

// Detaches the monster's ControllerMonster without destroying it and installs a fresh stub; the
// caller gets the old controller, whose parent id is left unchanged. When no ControllerMonster is
// attached it returns null and changes nothing. A later BrainTransplant destroys the stub.
ControllerMonster* Monster::Lobotomize() {
    ControllerMonster* old = GetMonsterController();
    if (!old)
        return nullptr;
    Controller* stub = Objects().CreateObjectFromFile<Controller>(kStubController);
    // If the stub fails to load, the monster is left with controller id 0.
    SetControllerId(stub ? stub->GetObjectId() : 0);
    return old;
}

void Monster::SetLifetime(int ms) {
    if (ControllerMonster* controller = GetMonsterController())
        controller->SetLifetime(ms);
}

// Does nothing unless both monsters have a ControllerMonster.
void Monster::TransferAnger(Monster& other) {
    ControllerMonster* mine = GetMonsterController();
    ControllerMonster* theirs = other.GetMonsterController();
    if (mine && theirs)
        mine->TransferAnger(*theirs);
}

void Monster::ClearAnger() {
    if (ControllerMonster* controller = GetMonsterController())
        controller->ClearAnger();
}

void Monster::SetTreasureProxy(const std::string& name) {
    if (ControllerMonster* controller = GetMonsterController())
        controller->SetTreasureProxy(name);
}

// Looks for a ControllerAI rather than a ControllerMonster; without one it logs at level 2 and
// returns false.
bool Monster::RequestConversation(const Monster& other) {
    if (auto* controller = FindController<ControllerAI>(*this))
        return controller->RequestConversation(other.GetObjectId());
    gEngine->Log(2, "%s does not have a controller.", GetObjectName().c_str());
    return false;
}

void Monster::ControllerNewLeader(std::uint32_t leaderId) {
    if (ControllerMonster* controller = GetMonsterController())
        controller->NewLeader(leaderId);
}

void Monster::CombatExertInfluenceConfusion(int amount) {
    if (ControllerMonster* controller = GetMonsterController())
        controller->Confuse(amount);
}

}  // namespace GAME

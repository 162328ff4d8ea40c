/*
 * Loads an ambient character from its record and picks its controller by machine role. The client
 * makes a stub controller and the editor an editor controller. Any other machine makes a stooge
 * controller only when the record's controllerType is Stooge, and marks the skill manager as
 * controlling. The controller made in Load waits in mPendingController until InitialUpdate gives
 * its id to the character and attaches it, so Load must run first. A controller still pending at
 * destruction is destroyed through the object manager. The description tag feeds the summary text,
 * and attacks go to a combat controller when one is found.
 */
#include "Game/characters/ambient/AmbientCharacter.h"

#include <optional>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/ControllerCombat.h"
#include "Game/characters/CharacterSummary.h"
#include "Game/core/util/ServerObjectIds.h"

namespace GAME {

RTTI_IMPLEMENT(AmbientCharacter, Character)

namespace {
constexpr const char* kAmbientStubController =
    "Records/Controllers/Player/CharacterControllerStub.dbr";
constexpr const char* kAmbientEditorController = "Records/Controllers/Editor/EditorController.dbr";
constexpr const char* kStoogeController = "ControllerStooge";
}  // namespace

AmbientCharacter::~AmbientCharacter() {
    if (mPendingController)
        Singleton<ObjectManager>::Get().DestroyObjectEx(mPendingController, "Game/AmbientCharacter",
                                                        __LINE__);
}

void AmbientCharacter::Load(const LoadTable& table) {
    Character::Load(table);
    mDescriptionTag = table.GetString("description");
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const bool stooge = table.GetString("controllerType") == "Stooge";
    if (gEngine->IsClient()) {
        // The deciding machine makes a controller only for a stooge: any other stub is this
        // machine's own and takes no id from the shared counter, so later ids stay alike.
        std::optional<TemplateIds> ownIds;
        // ownIds lives until the end of this branch, so it is engaged while the stub below is
        // created only when the record is not a stooge.
        if (!stooge)
            ownIds.emplace();
        mPendingController = objects.CreateObjectFromFile<Controller>(kAmbientStubController);
    } else if (gEngine->IsEditor()) {
        mPendingController = objects.CreateObjectFromFile<Controller>(kAmbientEditorController);
    } else {
        if (stooge)
            mPendingController = dynamic_cast<Controller*>(objects.CreateObject(kStoogeController));
        GetSkillManager().SetAsControllingManager();
    }
    GetSkillManager().LoadSkills(table, kSkillEntries);
    // mSkillId1 is assigned only when the record names skill1; an empty entry leaves its previous
    // value.
    if (const std::string skill = table.GetString("skill1"); !skill.empty())
        mSkillId1 = GetSkillManager().FindSkillId(skill);
}

void AmbientCharacter::InitialUpdate() {
    Character::InitialUpdate();
    if (mPendingController) {
        SetControllerId(mPendingController->GetObjectId());
        mPendingController->AttachParent(GetObjectId());
        mPendingController = nullptr;
    }
    if (!GetTeam().IsInitialized())
        SetTeam(TeamManager::DefaultMonsterTeam());
}

void AmbientCharacter::CreateUISummaryText(GameTextClass textClass,
                                           std::vector<GameTextLine>& lines) const {
    AppendCreatureSummaryText(*this, LocalizationManager::Instance().GetText(mDescriptionTag),
                              textClass, lines);
}

void AmbientCharacter::UnderAttack(std::uint32_t attackerId) {
    // An attack on a character without a combat controller is dropped without effect.
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->UnderAttack(attackerId);
}

}  // namespace GAME

/*
 * Builds and runs a non-player character: it reads its record, picks a controller by whether this
 * machine is client, editor or the deciding machine, and registers it with herds and the
 * sideline-conversation manager on its first update. Each frame counts down its dialog,
 * conversation and attraction timers and keeps its head mark facing the camera. Converse and
 * OnPlayerInteract drive talking: a boat master offers a teleport, any other NPC opens its dialog
 * pack for the main player and moves its stack front into the spoken list. Items a quest set are
 * handed out per player, made directly on the deciding machine and asked of the server by a client
 * until they arrive.
 */
#include "Game/characters/npc/Npc.h"

#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/object/MinimapGameNugget.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/RecycledBlocks.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/ControllerBaseCharacter.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/IdleActions.h"
#include "Game/characters/npc/NpcEvents.h"
#include "Game/characters/npc/NpcQuestActions.h"
#include "Game/characters/npc/herd/NpcHerdRegistry.h"
#include "Game/core/ActivityManager.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameUIInterface.h"
#include "Game/core/activities/TeleportConfirmActivity.h"
#include "Game/items/loot/LootDrop.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/conversation/NpcConversationManager.h"
#include "Game/quests/dialog/NpcDialogPak.h"
#include "Game/world/WorldRandom.h"
#include "Game/world/props/Decoration.h"

namespace GAME {

// A crowd's characters live in recycled blocks, on huge pages: one on the heap costs a TLB miss
// for nearly every read of it.
static_assert(sizeof(Npc) <= RecycledBlocks::kLargestKept);

RTTI_IMPLEMENT(Npc, Character)

namespace {
// Controller records chosen in Load by machine role: a stub on a client, the editor's in the
// editor, the NPC controller otherwise.
constexpr const char* kStubController = "Records/Controllers/Player/CharacterControllerStub.dbr";
constexpr const char* kEditorController = "Records/Controllers/Editor/EditorController.dbr";
constexpr const char* kNpcController = "Records/Controllers/Npc/Npc2Controller.dbr";
constexpr const char* kIlluminationEffect = "Records/Effects/EnvironmentFX/NPCEffect.dbr";
}  // namespace

// The completion functor is bound to this object, so the NPC must outlive any holder of
// GetCompletionFunctor.
Npc::Npc()
    : mCompletionFunctor(
          std::make_unique<MemberCallbackFunctor<Npc>>(this, &Npc::OnDialogComplete)) {
    SetPathMass(5.0f);
}

// The alert clip is unloaded only when Load loaded one, since a record without "alertAnim" leaves
// it null.
Npc::~Npc() {
    DestroyDialogPak();
    DetachPunctuation();
    DetachIllumination();
    if (mAlertAnim)
        GraphicsEngine::Get().UnloadAnimation(mAlertAnim);
}

// Attraction times are read only for attractors; others keep the defaults 3 and 4.
void Npc::Load(const LoadTable& table) {
    Character::Load(table);
    mMessageFileName = table.GetString("messageFileName", "NoFile");
    mMessageScrollRate = table.GetFloat("messageScrollRate", 1.0f);
    mMessageDialogTag = table.GetString("messageDialogTag");
    mAIType = table.GetString("AIType");
    mDescriptionTag = table.GetString("description");
    // The engine's default clip is a name no record gives; only a named one is loaded.
    if (const std::string alert = table.GetString("alertAnim"); !alert.empty())
        mAlertAnim = LoadAnimation(alert);
    mAlertAnimSpeed = table.GetFloat("alertAnimSpeed", 1.0f);
    mIlluminationName = kIlluminationEffect;
    mAvailableForConversations = table.GetBool("isAvailableForConversations", true);
    mIncludeInMap = table.GetBool("IncludeInMap", false);
    mIsInHerd = table.GetBool("isInHerd", false);
    mHerdName = table.GetString("isHerderFor");
    mIsAttractor = table.GetBool("isNpcAttractor", false);
    if (mIsAttractor) {
        mAttractionTimeMin = table.GetInt("attractionTimeMin", 3);
        mAttractionTimeMax = table.GetInt("attractionTimeMax", 4);
    }
    mCanBeAttracted = table.GetBool("canBeAttracted", true);
    mDialogPakName = table.GetString("dialogPak");
    // The sideline conversations this NPC takes part in.
    mConversationPakName = table.GetString("conversationPak");
    if (gEngine->IsClient()) {
        mControllerRecord = kStubController;
    } else if (gEngine->IsEditor()) {
        mControllerRecord = kEditorController;
    } else {
        mControllerRecord = kNpcController;
        // Only the deciding machine's skill manager is made the controlling one; a client and the
        // editor leave theirs as it is.
        GetSkillManager().SetAsControllingManager();
    }
    LoadController();
}

// Runs at most once per record: the record is taken out and cleared, so a second call finds it
// empty and returns.
void Npc::LoadController() {
    const std::string record = std::move(mControllerRecord);
    // A moved-from string is left in an unspecified state, so it is cleared for the emptiness test
    // on the next call.
    mControllerRecord.clear();
    if (record.empty())
        return;
    if (Controller* controller = CreateController(record))
        SetControllerId(controller->GetObjectId());
}

// A monster controller is destroyed before it is returned, so the caller never holds it or its id.
Controller* Npc::CreateController(const std::string& record) const {
    Controller* controller = Objects().CreateObjectFromFile<Controller>(record);
    // The monster states take their character for a Monster.
    if (controller && controller->IsA<ControllerMonster>()) {
        gEngine->Log(1, "Npc %s: controller record %s makes a monster's controller; not attached",
                     GetObjectName().c_str(), record.c_str());
        Objects().DestroyObjectEx(controller, "Game/Npc", __LINE__);
        return nullptr;
    }
    return controller;
}

// In the editor the NPC keeps the controller Load gave it.
void Npc::SetController(const std::string& record) {
    if (gEngine->IsEditor())
        return;
    // The old controller is destroyed first and the id zeroed, so a failed creation leaves the NPC
    // with no controller rather than a stale id.
    if (Object* old = GetControllerId() != 0 ? Objects().GetObject(GetControllerId()) : nullptr)
        Objects().DestroyObjectEx(old, "Game/Npc", __LINE__);
    SetControllerId(0);
    // A client follows what the deciding machine's controller does; it makes a stub in its
    // place, which takes the object id the others' controller takes.
    const bool client = gEngine->IsClient();
    if (Controller* controller = CreateController(client ? kStubController : record)) {
        SetControllerId(controller->GetObjectId());
        controller->AttachParent(GetObjectId());
    }
    // Same rule as in Load: a client does not take control of skills.
    if (!client)
        GetSkillManager().SetAsControllingManager();
}

// The controller is attached here as well as in SetController, because Load creates it before its
// parent is known to be set up.
void Npc::InitialUpdate() {
    if (!gEngine->IsEditor() && !mDialogPakName.empty())
        Dialog_ReplaceStatic(mDialogPakName, nullptr, false);
    if (Controller* controller = Objects().GetObject<Controller>(GetControllerId()))
        controller->AttachParent(GetObjectId());
    RestoreInteractState();
    Character::InitialUpdate();
    // An NPC is either a herd member, filed under its own name, or a herder, filed under the herd
    // it leads, never both.
    if (mIsInHerd)
        NpcHerdRegistry::Get().AddHerdMember(GetObjectName(), GetObjectId());
    else if (!mHerdName.empty())
        NpcHerdRegistry::Get().AddHerder(mHerdName, GetObjectId());
    // Sideline conversations are only joined outside the editor and when the record allows them.
    if (!gEngine->IsEditor() && mAvailableForConversations && !mConversationPakName.empty())
        NpcConversationManager::Get().AddSpeaker(GetObjectId(), mConversationPakName);
}

void Npc::UpdateSelf(int ms) {
    Character::UpdateSelf(ms);
    Update_Dialog(ms);
    // The timers may go below zero; every reader tests them with > 0 or < 1, so a negative value
    // counts as expired.
    if (mConversationCooldown > 0)
        mConversationCooldown -= ms;
    if (mIgnoreAttractionTime > 0)
        mIgnoreAttractionTime -= ms;
    RebuildPunctuationOffset();
}

// Without a mark, a game engine or a valid camera position the old offset is kept.
void Npc::RebuildPunctuationOffset() {
    Decoration* mark = mPunctuationId ? Objects().GetObject<Decoration>(mPunctuationId) : nullptr;
    if (!mark || !gGameEngine)
        return;
    const WorldVec3 camera = gGameEngine->GetCamera()->GetPosition();
    if (!camera.IsValid())
        return;
    // The mark turns about the vertical to face the camera, seen from above.
    Vec3 facing = GetCoords().coords.zAxis;
    Vec3 toCamera = GetPosition().VectorTo(camera);
    facing.y = 0.0f;
    toCamera.y = 0.0f;
    // A facing or camera direction that is vertical has no horizontal part; Unit would divide by
    // zero, so the offset is left alone.
    if (facing.LengthSquared() == 0.0f || toCamera.LengthSquared() == 0.0f)
        return;
    facing = facing.Unit();
    toCamera = toCamera.Unit();
    // The clamp keeps a dot product that rounding pushed just past ±1 inside acos's domain.
    float angle = std::acos(std::clamp(facing.Dot(toCamera), -1.0f, 1.0f));
    // acos gives only 0 to pi; the sign of the cross product's vertical part tells which way to
    // turn.
    if (toCamera.Cross(facing).y > 0.0f)
        angle = -angle;
    Coords offset = Coords::FromAxisAngle(Vec3(0.0f, 1.0f, 0.0f), angle);
    // The mark sits 3 units above the NPC's origin after the turn.
    offset.origin = Vec3(0.0f, 3.0f, 0.0f);
    mark->SetAttachOffset(offset);
}

// The greeting countdown starts at -1, which is idle; when a positive count falls below 1 it is
// pinned to 0, so the mark and irritation reset fire once. Example: 40 ms left with ms = 50 gives
// -10, then 0.
void Npc::Update_Dialog(int ms) {
    if (mGreetingCountdown > 0) {
        mGreetingCountdown -= ms;
        if (mGreetingCountdown < 1) {
            mGreetingCountdown = 0;
            if (mDialogPak) {
                if (mDialogType == DialogType_Default)
                    AttachPunctuation(kQuestion01);
                mDialogPak->ResetIrritation();
            }
        }
    }
    if (mDialogPak && mDialogPak->IsIrritated()) {
        const Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
        const float reset = mDialogPak->GetResetDistance();
        // Squared distances are compared, so no square root is taken; example: reset distance 6
        // resets beyond a squared distance of 36.
        if (player &&
            World::Get().GetDistanceSquared(player->GetPosition(), GetPosition()) > reset * reset)
            mDialogPak->ResetIrritation();
    }
}

// Id 0 is never the main player, even when no player id is set.
bool Npc::IsMainPlayer(std::uint32_t id) {
    return gGameEngine && id != 0 && gGameEngine->GetPlayerId() == id;
}

bool Npc::IsOfInterest() const {
    return HasDialog() || IsBoatMaster();
}

bool Npc::IncludeInMap() const {
    return mIncludeInMap && IsVisible();
}

// The bool argument is ignored; an empty tag gives an empty string rather than a lookup.
std::wstring Npc::GetGameDescription(bool) const {
    return mDescriptionTag.empty() ? std::wstring()
                                   : LocalizationManager::Instance().GetText(mDescriptionTag);
}

void Npc::AppendDetailMapData(std::vector<MinimapGameNugget>& nuggets) const {
    if (!IncludeInMap())
        return;
    MinimapGameNugget nugget;
    nugget.kind = 2;
    nugget.label = GetGameDescription(false);
    nugget.position = GetPosition();
    nugget.vector = GetCoords().coords.zAxis;
    nuggets.push_back(nugget);
}

// A pending ignore time overrides the record's setting until UpdateSelf counts it down to zero or
// below.
bool Npc::CanBeAttracted() const {
    return mIgnoreAttractionTime > 0 ? false : mCanBeAttracted;
}

// Sheep turn in proportion to their speed: a speed of 2 gives a minimum of 1.5 and a maximum of
// 4.5.
float Npc::GetMinRotationSpeed() const {
    if (GetPathGenerationStyle() != CharacterPathGenerationStyle::Sheep)
        return Character::GetMinRotationSpeed();
    return GetMotion().Length() * 0.25f * 3.0f;
}

float Npc::GetMaxRotationSpeed() const {
    if (GetPathGenerationStyle() != CharacterPathGenerationStyle::Sheep)
        return Character::GetMaxRotationSpeed();
    return GetMotion().Length() * 0.25f * 9.0f;
}

int Npc::GetAttractionTime() const {
    if (!mIsAttractor)
        return 0;
    // The record gives seconds; multiplying in 64 bits and saturating keeps a huge value from
    // overflowing int. Example: 3 and 4 give a draw between 3000 and 4000 ms.
    return RandomInt(SaturatedInt(mAttractionTimeMin * std::int64_t{1000}),
                     SaturatedInt(mAttractionTimeMax * std::int64_t{1000}));
}

int Npc::GetAttractionTime(CrtGenerator& random) const {
    if (!mIsAttractor)
        return 0;
    return random.Int(SaturatedInt(mAttractionTimeMin * std::int64_t{1000}),
                      SaturatedInt(mAttractionTimeMax * std::int64_t{1000}));
}

std::uint32_t Npc::GetSocialTarget() const {
    return mSocialTargets.empty() ? 0 : mSocialTargets.front();
}

bool Npc::IsChattingWithPlayer(std::uint32_t id) const {
    return std::find(mSocialTargets.begin(), mSocialTargets.end(), id) != mSocialTargets.end();
}

// Always accepts and appends; unlike AddSocialTarget it does not check for an id already listed.
bool Npc::WillYouChat(std::uint32_t id) {
    mSocialTargets.push_back(id);
    return true;
}

void Npc::AddSocialTarget(std::uint32_t id) {
    if (!IsChattingWithPlayer(id))
        mSocialTargets.push_back(id);
}

// Only the first matching entry is removed.
void Npc::DeleteSocialTarget(std::uint32_t id) {
    if (auto it = std::find(mSocialTargets.begin(), mSocialTargets.end(), id);
        it != mSocialTargets.end())
        mSocialTargets.erase(it);
}

bool Npc::IsAvailableForConversations() const {
    return mAvailableForConversations && !mInSidelineConversation && mConversationCooldown < 1;
}

// Returns 0 when there is no main player, the same as standing on the NPC.
float Npc::GetDistanceToPlayer() const {
    const Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
    return player ? player->GetPosition().DistanceTo(GetPosition()) : 0.0f;
}

float Npc::GetDialogFade() const {
    const Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
    if (!player)
        return 0.0f;
    const float d2 = World::Get().GetDistanceSquared(player->GetPosition(), GetPosition());
    // The fade is 1 up to a squared distance of 9 and falls linearly beyond it, clamped at 0;
    // example: a squared distance of 30 gives 1 - 21 × 0.023668639 ≈ 0.50.
    return std::clamp(1.0f - (d2 - 9.0f) * 0.023668639f, 0.0f, 1.0f);
}

// A later call for the same player replaces the entry and its ask state.
void Npc::SetDispenseItem(std::uint32_t playerId, const std::string& itemRecord) {
    mDispense[playerId] = DispenseEntry{itemRecord};
}

// The item is offered after the conversation, whether or not the NPC was available to talk.
void Npc::OnPlayerInteract(std::uint32_t playerId, bool, bool) {
    Converse(playerId);
    DispenseItem(playerId);
}

void Npc::DispenseItem(std::uint32_t playerId) {
    // operator[] inserts an empty entry for a player never set, which the next test returns on.
    DispenseEntry& entry = mDispense[playerId];
    // The deciding machine makes the item, under an id of its own, for every machine; only
    // the player who talks gets it, and one item for each time it was set to be given.
    if (entry.record.empty() || !gGameEngine)
        return;
    // A client's own quest set it, which the server never ran: the client asks the server for
    // its player's item, as for any quest's item.
    const bool client = !gGameEngine->IsServerOrSingle();
    // A client handles only its own player's item; other players' items are left to their own
    // machines.
    if (client && playerId != gGameEngine->GetPlayerId())
        return;
    const Character* player = Objects().GetObject<Character>(playerId);
    if (!player)
        return;
    // An entry that was asked for is cleared once the item arrives; one never asked for is kept
    // when the player already holds the item.
    if (player->HasItem(entry.record)) {
        if (entry.asked)
            entry = DispenseEntry();  // the server's answer came
        return;
    }
    ItemReplicaInfo item;
    if (client) {
        // The server may refuse the ask, or it may be lost: the item stays to be given until it
        // comes, and is asked for again once the answer is overdue.
        const std::uint64_t now = gEngine->GetGameTime();
        // now and askedAt are game times in ms; example: asked at 5000, now 12000, 7000 < 10000,
        // so no new ask yet.
        if (entry.asked && now - entry.askedAt < kDispenseAskAgainMs)
            return;
        entry.asked = true;
        entry.askedAt = now;
        item.baseName = entry.record;
        gGameEngine->CreateItemForCharacter(playerId, GetCoords(), item, nullptr);
        return;
    }
    // The record is taken out of the entry, so the item drops once and the next interaction gives
    // nothing until it is set again.
    item.baseName = std::exchange(entry.record, std::string());
    item.seed = gGameEngine->GetRandomSeed();
    DropLootRecord(GetCoords(), item);
}

void Npc::Converse(std::uint32_t characterId) {
    Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
    // A boat master only offers travel to this machine's player and never opens dialog.
    if (IsBoatMaster() && player && characterId == player->GetObjectId()) {
        BoatMasterData boat;
        player->GetBoatMaster(PlayerRecordKey(), boat);
        // Each stored value is cut to a whole number through int32 before becoming a coordinate.
        const Vec3 point(static_cast<float>(static_cast<std::int32_t>(boat.values[0])),
                         static_cast<float>(static_cast<std::int32_t>(boat.values[1])),
                         static_cast<float>(static_cast<std::int32_t>(boat.values[2])));
        // The activity takes the point relative to the region that contains it; with no such
        // region nothing is offered.
        if (Region* region = World::Get().GetRegionContainingPoint(point)) {
            auto* activity = new TeleportConfirmActivity();
            activity->Set(boat.destination,
                          WorldVec3(region, point - region->GetOffsetFromWorld()));
            ActivityManager::Get()->InstallActivity(activity);
        }
        return;
    }
    if (!IsAvailableForConversations())
        return;
    // The cooldown is set before anything else, so a second call within 1000 ms returns at the
    // availability test.
    mConversationCooldown = kConversationCooldownMs;
    const bool main = IsMainPlayer(characterId);
    GameUIInterface* ui = gGameEngine ? gGameEngine->GetUI() : nullptr;
    bool asked = false;
    bool answer = false;
    // Delayed quest actions stay enabled past the end only when the question was asked and the
    // interface answered false or there was none.
    if (main && mDialogPak) {
        QuestRepository::Get()->EnableDelayedActions(true);
        asked = true;
        answer = ui ? ui->AskConversationQuestion() : false;
    }
    GameEvent_ConversationBegin begin;
    begin.name = GetObjectName();
    begin.npcId = GetObjectId();
    begin.playerId = characterId;
    SendGameEvent(begin, "ConversationBegin");
    if (main) {
        // The popped front pack is kept in the spoken list, which owns it until OnDialogComplete
        // removes it.
        if (NpcDialogPak* front = Dialog_Pop())
            mSpokenDialogs.emplace_back(front);
        if (mDialogPak) {
            // The interface borrows the pack; the NPC keeps it (see DestroyDialogPak).
            if (ui)
                ui->OpenNpcDialogPak(GetObjectId(), characterId, mDialogPak);
            Dialog_Deluminate();
            // The greeting time is given in seconds and kept in ms, saturated to int.
            mGreetingCountdown =
                SaturatedInt(mDialogPak->GetShortGreetingTimerTime() * std::int64_t{1000});
            if (mDialogUpdateAction)
                mDialogUpdateAction->SetNoPrimaryDialog(true);
        }
    }
    if (!asked || answer)
        QuestRepository::Get()->EnableDelayedActions(false);
}

// A pending social target is completed first; only when none is left is the oldest spoken pack
// dropped.
void Npc::OnDialogComplete() {
    if (!mSocialTargets.empty())
        mSocialTargets.erase(mSocialTargets.begin());
    else if (!mSpokenDialogs.empty())
        mSpokenDialogs.erase(mSpokenDialogs.begin());
}

// An NPC out of the world is never in reach, whatever the distance; the reach is 10 units.
bool NpcWithinTalkReach(const Character& talker, const Npc& npc) {
    constexpr float kTalkReach = 10.0f;
    return npc.IsInWorld() && talker.GetPosition().DistanceTo(npc.GetPosition()) <= kTalkReach;
}

// An alert needs the triggering character to exist; the controller, if any, is handed a long idle,
// and the alert lasts 2500 ms.
void Npc::Dialog_TriggerAlert(std::uint32_t characterId) {
    if (!Objects().GetObject<Character>(characterId))
        return;
    if (auto* controller = Objects().GetObject<ControllerBaseCharacter>(GetControllerId()))
        controller->HandleAction(std::make_unique<LongIdleAction>(GetObjectId()));
    GameEvent_ConversationAlert alert;
    alert.npcId = GetObjectId();
    SendGameEvent(alert, "ConversationAlert");
    mAlert = true;
    mAlertTime = 2500;
}

}  // namespace GAME

/*
 * Player is the character driven by this machine's controls or by a stub controller that stands in
 * for it. The constructor binds three game-event listeners to member handlers and sets up the hot
 * slots. Load reads the record: nine sound ids, default skills and skill trees, starting gold,
 * textures and light. It then installs the stub controller. SetIsControllingCharacter swaps
 * controllers through ReplaceController, which carries the equipment and the inventory across, and
 * GetBag falls back to a held bag while no ControllerPlayer exists. The nine sound slots from
 * SoundIds are shared by Load, PreLoad and the destructor.
 */
#include "Game/characters/Player.h"

#include <algorithm>
#include <optional>

#include "Engine/Engine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/RecycledBlocks.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/Controller.h"
#include "Game/ai/controllers/ControllerCharacter.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/characters/monster/Monster.h"
#include "Game/characters/player/PlayerReplicationData.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/players/PartyManager.h"
#include "Game/core/players/PlayerNetInfo.h"
#include "Game/core/util/MathUtil.h"
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/quests/QuestEvents.h"

namespace GAME {

// A crowd's characters live in recycled blocks, on huge pages: one on the heap costs a TLB miss
// for nearly every read of it.
static_assert(sizeof(Player) <= RecycledBlocks::kLargestKept);

RTTI_IMPLEMENT(Player, Character)

namespace {
constexpr float kPlayerPathMass = 3.0f;
constexpr unsigned int kDeathTutorialPage = 23;

}  // namespace

Player::Player()
    : mCreatureDeathListener("GameEvent_CreatureDeath", "Player"),
      mQuestCompleteListener("GameEvent_QuestComplete", "Player"),
      mQuestUpdateListener("GameEvent_QuestUpdate", "Player"),
      mHotSlots(std::make_unique<PlayerHotSlotCtrl>()) {
    MarkTeamDerived();
    mHotSlots->SetPlayer(this);
    SetTeam(TeamManager::DefaultPlayerTeam());
    SetPathMass(kPlayerPathMass);
    mCreatureDeathListener.SetOwner(this, &Player::OnCreatureDeath);
    mQuestCompleteListener.SetOwner(this, &Player::OnQuestCompleteEvent);
    mQuestUpdateListener.SetOwner(this, &Player::OnQuestUpdateEvent);
}

// Every non-zero sound id among the nine slots is destroyed with the player.
Player::~Player() {
    DestroyPaperDoll();
    // Made for this player alone by its record, like its sound lines.
    RemoveLight();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t* id : SoundIds())
        if (Object* sound = *id ? objects.GetObject(*id) : nullptr)
            objects.DestroyObjectEx(sound, __FILE__, __LINE__);
}

// The order must match kSoundKeys in Load: slot i is read from key i, so the locked lines follow
// chest, shrine, door, quest object and the skill lines follow mana, equipment, cooldown.
std::array<std::uint32_t*, 9> Player::SoundIds() {
    return {&mInventoryFullSound, &mPickUpSound,        &mLockedVox[0].sound,
            &mLockedVox[1].sound, &mLockedVox[2].sound, &mLockedVox[3].sound,
            &mSkillVox[0].sound,  &mSkillVox[1].sound,  &mSkillVox[2].sound};
}

void Player::Load(const LoadTable& table) {
    Character::Load(table);
    // Falls back to the default player team when the record left the team uninitialised.
    if (!GetOwnTeam().IsInitialized())
        SetTeam(TeamManager::DefaultPlayerTeam());
    static constexpr const char* kSoundKeys[] = {
        "inventoryFullSound", "pickUpSoundName",       "lockedChestSound",
        "lockedShrineSound",  "lockedDoorSound",       "lockedQuestObjectSound",
        "notEnoughManaSound", "invalidEquipmentSound", "skillCooldownSound"};
    const std::array<std::uint32_t*, 9> ids = SoundIds();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SoundPak* sound = GetSoundPakFromRecord(table, kSoundKeys[i]);
        *ids[i] = sound ? sound->GetObjectId() : 0;
    }
    SkillManager& skills = GetSkillManager();
    skills.LoadDefaultSkills();
    const int gold = table.GetInt("defaultGold", 0);
    // Negative gold is treated as none.
    AddMoney(gold > 0 ? static_cast<std::uint32_t>(gold) : 0);
    // Trees are numbered from 1 to kSkillTrees; an empty name is skipped.
    for (int tree = 1; tree <= kSkillTrees; ++tree) {
        const std::string name = table.GetString(("skillTree" + std::to_string(tree)).c_str());
        if (!name.empty())
            skills.LoadSkills(name, kSkillTreeEntries);
    }
    SetAnimation(0);
    mHotSlots->SetToDefaults();
    LoadLight(table);
    mPlayerTextures.clear();
    table.GetStringArray("playerTextures", mPlayerTextures);
    mMaxMoveToRatio = table.GetFloat("maxMoveToRatio", 0.0f);
    // Load always ends on the stub controller; SetIsControllingCharacter switches to the player's.
    ReplaceController(kStubControllerRecord);
}

void Player::PreLoad(bool now) {
    Character::PreLoad(now);
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t* id : SoundIds())
        if (Object* sound = *id ? objects.GetObject(*id) : nullptr)
            sound->PreLoad(now);
}

void Player::InitialUpdate() {
    Character::InitialUpdate();
    // The two tests are complementary: a stub-driven player becomes Alive here, while a controlled
    // one gets its light.
    if (!mControlling)
        SetLifeState(Character_LifeState::Alive);
    if (mControlling)
        AttachLight();
    ResetPlayerTexture();
}

void Player::ClearTarget() {
    if (auto* brain =
            Singleton<ObjectManager>::Get().GetObject<ControllerPlayer>(GetControllerId()))
        brain->ClearTarget();
}

// Controlling makes this player's skill manager the controlling one; otherwise the new stub, found
// as a combat controller, is marked as standing in for the player.
void Player::SetIsControllingCharacter(bool controlling) {
    mControlling = controlling;
    ReplaceController(controlling ? kPlayerControllerRecord : kStubControllerRecord);
    if (controlling)
        GetSkillManager().SetAsControllingManager();
    else if (auto* stub = FindController<ControllerCombat>(*this))
        stub->SetStandsInForPlayer();
}

// The equipment is copied and the inventory moved into the held bag before the old controller is
// destroyed. The id is zeroed first, so a failed creation leaves no controller and the bag stays
// held, where GetBag still finds it.
void Player::ReplaceController(const char* record) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // What the player wears stays worn: the new controller takes over the equipment's slots.
    std::optional<EquipmentCtrl> equipment;
    if (auto* old = FindController<ControllerCharacter>(*this))
        equipment = old->GetEquipmentCtrl();
    // And what it carries stays carried.
    if (auto* old = FindController<ControllerPlayer>(*this))
        mHeldBag = old->TakeInventoryCtrl();
    if (Object* old = GetControllerId() != 0 ? objects.GetObject(GetControllerId()) : nullptr)
        objects.DestroyObjectEx(old, "Game/Player", __LINE__);
    SetControllerId(0);
    auto* controller = objects.CreateObjectFromFile<Controller>(record);
    if (!controller)
        return;
    SetControllerId(controller->GetObjectId());
    // Rebound to the new controller and to this player before it is assigned.
    if (auto* next = dynamic_cast<ControllerCharacter*>(controller); next && equipment) {
        equipment->SetController(next);
        equipment->SetParent(this);
        next->GetEquipmentCtrl() = *equipment;
    }
    controller->AttachParent(GetObjectId());
    // A controller that is not a ControllerPlayer leaves the bag held here.
    if (auto* next = dynamic_cast<ControllerPlayer*>(controller))
        next->AdoptInventoryCtrl(std::move(mHeldBag));
}

// Uses the controller's bag while a ControllerPlayer exists; otherwise the held bag, created empty
// on first need. Its parent is set again on every call.
PlayerInventoryCtrl& Player::GetBag() {
    if (auto* controller = FindController<ControllerPlayer>(*this))
        return controller->GetInventoryCtrl();
    if (!mHeldBag)
        mHeldBag = std::make_unique<PlayerInventoryCtrl>();
    mHeldBag->SetParent(this);
    return *mHeldBag;
}

// Without a player controller nothing is removed and no save is requested.
void Player::NotifyControllerItemRemovedFromInventory(std::uint32_t itemId) {
    auto* controller = FindController<ControllerPlayer>(*this);
    if (!controller)
        return;
    controller->GetEquipmentCtrl().RemoveItem(itemId);
    controller->GetInventoryCtrl().RemoveItemKeepingPile(itemId);
    RequestSave();
}

bool Player::IsInventorySpaceAvailable(Item& item) const {
    const auto* controller = FindController<ControllerPlayer>(*this);
    // False when no player controller exists.
    return controller && controller->GetInventoryCtrl().IsSpaceAvailable(item);
}

// Records the pet when there is room and refuses when full; duplicates are not checked.
bool Player::CanAdoptAPet(std::uint32_t id) {
    if (mAdoptedPets.size() >= kMaxAdoptedPets)
        return false;
    mAdoptedPets.push_back(id);
    return true;
}

// Any death drops the first matching pet. The record then changes only for this player's kills: a
// score of level times (life limit + mana limit) against the stored level times stored
// life-and-mana. Example: stored 10 and 300 give 3000; a level 12 kill with 200 + 100 gives 3600
// and replaces it. Ties never replace.
void Player::OnCreatureDeath(const GameEvent_CreatureDeath& event) {
    auto pet = std::find(mAdoptedPets.begin(), mAdoptedPets.end(), event.objectId);
    if (pet != mAdoptedPets.end())
        mAdoptedPets.erase(pet);
    Character* dead = FindCharacter(event.objectId);
    if (!dead || event.attackerId != GetObjectId())
        return;
    PlayStats& stats = GetPlayStats();
    const std::uint32_t greatest =
        stats.GetGreatestMonsterKilledLifeAndMana() * stats.GetGreatestMonsterKilledLevel();
    const float lifeAndMana = dead->GetLifeLimit() + dead->GetManaLimit();
    const std::uint32_t score =
        TruncateToUnsigned(static_cast<float>(dead->GetCharLevel()) * lifeAndMana);
    if (score <= greatest)
        return;
    // Characters of other kinds have no name to show.
    if (const auto* player = dynamic_cast<const Player*>(dead))
        stats.SetGreatestMonsterKilledName(player->GetGameDescription(false));
    else if (const auto* monster = dynamic_cast<const Monster*>(dead))
        stats.SetGreatestMonsterKilledName(monster->GetGameDescription(false));
    else
        stats.SetGreatestMonsterKilledName(std::wstring());
    stats.SetGreatestMonsterKilledLevel(dead->GetCharLevel());
    stats.SetGreatestMonsterKilledLifeAndMana(TruncateToUnsigned(lifeAndMana));
}

void Player::OnQuestUpdateEvent(const GameEvent_QuestUpdate& event) {
    OnQuestUpdate(event.value != 0);
}

// Slot 0 is health potions, 1 any other; a negative delay counts as zero.
void Player::NotePotionUsed(bool health, int delayMs) {
    mPotionCooledAt[health ? 0 : 1] =
        gEngine->GetGameTime() + static_cast<std::uint64_t>(std::max(delayMs, 0));
}

// The base runs first, then the dying time is stamped. The stats count only what was really lost,
// which can be less than the penalty.
void Player::CharacterIsDying() {
    Character::CharacterIsDying();
    mDyingSince = gEngine->GetGameTime();
    GameEngine* game = gGameEngine;
    if (!game)
        return;
    if (const unsigned int penalty = game->GetPlayerDeathExperiencePenalty(this, GetAttackerId())) {
        ExperienceLevelControl& levels = GetExperienceLevelControl();
        const std::uint32_t before = levels.GetExperiencePoints();
        levels.LoseExperience(penalty);
        // What the death took: never below the level's threshold, so at most the penalty.
        const std::uint32_t after = levels.GetExperiencePoints();
        if (before > after)
            GetPlayStats().LoseExperience(before - after);
    }
    // Only the main player unlocks the death tutorial and reports its death.
    if (game->GetMainPlayer() == this) {
        game->UnlockTutorialPage(kDeathTutorialPage, true);
        game->NoteMainPlayerDeath();
    }
}

// The kill is credited with the victim's reward and the hits it received.
void Player::ContactWithObject(std::uint32_t objectId) {
    if (Character* victim = FindCharacter(objectId))
        GetPlayStats().IncrementKills(victim->GetExperienceReward(),
                                      victim->GetPlayStats().GetHitsReceived());
}

void Player::AddBoatMaster(const BoatMasterData& data) {
    // Keys stay unique: a duplicate keeps the first data.
    if (!IsBoatMaster(data.key))
        mBoatMasters.push_back(data);
}

bool Player::IsBoatMaster(const std::string& key) const {
    return std::any_of(mBoatMasters.begin(), mBoatMasters.end(),
                       [&key](const BoatMasterData& data) { return data.key == key; });
}

// Leaves out untouched when the key is absent.
void Player::GetBoatMaster(const std::string& key, BoatMasterData& out) const {
    for (const BoatMasterData& data : mBoatMasters)
        if (data.key == key)
            out = data;
}

// Example: a 50, b 100, c 20, d 10: remaining 0.8, ratio 0.5, 0.5 × 0.8 × 100 = 40, above 25, so
// (1.5 + 1000) × 0.8 = 801.2. At or below d + 15 it is 0.
float Player::CalculateStun(float a, float b, float c, float d) const {
    const float remaining = 1.0f - c * 0.01f;
    const float ratio = a / b;
    if (ratio * remaining * 100.0f <= d + 15.0f)
        return 0.0f;
    return (ratio * 3.0f + 1000.0f) * remaining;
}

std::string Player::GetPlayerNameInChar() const {
    static constexpr std::size_t kMaxNameInChar = 1024;
    // Cut to 1024 wide characters before conversion.
    return LocalizationManager::ToChar(std::wstring_view(mName).substr(0, kMaxNameInChar));
}

float Player::GetUnarmedAnimSpeed() const {
    AnimationSet* unarmed = GetStanceAnimationSet(0);
    // Falls back to speed 1 without a stance-0 set.
    return unarmed ? unarmed->GetAnimSpeed(AnimationSet_Type::Attack) : 1.0f;
}

int Player::GetPartyId() const {
    PartyManager* parties = gGameEngine ? gGameEngine->GetPartyManager() : nullptr;
    // 0 without an engine or a party manager.
    return parties ? static_cast<int>(parties->GetParty(GetObjectId())) : 0;
}

// Only an initialised, visible Human team changes. It takes the party faction, or without a party
// manager the player's own id, so each player is then a faction alone.
Team Player::DerivedTeam() const {
    Team team = GetOwnTeam();
    if (IsInvisible() || !team.IsInitialized() || team.GetTeamMajor() != Team::Human)
        return team;
    PartyManager* parties = gGameEngine ? gGameEngine->GetPartyManager() : nullptr;
    team.Set(Team::Human, parties ? parties->GetPlayerFaction(GetObjectId()) : GetObjectId());
    return team;
}

void Player::GetPlayerNetHeartbeatInfo(PlayerNetHeartbeatInfo& info) const {
    info.playerId = GetObjectId();
    info.life = GetCurrentLife();
    info.maxLife = GetLifeLimit();
    info.mana = GetCurrentMana();
    info.maxMana = GetManaLimit();
    info.partyId = GetPartyId();
    info.level = static_cast<int>(GetCharLevel());
    info.classTag = GetClassTag();
    info.position = GetPosition();
    info.statusSkills.clear();
    GetActiveStatusSkills(info.statusSkills);
}

void Player::GetPlayerNetBasicInfo(PlayerNetBasicInfo& info) const {
    // Builds on the heartbeat fields; the id is written again with the same value, and gender 1
    // counts as male.
    GetPlayerNetHeartbeatInfo(info);
    info.playerName = mName;
    info.isMale = GetGender() == 1;
    info.playerId = GetObjectId();
}

}  // namespace GAME

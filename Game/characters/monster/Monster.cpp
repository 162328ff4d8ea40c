// The monster's life cycle: construction, record, start, frame, sounds and look.
#include "Game/characters/monster/Monster.h"

#include "Engine/Engine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/RecycledBlocks.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/Math.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/CharacterSummary.h"
#include "Game/characters/Player.h"
#include "Game/characters/monster/MonsterReplicationData.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/players/Team.h"
#include "Game/core/util/StringUtil.h"
#include "Game/world/WorldRandom.h"
#include "Game/world/volumes/BoundingVolumeMultiple.h"

namespace GAME {

// A crowd's characters live in recycled blocks, on huge pages: one on the heap costs a TLB miss
// for nearly every read of it.
static_assert(sizeof(Monster) <= RecycledBlocks::kLargestKept);

RTTI_IMPLEMENT(Monster, Character)

namespace {

// The record keys of the sound packs, in MonsterSound order (the order they are loaded in).
constexpr const char* kSoundKeys[] = {"ambientSound",        "alertSound", "rallySound",
                                      "rampageSound",        "fleeSound",  "petAttackSound",
                                      "petAcknowledgeSound", "aliveSound"};
// Ties the key list to the enum, so a sound added without a record key fails to compile.
static_assert(std::size(kSoundKeys) == Monster::MonsterSoundCount);

// The fade, in milliseconds, applied to the alive sound when StopAliveSound runs.
constexpr float kAliveSoundFadeMs = 250.0f;

// An id of 0, or one that no longer resolves to an object, destroys nothing.
void DestroyById(std::uint32_t id) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (Object* object = id != 0 ? objects.GetObject(id) : nullptr)
        objects.DestroyObjectEx(object, "Game/Monster", __LINE__);
}

}  // namespace

// Binds the listener so game-balance events reach OnGameBalanceLevel on this monster.
Monster::Monster() : mBalanceListener("GameEvent_GameBalanceLevel", "Monster") {
    mBalanceListener.SetOwner(this, &Monster::OnGameBalanceLevel);
}

// The confusion effect is unloaded and detached (parent 0) before the owned objects go. Owned
// objects are found only by id, so ids already gone are skipped.
Monster::~Monster() {
    mConfusionFx.UnLoad();
    mConfusionFx.SetParent(0);
    for (std::uint32_t id : mSoundIds)
        DestroyById(id);
    // Its nested volumes go with it.
    DestroyById(mBossBoundingVolumeId);
    DestroyBanners();
}

// Out of range or an empty slot gives null. Otherwise the pack is looked up by id on each call,
// not cached as a pointer.
SoundPak* Monster::GetMonsterSound(MonsterSound sound) const {
    if (sound >= MonsterSoundCount || mSoundIds[sound] == 0)
        return nullptr;
    return Singleton<ObjectManager>::Get().GetObject<SoundPak>(mSoundIds[sound]);
}

// Always returns a reference. A monster that never set a drop shares one static empty item.
const ItemReplicaInfo& Monster::GetDropPerPartyMemberItem() const {
    static const ItemReplicaInfo kNone;
    return mDropPerPartyMemberItem ? *mDropPerPartyMemberItem : kNone;
}

// Allocates on first use, so only monsters that name a drop pay for the record.
ItemReplicaInfo& Monster::DropPerPartyMemberItem() {
    if (!mDropPerPartyMemberItem)
        mDropPerPartyMemberItem = std::make_unique<ItemReplicaInfo>();
    return *mDropPerPartyMemberItem;
}

// Classification, loot flags and loot weight modifiers are set before Character::Load, so the base
// load runs with them already in place. "Hero" and "Boss" both get hero loot; only "Boss" gets
// boss caps. The loot flag is only ever set here, never cleared.
void Monster::Load(const LoadTable& table) {
    const std::string classification = table.GetString("monsterClassification");
    mClassification = GameEngine::ResolveMonsterClassificationEnum(classification);
    if (classification == "Hero" || classification == "Boss")
        mHeroOrBossLoot = true;
    mBossCaps = classification == "Boss";
    if (gGameEngine)
        gGameEngine->GetMonsterLootWeightModifiers(mClassification, mLootWeightModifiers);

    Character::Load(table);

    // A key the record leaves empty stores 0, which GetMonsterSound turns into null.
    for (std::size_t i = 0; i < MonsterSoundCount; ++i) {
        const SoundPak* sound = GetSoundPakFromRecord(table, kSoundKeys[i]);
        mSoundIds[i] = sound ? sound->GetObjectId() : 0;
    }
    mAlertSoundChance = table.GetFloat("alertSoundChance", 0.0f);
    mRallySoundChance = table.GetFloat("rallySoundChance", 0.0f);
    mRampageSoundChance = table.GetFloat("rampageSoundChance", 0.0f);
    // The rampage delay becomes whole milliseconds. The ambient periods stay floats in
    // milliseconds, because UpdateSelf subtracts frame milliseconds from the countdown.
    mRampageSoundDelay = SecondsToMilliseconds(table.GetFloat("rampageSoundDelay", 0.0f));
    mAmbientPeriodMin = table.GetFloat("ambientPeriodMin", 0.0f) * 1000.0f;
    mAmbientPeriodMax = table.GetFloat("ambientPeriodMax", 0.0f) * 1000.0f;
    mMonsterMusic = table.GetString("MonsterMusic");
    const float musicRadius = table.GetFloat("MonsterMusicRadius", 0.0f);
    // Stored squared so UpdateMonsterMusic can compare squared lengths. For example, a radius of
    // 10 gives 100. A radius of 0 never registers music, since no squared length is below 0.
    mMonsterMusicRadiusSquared = musicRadius * musicRadius;
    mShowStatusWidgetWhenPet = table.GetBool("showStatusWidgetWhenPet", false);
    mStatusIcon = table.GetString("StatusIcon");
    mStatusIconRed = table.GetString("StatusIconRed");
    mDescriptionTag = table.GetString("description");
    // A team already set, for example by saved state, is kept.
    if (!Character::GetTeam().IsInitialized())
        SetTeam(TeamManager::DefaultMonsterTeam());
    SetOutlineColor(Color{1.0f, 0.0f, 0.0f, 0.3f});
    mDeathFromEnemyRange = table.GetFloat("deathFromEnemyRange", 0.0f);

    LoadController(table);

    mBossBoundingVolume = table.GetString("bossBoundingVolumes");
    // With both periods 0 the countdown starts at 0 and ambient sound never plays, because
    // UpdateSelf only counts down while it is above 0.
    mAmbientCountdown = RandomFloat(mAmbientPeriodMin, mAmbientPeriodMax);
    if (gGameEngine) {
        const std::string fx =
            gGameEngine->GetDatabase().GetArrayString("confusionDamageFxPak", GetEffectIndex());
        mConfusionFx.LoadFromDatabase(fx);
    }
    std::vector<std::string> texts;
    // Each key's string array is copied into its own list, reusing one scratch vector.
    for (auto [key, list] :
         {std::pair{"monsterMesh", &mMeshes}, std::pair{"monsterBaseTexture", &mBaseTextures},
          std::pair{"monsterBumpTexture", &mBumpTextures}}) {
        table.GetStringArray(key, texts);
        list->assign(texts.begin(), texts.end());
    }
    const std::string dropItem = table.GetString("perPartyMemberDropItemName");
    // An empty name leaves the drop record unallocated.
    if (!dropItem.empty())
        DropPerPartyMemberItem().baseName = dropItem;
    // A lifetime of 0 leaves the lifetime unset.
    if (const int lifetime = table.GetInt("lifeTime", 0); lifetime != 0)
        SetLifetime(lifetime);
    mTreasureProxyName = table.GetString("treasureProxyName");
}

void Monster::PreLoad(bool now) {
    Character::PreLoad(now);
    // Only these four packs are preloaded here.
    for (MonsterSound sound : {AmbientSound, AlertSound, RallySound, RampageSound})
        if (SoundPak* pak = GetMonsterSound(sound))
            pak->PreLoad(now);
    mConfusionFx.PreLoad();
}

// The controller gets this monster as its parent before the base InitialUpdate runs.
void Monster::InitialUpdate() {
    if (auto* controller = FindController<Controller>(*this))
        controller->AttachParent(GetObjectId());
    Character::InitialUpdate();
    mConfusionFx.SetParent(GetObjectId());
    // The id check makes the boss volume once, even if this runs again.
    if (!mBossBoundingVolume.empty() && mBossBoundingVolumeId == 0)
        MakeBossBoundingVolume();
    // In the same order on every machine: the position in the list is the net index.
    for (MonsterSound sound : {AlertSound, RallySound, RampageSound, FleeSound})
        RegisterNetSound(GetMonsterSound(sound));
    mConfusionFx.InitializeFxPak();
    SelectAlternativeMeshAndTextures();
    // A join restored from saved state already holds the team to go back to.
    if (mLeaderId == 0)
        mSavedTeam = TeamManager::DefaultMonsterTeam();
    // Life state is restored first, so a monster restored dead does not start its alive sound.
    RestoreLifeState();
    if (GetLifeState() != Character_LifeState::Dead)
        StartAliveSound();
    // A quest that named this monster as it appeared gave it a treasure that outranks its own.
    const ControllerMonster* brain = GetMonsterController();
    if (!brain || !brain->GetTreasureProxy())
        SetTreasureProxy(mTreasureProxyName);
    if (gGameEngine)
        mGameBalanceLevel = gGameEngine->GetBalanceDifficulty();
    CharAttributeInputsChanged();
    GetCharacterBio().BalanceHasChanged();
}

// The first frame without a spawn region takes the current coords as the spawn point. Dead
// monsters stop after that: no sounds, leader or music.
void Monster::UpdateSelf(int ms) {
    Character::UpdateSelf(ms);
    if (!GetSpawnPoint().region)
        SetSpawnPoint(GetCoords());
    if (!IsAlive())
        return;
    // Asked first: most monsters have no such sound, and a sound is looked up by its id.
    if (mAliveSoundWanted && mSoundIds[AliveSound] != 0) {
        SoundPak* alive = GetMonsterSound(AliveSound);
        // Restarts the looping alive sound whenever it has stopped while it is still wanted and
        // the monster is in the world.
        if (alive && IsInWorld() && !alive->IsPlaying()) {
            alive->Play(GetPosition());
            alive->Track(GetObjectId());
        }
    }
    // For example, periods of 2000 and 5000 draw a countdown in that range. Each frame subtracts
    // ms, and at 0 or below the sound plays and a new countdown is drawn.
    if (mAmbientCountdown > 0.0f) {
        mAmbientCountdown -= static_cast<float>(ms);
        if (mAmbientCountdown <= 0.0f) {
            PlayAmbientSound(false);
            mAmbientCountdown = RandomFloat(mAmbientPeriodMin, mAmbientPeriodMax);
        }
    }
    UpdateLeader(ms);
    UpdateMonsterMusic();
}

// Prefetches the span from mAmbientCountdown to the end of mSoundIds in 64-byte steps. The last
// byte is fetched as well, so the line holding the end is covered when the steps stop short of it.
// This depends on the field order in the header.
void Monster::PrefetchKindLines() const {
    const auto* first = reinterpret_cast<const char*>(&mAmbientCountdown);
    const auto* end = reinterpret_cast<const char*>(&mSoundIds + 1);
    for (const char* at = first; at < end; at += 64)
        __builtin_prefetch(at);
    __builtin_prefetch(end - 1);
}

// Registers the music with the main player on each frame that player is inside the radius.
void Monster::UpdateMonsterMusic() {
    if (mMonsterMusic.empty() || !gGameEngine)
        return;
    Player* player = gGameEngine->GetMainPlayer();
    if (!player)
        return;
    const Vec3 offset = GetPosition().VectorTo(player->GetPosition());
    if (offset.LengthSquared() < mMonsterMusicRadiusSquared)
        player->RegisterMonsterMusic(GetObjectId(), mMonsterMusic);
}

// On failure the id stays 0 and the monster has no boss volume. On success the volume is attached
// at identity and told its boss before it attaches its nested volumes to this monster.
void Monster::MakeBossBoundingVolume() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    auto* volume = objects.CreateObjectFromFile<BoundingVolumeBossMonster>(mBossBoundingVolume);
    if (!volume) {
        gEngine->Log(1, "Monster %s: bossBoundingVolumes %s does not make a boss volume",
                     GetObjectName().c_str(), mBossBoundingVolume.c_str());
        return;
    }
    mBossBoundingVolumeId = volume->GetObjectId();
    Attach(volume, Coords::Identity(), "");
    volume->SetBossId(GetObjectId());
    volume->AttachVolumes(this);
}

// The bool argument is unused.
void Monster::PlayAmbientSound(bool) {
    if (SoundPak* sound = GetMonsterSound(AmbientSound))
        sound->Play(GetPosition());
}

// The wish is recorded even when out of the world or without a pack, so UpdateSelf starts the
// sound once it can.
void Monster::StartAliveSound() {
    mAliveSoundWanted = true;
    SoundPak* sound = GetMonsterSound(AliveSound);
    if (sound && IsInWorld()) {
        sound->Play(GetPosition());
        sound->Track(GetObjectId());
    }
}

// Tracking stops before the fade, so the fading sound no longer follows the monster.
void Monster::StopAliveSound() {
    mAliveSoundWanted = false;
    if (SoundPak* sound = GetMonsterSound(AliveSound)) {
        sound->Track(0);
        sound->FadeLastPlayedSound(kAliveSoundFadeMs);
    }
}

// The variant is picked by object id modulo the list size, so any machine that gives the monster
// the same id picks the same look. Texture lists are indexed by the mesh index only when they are
// long enough. For example, with 3 meshes and 2 base textures, id 7 gives index 1 (mesh and
// texture 1), while id 5 gives index 2 (mesh 2, base texture left as is).
void Monster::SelectAlternativeMeshAndTextures() {
    const std::uint32_t id = GetObjectId();
    if (!mMeshes.empty()) {
        const std::size_t i = id % mMeshes.size();
        SetMesh(mMeshes[i]);
        if (i < mBaseTextures.size())
            SetBaseTexture(mBaseTextures[i]);
        if (i < mBumpTextures.size())
            SetBumpTexture(mBumpTextures[i]);
    } else if (!mBaseTextures.empty()) {
        const std::size_t i = id % mBaseTextures.size();
        SetBaseTexture(mBaseTextures[i]);
        if (i < mBumpTextures.size())
            SetBumpTexture(mBumpTextures[i]);
    } else if (!mBumpTextures.empty()) {
        SetBumpTexture(mBumpTextures[id % mBumpTextures.size()]);
    }
}

// The localized "description" text is what the creature summary shows.
void Monster::CreateUISummaryText(GameTextClass textClass, std::vector<GameTextLine>& lines) const {
    AppendCreatureSummaryText(*this, LocalizationManager::Instance().GetText(mDescriptionTag.str()),
                              textClass, lines);
}

// Without an engine the colour prefix is empty. The formatted description is appended, then
// line-break codes are stripped and leading spaces and braces trimmed.
std::wstring Monster::GetGameDescription(bool) const {
    const LocalizationManager& texts = LocalizationManager::Instance();
    std::wstring text =
        gGameEngine ? gGameEngine->GetMonsterColorText(mClassification) : std::wstring();
    text += texts.Format("SimpleStringFormat", texts.GetText(mDescriptionTag.str()));
    RemoveLineBreakCodes(text);
    TrimLeadingSpacesAndBraces(text);
    return text;
}

}  // namespace GAME

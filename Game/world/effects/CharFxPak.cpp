/*
 * Holds one character's effect pack. LoadFromDatabase reads names, tint and sounds from a record
 * into Contents. InitializeFxPak turns the names into mesh and particle effect ids on the parent
 * character. Start and Stop switch those effects, the tint and the sounds on and off, and mStarted
 * stops either from running twice in a row. Contents is copied along with the pack, while sound
 * packs are shared through SharedSound and destroyed when their last holder goes.
 */
#include "Game/world/effects/CharFxPak.h"

#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Game/characters/Character.h"
#include "Game/core/ObjectLookup.h"

namespace GAME {

// A sound pack shared by the copies of a pack; the last one destroys it.
class CharFxPak::SharedSound {
public:
    // Keeps only the object id. Once the manager no longer has the pack, Get returns null and the
    // destructor destroys nothing.
    explicit SharedSound(SoundPak* pack) : mId(pack->GetObjectId()) {}
    ~SharedSound() {
        if (SoundPak* pack = Get())
            Singleton<ObjectManager>::Get().DestroyObject(pack);
    }
    // Copying is deleted. Copies share the pack through shared_ptr, and a second holder of the
    // same id would destroy the pack a second time.
    SharedSound(const SharedSound&) = delete;
    SharedSound& operator=(const SharedSound&) = delete;
    SoundPak* Get() const { return Singleton<ObjectManager>::Get().GetObject<SoundPak>(mId); }

private:
    std::uint32_t mId;
};

namespace {
// These are returned by reference when there are no contents, so the getters never hand back a
// temporary.
const std::vector<std::uint32_t> kNoIds;
const Color kWhite{1, 1, 1, 1};
}  // namespace

CharFxPak::CharFxPak() = default;
// The copy gets its own Contents, so both packs hold the same effect ids while sharing the same
// sound packs.
CharFxPak::CharFxPak(const CharFxPak& other)
    : mParentId(other.mParentId),
      mStarted(other.mStarted),
      mContents(other.mContents ? std::make_unique<Contents>(*other.mContents) : nullptr) {}
CharFxPak& CharFxPak::operator=(const CharFxPak& other) {
    if (this != &other) {
        mParentId = other.mParentId;
        mStarted = other.mStarted;
        mContents = other.mContents ? std::make_unique<Contents>(*other.mContents) : nullptr;
    }
    return *this;
}
CharFxPak::~CharFxPak() = default;

const Color& CharFxPak::GetTintColor() const {
    return mContents ? mContents->tintColor : kWhite;
}
const std::vector<std::uint32_t>& CharFxPak::GetParticleEffectIds() const {
    return mContents ? mContents->particleIds : kNoIds;
}
const std::vector<std::uint32_t>& CharFxPak::GetMeshEffectIds() const {
    return mContents ? mContents->meshIds : kNoIds;
}

SoundPak* CharFxPak::GetStartSound() const {
    return mContents && mContents->startSound ? mContents->startSound->Get() : nullptr;
}
SoundPak* CharFxPak::GetStopSound() const {
    return mContents && mContents->stopSound ? mContents->stopSound->Get() : nullptr;
}
SoundPak* CharFxPak::GetActiveSound() const {
    return mContents && mContents->activeSound ? mContents->activeSound->Get() : nullptr;
}

Character* CharFxPak::GetCharacter() const {
    return mParentId ? Singleton<ObjectManager>::Get().GetObject<Character>(mParentId) : nullptr;
}

// An empty record changes nothing. The name lists are cleared before reading, and the three sounds
// are replaced each time. Missing colour keys read as 0, so a record with useTintColor set but no
// colours tints black.
void CharFxPak::LoadFromDatabase(const std::string& record) {
    if (record.empty())
        return;
    const LoadTable table = Singleton<ObjectManager>::Get().GetLoadTable(record);
    if (!mContents)
        mContents = std::make_unique<Contents>();
    Contents& c = *mContents;
    c.particleNames.clear();
    c.particleAttachPoints.clear();
    c.meshNames.clear();
    table.GetStringArray("particleEffectNames", c.particleNames);
    table.GetStringArray("particleEffectAttachPoints", c.particleAttachPoints);
    table.GetStringArray("meshEffectNames", c.meshNames);
    c.useTintColor = table.GetBool("useTintColor", false);
    c.tintColor = Color{table.GetFloat("colorRed", 0.0f), table.GetFloat("colorGreen", 0.0f),
                        table.GetFloat("colorBlue", 0.0f), 1.0f};
    // Each sound pack that is found is wrapped once. A missing key leaves that slot null.
    auto load = [&table](const char* key) -> std::shared_ptr<SharedSound> {
        SoundPak* pack = GetSoundPakFromRecord(table, key);
        return pack ? std::make_shared<SharedSound>(pack) : nullptr;
    };
    c.startSound = load("startSound");
    c.stopSound = load("stopSound");
    c.activeSound = load("activeSound");
}

void CharFxPak::InitializeFxPak() {
    // UnLoad runs first, so a second call removes the old effects before adding new ones.
    UnLoad();
    Character* character = GetCharacter();
    if (!character || !mContents)
        return;
    Contents& c = *mContents;
    for (const std::string& name : c.meshNames)
        c.meshIds.push_back(character->AddMeshEffect(name));
    for (std::size_t i = 0; i < c.particleNames.size(); ++i) {
        // Attach points pair with particle names by index. With three names and two points, the
        // third name gets an empty attach point.
        const std::string attachPoint =
            i < c.particleAttachPoints.size() ? c.particleAttachPoints[i] : std::string();
        c.particleIds.push_back(character->AddParticleEffect(c.particleNames[i], attachPoint));
    }
    // The names are cleared once they become ids. Calling this again without a fresh
    // LoadFromDatabase therefore adds nothing.
    c.meshNames.clear();
    c.particleNames.clear();
    c.particleAttachPoints.clear();
}

void CharFxPak::Enable(bool enable) {
    if (enable)
        Start();
    else
        Stop();
}

void CharFxPak::Start() {
    Character* character = GetCharacter();
    if (!character || mStarted)
        return;
    // mStarted is set even when there are no contents, so a later Stop still runs and resets the
    // tint to white.
    mStarted = true;
    if (!mContents)
        return;
    Contents& c = *mContents;
    for (std::uint32_t id : c.meshIds)
        character->StartMeshEffect(id);
    for (std::uint32_t id : c.particleIds)
        character->StartParticleEffect(id);
    if (c.useTintColor) {
        // The tint is saved here so Stop can put back the character's own tint.
        c.savedTintColor = character->GetTintColor();
        character->SetTintColor(c.tintColor);
    }
    // Both fade with the listener's distance, as the character's other sounds do.
    if (SoundPak* sound = GetStartSound())
        sound->Play(character->GetPosition(), false, true);
    if (SoundPak* sound = GetActiveSound()) {
        // The active sound follows the character until Stop or UnLoad stops the tracking.
        sound->Track(character->GetObjectId());
        sound->Play(character->GetPosition(), true, true);
    }
}

void CharFxPak::Stop() {
    Character* character = GetCharacter();
    if (!character || !mStarted)
        return;
    mStarted = false;
    if (!mContents) {
        character->SetTintColor(kWhite);
        return;
    }
    Contents& c = *mContents;
    for (std::uint32_t id : c.meshIds)
        character->StopMeshEffect(id);
    for (std::uint32_t id : c.particleIds)
        character->StopParticleEffect(id);
    character->SetTintColor(c.savedTintColor);
    if (SoundPak* sound = GetActiveSound()) {
        sound->Track(0);
        sound->FadeLastPlayedSound(kActiveSoundFadeTime);
    }
    if (SoundPak* sound = GetStopSound())
        sound->Play(character->GetPosition(), false);
}

void CharFxPak::UnLoad() {
    // Stop runs first, so the effects, tint and sounds are switched off before the ids are
    // dropped. Without a character, the ids are cleared but never removed from it.
    Stop();
    if (!mContents)
        return;
    Contents& c = *mContents;
    if (Character* character = GetCharacter()) {
        for (std::uint32_t& id : c.particleIds)
            character->RemoveParticleEffect(id);
        for (std::uint32_t& id : c.meshIds)
            character->RemoveMeshEffect(id);
    }
    c.particleIds.clear();
    c.meshIds.clear();
    if (SoundPak* sound = GetActiveSound()) {
        sound->Track(0);
        sound->Stop();
    }
}

void CharFxPak::PreLoad() {
    // Only sounds that exist are preloaded. A pack without contents preloads nothing.
    for (SoundPak* sound : {GetStartSound(), GetStopSound(), GetActiveSound()})
        if (sound)
            sound->PreLoad(false);
}

}  // namespace GAME

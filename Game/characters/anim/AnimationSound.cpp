/*
 * Keeps, per animation name, the object id of one sound pack and the chance that it plays.
 * AddSound loads the pack, and the destructor destroys every pack that still exists. Play,
 * GetSound and PreLoad look the pack up by id through the object manager on each call, so a pack
 * that is already gone is skipped rather than used.
 */
#include "Game/characters/anim/AnimationSound.h"

#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Game/core/ObjectLookup.h"
#include "Game/world/WorldRandom.h"

namespace GAME {

namespace {
// The source the object manager's tracking names for the packs this map destroys.
constexpr int kDestroyLine = 36;
}  // namespace

AnimationSound::~AnimationSound() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const auto& [name, entry] : mEntries)
        if (Object* sound = objects.GetObject(entry.soundId))
            objects.DestroyObjectEx(sound, "Game/AnimationSound", kDestroyLine);
}

void AnimationSound::AddSound(const Name& animationName, const std::string& soundPakFile,
                              float chance) {
    // The first sound added under a name wins; later ones for the same name are refused before
    // their pack is loaded.
    if (soundPakFile.empty() || !(chance > 0.0f) || mEntries.count(animationName) != 0)
        return;
    if (SoundPak* sound = LoadSoundPak(soundPakFile.c_str()))
        mEntries.emplace(animationName, Entry{sound->GetObjectId(), chance});
}

bool AnimationSound::Play(const Entity& owner, const Name& animationName,
                          const WorldVec3* position) {
    const auto it = mEntries.find(animationName);
    if (it == mEntries.end())
        return false;
    // The draw runs from 0.1 to 100, so a chance of 25 plays when the draw is at most 25, roughly
    // one play in four for an even draw.
    if (RandomFloat(0.1f, 100.0f) > it->second.chance)
        return false;
    if (SoundPak* sound = GetSound(animationName))
        sound->Play(position != nullptr ? *position : owner.GetPosition(), false, true);
    // True is returned once the draw passes, even when the pack can no longer be found and nothing
    // is heard.
    return true;
}

void AnimationSound::PreLoad() {
    for (const auto& [name, entry] : mEntries)
        if (SoundPak* sound = Singleton<ObjectManager>::Get().GetObject<SoundPak>(entry.soundId))
            sound->PreLoad(false);
}

SoundPak* AnimationSound::GetSound(const Name& animationName) const {
    const auto it = mEntries.find(animationName);
    return it == mEntries.end()
               ? nullptr
               : Singleton<ObjectManager>::Get().GetObject<SoundPak>(it->second.soundId);
}

float AnimationSound::GetChance(const Name& animationName) const {
    const auto it = mEntries.find(animationName);
    return it == mEntries.end() ? 0.0f : it->second.chance;
}

}  // namespace GAME

/*
 * Spawns a pack of free-standing mesh and particle effects at its own coordinates, plays an
 * optional activation sound, then removes itself. Load reads the two name lists and the sound.
 * InitialUpdate creates the effects through LoadResources and plays the sound. The first update
 * with time elapsed while in the world takes the pack out of the world and destroys it, leaving
 * the spawned effects to finish on their own.
 */
#include "Game/world/effects/FxPak.h"

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Game/core/ObjectLookup.h"
#include "Game/world/effects/FxMesh.h"

namespace GAME {

RTTI_IMPLEMENT(FxPak, Entity)

FxPak::~FxPak() {
    // The sound is kept only by object id, so a sound already destroyed elsewhere is simply not
    // found here.
    if (SoundPak* sound = GetActivateSound())
        Singleton<ObjectManager>::Get().DestroyObject(sound);
}

SoundPak* FxPak::GetActivateSound() const {
    return mActivateSoundId ? Singleton<ObjectManager>::Get().GetObject<SoundPak>(mActivateSoundId)
                            : nullptr;
}

void FxPak::Load(const LoadTable& table) {
    Entity::Load(table);
    mParticleNames.clear();
    mMeshNames.clear();
    table.GetStringArray("particleEffectNames", mParticleNames);
    table.GetStringArray("meshEffectNames", mMeshNames);
    // A record without the entry leaves the stored id as it was.
    if (SoundPak* sound = GetSoundPakFromRecord(table, "activateSound"))
        mActivateSoundId = sound->GetObjectId();
    SetBoundingRadius(1.0f);
}

void FxPak::InitialUpdate() {
    Entity::InitialUpdate();
    LoadResources();
    if (SoundPak* sound = GetActivateSound())
        sound->Play(GetPosition());
}

void FxPak::LoadResources() {
    auto& objects = Singleton<ObjectManager>::Get();
    for (const std::string& name : mMeshNames) {
        if (FxMesh* mesh = objects.CreateObjectFromFile<FxMesh>(name)) {
            // Nothing keeps this mesh to stop it later, so it must end by itself.
            mesh->SetOneShot();
            mesh->AddToWorld(GetCoords());
            mesh->Start();
        }
    }
    for (const std::string& name : mParticleNames) {
        if (EffectEntity* effect = objects.CreateObjectFromFile<EffectEntity>(name)) {
            // Nobody holds it: one burst, gone once its particles are (an effect still emitting
            // never dies, so each pack would leave its particles in the world for good).
            effect->StartEmitting();
            effect->AddToWorld(GetCoords(), true);
            effect->StopEmitting();
            effect->SetDeleteWhenDone(true);
        }
    }
    // Emptying the lists makes any later call spawn nothing, so each pack fires once.
    mMeshNames.clear();
    mParticleNames.clear();
}

void FxPak::UpdateSelf(int elapsedMs) {
    Entity::UpdateSelf(elapsedMs);
    // An update with zero elapsed time keeps the pack; the first real step removes it. Nothing
    // runs after DestroyObject, so no member is touched once the pack is gone.
    if (elapsedMs > 0 && IsInWorld()) {
        World::Get().RemoveEntity(this);
        Singleton<ObjectManager>::Get().DestroyObject(this);
    }
}

}  // namespace GAME

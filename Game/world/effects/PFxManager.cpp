/*
 * Tracks a character's particle and mesh effects by object id, with a slot of flags for each. A
 * particle effect moves through Add (preloaded, detached), Start (attached, emitting), Stop and
 * Remove (marked). Update detaches a stopped particle effect once its particles have died, and
 * destroys a removed one only then, so a fading burst is not cut off. A mesh effect is attached
 * while started and destroyed at once on removal. Every access looks the effect up through the
 * object manager, so an effect destroyed elsewhere is skipped.
 */
#include "Game/world/effects/PFxManager.h"

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/world/effects/FxMesh.h"

namespace GAME {

namespace {
EffectEntity* FindParticle(std::uint32_t id) {
    return Objects().GetObject<EffectEntity>(id);
}
FxMesh* FindMesh(std::uint32_t id) {
    return Objects().GetObject<FxMesh>(id);
}
}  // namespace

PFxManager::~PFxManager() {
    // Attached ones too: a dying actor here leaves its children in place, so an effect still
    // on it would be kept, and maybe emitting, for good.
    for (const auto& [id, slot] : mParticles)
        if (EffectEntity* effect = FindParticle(id))
            Objects().DestroyObject(effect);
    for (const auto& [id, slot] : mMeshes)
        if (FxMesh* mesh = FindMesh(id))
            Objects().DestroyObject(mesh);
}

std::uint32_t PFxManager::AddParticleEffect(const std::string& record,
                                            const std::string& attachPoint) {
    if (record.empty())
        return 0;
    EffectEntity* effect = Objects().CreateObjectFromFile<EffectEntity>(record);
    if (!effect)
        return 0;
    effect->PreLoad(false);
    const std::uint32_t id = effect->GetObjectId();
    // Assigning through the map overwrites any earlier slot with the same id.
    mParticles[id] = ParticleSlot{attachPoint, false, false, false};
    return id;
}

void PFxManager::StartParticleEffect(std::uint32_t id) {
    auto it = mParticles.find(id);
    // A removed slot ignores Start, so the effect cannot restart while Update waits to destroy it.
    if (it == mParticles.end() || it->second.removed)
        return;
    EffectEntity* effect = FindParticle(id);
    if (!effect)
        return;
    ParticleSlot& slot = it->second;
    effect->ResetEmitter();
    // The effect is attached on its first start, or again after Update detached it. With no actor
    // it stays unattached, so Update has nothing to detach and a removed slot can be erased once
    // it stops emitting.
    if (!slot.attached && mActor) {
        mActor->Attach(effect, Coords::Identity(), slot.attachPoint.c_str());
        slot.attached = true;
    }
    effect->StartEmitting();
    slot.emitting = true;
}

void PFxManager::StopParticleEffect(std::uint32_t id) {
    auto it = mParticles.find(id);
    // Only a slot marked emitting is stopped; any other call does nothing.
    if (it == mParticles.end() || !it->second.emitting)
        return;
    if (EffectEntity* effect = FindParticle(id))
        effect->StopEmitting();
    it->second.emitting = false;
}

void PFxManager::RemoveParticleEffect(std::uint32_t& id) {
    auto it = mParticles.find(id);
    if (it != mParticles.end()) {
        // Stopping first clears `emitting`, which Update needs. For example, removing an attached,
        // emitting effect leaves it attached and removed. Update keeps the slot while particles
        // live, then in one pass detaches it and erases it.
        StopParticleEffect(id);
        it->second.removed = true;
    }
    // The caller's handle is cleared even for an unknown id.
    id = 0;
}

std::uint32_t PFxManager::AddMeshEffect(const std::string& record) {
    if (record.empty())
        return 0;
    FxMesh* mesh = Objects().CreateObjectFromFile<FxMesh>(record);
    if (!mesh)
        return 0;
    mesh->PreLoad(false);
    const std::uint32_t id = mesh->GetObjectId();
    // The attach point is read from the mesh once, when it is added.
    mMeshes[id] = MeshSlot{mesh->GetAttachPoint(), false};
    return id;
}

void PFxManager::StartMeshEffect(std::uint32_t id) {
    auto it = mMeshes.find(id);
    FxMesh* mesh = FindMesh(id);
    // `attached` also marks a started mesh, so a second Start does nothing. It is set even when
    // there is no actor.
    if (it == mMeshes.end() || !mesh || it->second.attached)
        return;
    if (mActor)
        mActor->Attach(mesh, Coords::Identity(), it->second.attachPoint.c_str());
    mesh->Start();
    it->second.attached = true;
}

void PFxManager::StopMeshEffect(std::uint32_t id) {
    auto it = mMeshes.find(id);
    FxMesh* mesh = FindMesh(id);
    if (it == mMeshes.end() || !mesh || !it->second.attached)
        return;
    if (mActor)
        mActor->Detach(mesh);
    mesh->Stop();
    it->second.attached = false;
}

void PFxManager::RemoveMeshEffect(std::uint32_t& id) {
    auto it = mMeshes.find(id);
    if (it != mMeshes.end()) {
        // A started mesh is detached and stopped before it is destroyed.
        StopMeshEffect(id);
        if (FxMesh* mesh = FindMesh(id))
            Objects().DestroyObject(mesh);
        mMeshes.erase(it);
    }
    id = 0;
}

void PFxManager::OneShotParticleEffect(const std::string& record, const std::string& attachPoint) {
    if (record.empty())
        return;
    EffectEntity* effect = Objects().CreateObjectFromFile<EffectEntity>(record);
    if (!effect)
        return;
    effect->SetDeleteWhenDone(true);
    effect->StartEmitting();
    if (mActor)
        mActor->Attach(effect, Coords::Identity(), attachPoint.c_str());
    // One burst that the frame updates until its particles have died: an effect only attached
    // is never updated, and one still emitting never dies, so each would stay for good.
    effect->StopEmitting();
    // If the world does not hold the effect's region or refuses the entity, nothing would update
    // or free the effect, so it is destroyed here.
    if (!World::Get().HoldsRegion(effect->GetCoords().region) ||
        !World::Get().AddEntity(effect, effect->GetCoords(), true))
        Objects().DestroyObject(effect);
}

// The elapsed time is not used; each call checks every slot once.
void PFxManager::Update(int) {
    for (auto it = mParticles.begin(); it != mParticles.end();) {
        ParticleSlot& slot = it->second;
        EffectEntity* effect = FindParticle(it->first);
        // A missing effect counts as having no live particles, so its slot still moves on.
        if (slot.attached && !slot.emitting && (!effect || !effect->HasLiveParticles())) {
            if (effect && mActor)
                mActor->Detach(effect);
            slot.attached = false;
        }
        if (slot.removed && !slot.emitting && !slot.attached) {
            if (effect)
                Objects().DestroyObject(effect);
            // `erase` returns the next iterator, so the loop advances only past kept slots.
            it = mParticles.erase(it);
            continue;
        }
        ++it;
    }
}

}  // namespace GAME

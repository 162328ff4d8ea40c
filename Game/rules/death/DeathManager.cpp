/*
 * A character's death runs as an ordered list of owned handlers, and DeathManager passes each call
 * on to all of them in the order they were added. Execute marks the death as started and tells the
 * character it is dying before the handlers start. Update passes time on only while IsRunning
 * holds, and IsFinished then waits for every handler. PostProcess tells the character it is dead,
 * once, and Reset clears both flags for the next death. Handlers that need an object id get one
 * from CreateObjectIds, handed back in the same order by SetObjectIds.
 */
#include "Game/rules/death/DeathManager.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Character.h"
#include "Game/core/util/ServerObjectIds.h"

namespace GAME {

void DeathManager::AddHandler(std::unique_ptr<DeathHandler> handler) {
    // A null handler is dropped here, so every stored handler can be called later without a check.
    if (handler)
        mHandlers.push_back(std::move(handler));
}

std::size_t DeathManager::GetObjectIdCount() const {
    return static_cast<std::size_t>(std::count_if(
        mHandlers.begin(), mHandlers.end(), [](const auto& h) { return h->NeedsObjectId(); }));
}

std::vector<std::uint32_t> DeathManager::CreateObjectIds() const {
    std::vector<std::uint32_t> ids;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Only the deciding machine reserves them: from the shared counter they would move its
    // counter alone, and the others would give those ids to other objects, the spawn's included.
    const bool network = gEngine && gEngine->IsNetworkEnabled();
    // One id per handler that needs one, in list order; SetObjectIds hands them out in that same
    // order.
    for (const auto& handler : mHandlers)
        if (handler->NeedsObjectId())
            ids.push_back(network ? CreateServerObjectId(ServerIdBand::Drops)
                                  : objects.CreateObjectID());
    return ids;
}

bool DeathManager::SetObjectIds(const std::vector<std::uint32_t>& ids) {
    // The ids may come from a peer: a short list is refused rather than read past.
    if (ids.size() < GetObjectIdCount()) {
        gEngine->Log(1, "DeathManager: %zu object ids for %zu handlers that need one (%s)",
                     ids.size(), GetObjectIdCount(),
                     mCharacter ? mCharacter->GetObjectName().c_str() : "no character");
        // On refusal no handler receives an id, not even the ones the short list could cover.
        return false;
    }
    // A longer list is accepted; ids past the last handler that needs one go unused.
    std::size_t next = 0;
    for (const auto& handler : mHandlers)
        if (handler->NeedsObjectId())
            handler->SetObjectId(ids[next++]);
    return true;
}

void DeathManager::Execute() {
    mExecuted = true;
    if (mCharacter)
        mCharacter->ImDying();
    for (const auto& handler : mHandlers)
        handler->Execute();
}

void DeathManager::Update(int ms) {
    if (!IsRunning())
        return;
    for (const auto& handler : mHandlers)
        handler->Update(ms);
}

void DeathManager::AnimationCallback(const Name& name) {
    for (const auto& handler : mHandlers)
        handler->AnimationCallback(name);
}

void DeathManager::ExternalEvent(const Name& name) {
    for (const auto& handler : mHandlers)
        handler->ExternalEvent(name);
}

bool DeathManager::IsFinished() const {
    // Before Execute a manager with no handlers still reports unfinished, though all_of over an
    // empty list would give true.
    if (!IsRunning())
        return false;
    return std::all_of(mHandlers.begin(), mHandlers.end(),
                       [](const auto& handler) { return handler->IsFinished(); });
}

void DeathManager::PostProcess() {
    if (mPostProcessed)
        return;
    if (mCharacter)
        mCharacter->ImDead();
    for (const auto& handler : mHandlers)
        handler->PostProcess();
    // The flag is set only after every handler's PostProcess, and Reset clears it again.
    mPostProcessed = true;
}

void DeathManager::Reset() {
    mExecuted = false;
    mPostProcessed = false;
    for (const auto& handler : mHandlers)
        handler->Reset();
}

void DeathManager::PreLoad() {
    for (const auto& handler : mHandlers)
        handler->PreLoad();
}

}  // namespace GAME

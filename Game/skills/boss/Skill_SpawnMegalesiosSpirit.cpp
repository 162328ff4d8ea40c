/*
 * Runs a boss skill that sends bursts from the caster to spirit hosts. ActivateNow runs only where
 * controlling services exist: it gathers every Monster within kHostReach that IsSpiritHost accepts
 * and sends their ids in one target result. TargetResult starts a Burst at the caster's body
 * centre for each host that still resolves, with an effect entity when one can be made. Update
 * moves each burst toward its host and drops it, with its effect, on arrival or when the host is
 * lost. StopSkill and the destructor remove the effects still present.
 */
#include "Game/skills/boss/Skill_SpawnMegalesiosSpirit.h"

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Engine/world/WorldShapes.h"
#include "Game/ai/bosses/megalesios/SpiritHostLink.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/boss/BossBeams.h"
#include "Game/skills/manager/SkillServicesBase.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_SpawnMegalesiosSpirit, Skill_E3FauxAttack)

namespace {

// Id 0 skips the lookup; anything that is not a Monster also gives null.
Monster* FindBurstHost(std::uint32_t id) {
    return id ? Singleton<ObjectManager>::Get().GetObject<Monster>(id) : nullptr;
}

}  // namespace

Skill_SpawnMegalesiosSpirit::Skill_SpawnMegalesiosSpirit() {
    SetTypeText("^bSpawn Megalesios Spirit");
}

Skill_SpawnMegalesiosSpirit::~Skill_SpawnMegalesiosSpirit() {
    for (const Burst& burst : mBursts)
        RemoveEffect(burst.effectId);
}

void Skill_SpawnMegalesiosSpirit::Load(const LoadTable& table) {
    Skill_E3FauxAttack::Load(table);
    mBurstVelocity = table.GetFloat("burstVelocity", 1.0f);
    mBurstName = table.GetString("burstName");
}

void Skill_SpawnMegalesiosSpirit::ActivateNow(Character& caster, const Name&, std::uint32_t,
                                              const WorldVec3&) {
    // Kept between calls and cleared first. The result is sent even when no host was found.
    thread_local std::vector<Entity*> found;
    found.clear();
    const WorldVec3 at = caster.GetPosition();
    World::Get().GetEntitiesInSphere(found, at.region, Sphere{at.local, kHostReach});
    std::vector<std::uint32_t> hosts;
    for (Entity* entity : found) {
        auto* monster = dynamic_cast<Monster*>(entity);
        if (monster && IsSpiritHost(*monster))
            hosts.push_back(monster->GetObjectId());
    }
    if (SkillServicesBase* services = ControllingServices())
        services->SendTargetResult(GetObjectId(), hosts, caster.GetCoords(), NewCommandSeed(), 0,
                                   false);
}

void Skill_SpawnMegalesiosSpirit::TargetResult(Character& caster,
                                               const std::vector<std::uint32_t>& targets,
                                               const WorldCoords&, std::uint32_t, std::uint32_t,
                                               bool) {
    for (std::uint32_t id : targets) {
        if (!FindBurstHost(id))
            continue;
        Burst burst;
        burst.targetId = id;
        burst.position = BodyCentreOf(caster);
        // An empty name or a failed creation leaves effectId at 0; the burst still travels and can
        // still wake its host, only unseen. A duplicate id gets a second burst.
        auto* effect =
            mBurstName.empty()
                ? nullptr
                : Singleton<ObjectManager>::Get().CreateObjectFromFile<EffectEntity>(mBurstName);
        if (effect) {
            World::Get().AddEntity(effect, caster.GetCoords(), true);
            burst.effectId = effect->GetObjectId();
        }
        mBursts.push_back(burst);
    }
}

// Ignores 0 and ids already gone, so calling it twice for one burst is harmless.
void Skill_SpawnMegalesiosSpirit::RemoveEffect(std::uint32_t effectId) {
    auto* effect =
        effectId ? Singleton<ObjectManager>::Get().GetObject<EffectEntity>(effectId) : nullptr;
    if (!effect)
        return;
    World::Get().RemoveEntity(effect);
    Singleton<ObjectManager>::Get().DestroyObjectEx(effect, "Game/Skill_SpawnMegalesiosSpirit",
                                                    __LINE__);
}

void Skill_SpawnMegalesiosSpirit::StopSkill(Character&) {
    // A dead caster updates no skill: its bursts would hang in the air for good. Its statues
    // stay asleep.
    for (const Burst& burst : mBursts)
        RemoveEffect(burst.effectId);
    // Emptied, so Update and the destructor find no burst left.
    mBursts.clear();
}

void Skill_SpawnMegalesiosSpirit::Update(Character& caster, int ms) {
    Skill_E3FauxAttack::Update(caster, ms);
    // Distance covered per frame: 250 ms at velocity 2 gives 0.5.
    const float step = static_cast<float>(ms) * mBurstVelocity * 0.001f;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    std::erase_if(mBursts, [&](Burst& burst) {
        Monster* host = FindBurstHost(burst.targetId);
        // A burst whose statue died or went would otherwise hang in the air for good.
        if (!host || !host->IsAlive()) {
            RemoveEffect(burst.effectId);
            return true;
        }
        // The destination is taken again each frame, so a burst follows a host that moves.
        const WorldVec3 destination = BodyCentreOf(*host);
        const Vec3 way = burst.position.VectorTo(destination);
        const float distance = way.Length();
        // Already at its statue (a frame of no time, or a statue where the burst starts): there
        // is no way to take a direction from, and it has arrived.
        if (distance < step || distance == 0.0f) {
            AnimateSpiritHost(*host);
            RemoveEffect(burst.effectId);
            return true;
        }
        // Moves exactly one step along the way: a distance of 4 and a step of 0.5 scale the way by
        // 0.125. The effect entity is then moved to the burst's new point.
        burst.position.Translate(way * (step / distance));
        if (Entity* effect = burst.effectId ? objects.GetObject<Entity>(burst.effectId) : nullptr)
            World::Get().SetCoords(effect, WorldCoords(burst.position.region,
                                                       Coords::FromOrigin(burst.position.local)));
        return false;
    });
}

}  // namespace GAME

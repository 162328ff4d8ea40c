/*
 * An entity that makes up to kMaxVolumes plain nested bounding volumes from the radii in its
 * record and owns them until it is destroyed. AttachVolumes sorts them from inner to outer and
 * attaches them to a parent. The global enter and exit events are mapped to a volume index by
 * CountingIndex, which also keeps the list of players inside each volume. Subclasses react by
 * index: the music event plays its music at index 0 and fades music at index 1, and the boss
 * volume fades music at index 2. Once SetDone marks the entity done, no further index is reported.
 */
#include "Game/world/volumes/BoundingVolumeMultiple.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/media/EditorFilter.h"
#include "Engine/media/sound/Jukebox.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/world/volumes/BoundingVolume.h"

namespace GAME {

RTTI_IMPLEMENT(BoundingVolumeMultiple, Entity)
RTTI_IMPLEMENT(BoundingVolumeMusicEvent, BoundingVolumeMultiple)
RTTI_IMPLEMENT(BoundingVolumeBossMonster, BoundingVolumeMultiple)

namespace {

constexpr int kMultipleVolumeEditorCategory = 0;
// A radius closer to 0 than this makes no nested volume.
constexpr float kLeastNestedRadius = 0.0001f;
// The music of a volume's edge fades over this long.
constexpr int kVolumeMusicFadeMs = 5000;

// Negative radii are taken for the first, third and fourth volume, as the records were written.
bool MakesNestedVolume(int n, float radius) {
    // For example, radius 5 makes a volume; -5 makes one for volumes 1, 3 and 4 but not for volume
    // 2; 0 or 0.00005 makes none.
    if (radius >= kLeastNestedRadius)
        return true;
    return n != 2 && radius <= -kLeastNestedRadius;
}

}  // namespace

BoundingVolumeMultiple::BoundingVolumeMultiple()
    : mEnterListener("GameEvent_EnterBoundingVolume", "BoundingVolumeMultiple"),
      mExitListener("GameEvent_ExitBoundingVolume", "BoundingVolumeMultiple") {
    // Both listeners lead into the one counting path in CountingIndex.
    mEnterListener.SetOwner(this, &BoundingVolumeMultiple::OnEnterBoundingVolume);
    mExitListener.SetOwner(this, &BoundingVolumeMultiple::OnExitBoundingVolume);
}

BoundingVolumeMultiple::~BoundingVolumeMultiple() {
    // In the editor, this removes the filter entry that InitialUpdate added.
    if (gEngine->IsEditor())
        EditorFilter::Get().RemoveFilterObject(GetObjectId());
    ObjectManager& objects = Objects();
    // The nested volumes are owned here: each is removed from the world and destroyed.
    for (const NestedVolume& nested : mVolumes) {
        auto* volume = objects.GetObject<BoundingVolume>(nested.volumeId);
        if (!volume)
            continue;
        if (volume->IsInWorld())
            World::Get().RemoveEntity(volume);
        objects.DestroyObjectEx(volume, "Game/BoundingVolumeMultiple", __LINE__);
    }
}

void BoundingVolumeMultiple::Load(const LoadTable& table) {
    Entity::Load(table);
    ObjectManager& objects = Objects();
    for (int n = 1; n <= kMaxVolumes; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "boundingVolumeRadius%d", n);
        const float radius = table.GetFloat(key, 0.0f);
        if (!MakesNestedVolume(n, radius))
            continue;
        auto* volume = objects.CreateObject<BoundingVolume>();
        if (!volume)
            continue;
        // Each volume loads from an empty table and then takes the radius as read, negative radii
        // included.
        volume->Load(LoadTable());
        volume->SetRadius(radius);
        // Marked unattached until AttachVolumes runs.
        mVolumes.push_back(NestedVolume{volume->GetObjectId(), radius, false, {}});
    }
}

void BoundingVolumeMultiple::InitialUpdate() {
    Entity::InitialUpdate();
    if (gEngine->IsEditor())
        EditorFilter::Get().AddFilterObject(GetObjectId(), kMultipleVolumeEditorCategory);
}

void BoundingVolumeMultiple::AttachVolumes(Entity* parent) {
    if (!parent)
        return;
    // The stable sort orders volumes by ascending radius, so index 0 is the innermost and equal
    // radii keep record order; a negative radius sorts first.
    std::stable_sort(
        mVolumes.begin(), mVolumes.end(),
        [](const NestedVolume& a, const NestedVolume& b) { return a.radius < b.radius; });
    ObjectManager& objects = Objects();
    for (NestedVolume& nested : mVolumes) {
        auto* volume = objects.GetObject<BoundingVolume>(nested.volumeId);
        if (!volume)
            continue;
        // Attached at identity coordinates, so every volume shares the parent's centre.
        parent->Attach(volume, Coords::Identity(), "");
        nested.attached = true;
        // Only what stands in the world is updated each frame.
        if (parent->IsInWorld() && !volume->IsInWorld())
            World::Get().AddEntity(volume, volume->GetCoords(), false);
    }
}

float BoundingVolumeMultiple::GetOuterReach() const {
    float largest = 0.0f;
    for (const NestedVolume& nested : mVolumes)
        largest = std::max(largest, nested.radius);
    // A margin of 1 is added beyond the largest radius; radii 5 and 12 give 13, and no volumes
    // give 1.
    return largest + 1.0f;
}

int BoundingVolumeMultiple::CountingIndex(const GameEvent_BoundingVolume& event, bool entering) {
    for (std::size_t i = 0; i < mVolumes.size(); ++i) {
        if (mVolumes[i].volumeId != event.volumeId)
            continue;
        std::vector<std::uint32_t>& inside = mVolumes[i].playersInside;
        // Erasing first means a repeated enter is not counted twice; counted tells whether the
        // entity had been inside.
        const bool counted = std::erase(inside, event.entityId) != 0;
        // Once done, stale entries are still erased, but nothing is added and no index is
        // reported.
        if (mDone)
            return -1;
        // A player gone from the game meanwhile is no object any more, but its entering counted.
        if (!Objects().GetObject<Player>(event.entityId) && !(counted && !entering))
            return -1;
        if (entering)
            inside.push_back(event.entityId);
        return static_cast<int>(i);
    }
    // Events for volumes this entity does not own are ignored.
    return -1;
}

void BoundingVolumeMultiple::OnEnterBoundingVolume(const GameEvent_BoundingVolume& event) {
    if (const int index = CountingIndex(event, true); index >= 0)
        OnEnterVolume(index);
}

void BoundingVolumeMultiple::OnExitBoundingVolume(const GameEvent_BoundingVolume& event) {
    if (const int index = CountingIndex(event, false); index >= 0)
        OnExitVolume(index);
}

std::string BoundingVolumeMultiple::GetGameDescription() const {
    static constexpr const char* kLabels[] = {"Inner Volume:", "Mid Volume:", "Outer Volume:"};
    std::string text;
    for (std::size_t i = 0; i < mVolumes.size(); ++i) {
        // Labels follow the index, capped at the third, so a fourth volume is also labelled "Outer
        // Volume:".
        text += kLabels[std::min<std::size_t>(i, 2)];
        text += '\n';
        const auto* volume = Objects().GetObject<BoundingVolume>(mVolumes[i].volumeId);
        if (!volume)
            continue;
        // Only ids that resolve to characters are listed.
        for (std::uint32_t id : volume->GetEntitiesInVolume())
            if (Objects().GetObject<Character>(id))
                text += std::to_string(id) + '\n';
    }
    return text;
}

// Event music

void BoundingVolumeMusicEvent::Load(const LoadTable& table) {
    BoundingVolumeMultiple::Load(table);
    mEventMusicFile = table.GetString("eventMusicFile");
}

void BoundingVolumeMusicEvent::UpdateSelf(int elapsedMs) {
    // The volumes are attached to this entity on its first update and only once.
    if (!mAttached) {
        mAttached = true;
        AttachVolumes(this);
    }
    BoundingVolumeMultiple::UpdateSelf(elapsedMs);
}

void BoundingVolumeMusicEvent::OnEnterVolume(int index) {
    Jukebox& jukebox = Singleton<Jukebox>::Get();
    // Index 0 is the innermost volume after the sort in AttachVolumes.
    if (index == 0) {
        jukebox.PlayEventMusic(mEventMusicFile, false);
        // The event's music plays once.
        SetDone(true);
    } else if (index == 1) {
        // Entering the second volume fades the music over 5000 ms, and leaving it fades the music
        // back in.
        jukebox.FadeOutMusic(kVolumeMusicFadeMs);
    }
}

void BoundingVolumeMusicEvent::OnExitVolume(int index) {
    if (index == 1)
        Singleton<Jukebox>::Get().FadeInMusic();
}

// Boss monster

BoundingVolumeBossMonster::BoundingVolumeBossMonster()
    : mDeathListener("GameEvent_CreatureStartDeath", "BoundingVolumeBossMonster") {
    mDeathListener.SetOwner(this, &BoundingVolumeBossMonster::OnCreatureStartDeath);
}

BoundingVolumeBossMonster::~BoundingVolumeBossMonster() = default;

void BoundingVolumeBossMonster::Load(const LoadTable& table) {
    BoundingVolumeMultiple::Load(table);
    mBossEventMusic = table.GetString("bossEventMusic");
}

void BoundingVolumeBossMonster::OnEnterVolume(int index) {
    // Only the third volume acts, fading the music out.
    if (index == 2)
        Singleton<Jukebox>::Get().FadeOutMusic(kVolumeMusicFadeMs);
}

void BoundingVolumeBossMonster::OnCreatureStartDeath(const GameEvent_CreatureStartDeath& event) {
    // A boss id of 0 never matches; the boss's death marks the volume done, ending its reactions.
    if (mBossId != 0 && event.objectId == mBossId)
        SetDone(true);
}

}  // namespace GAME

/*
 * Pushes apart characters in the camera's view whose horizontal footprints overlap. It gathers the
 * entities in the camera frustum into mInView, which is sized to the graphics engine's viewport,
 * and copies the characters among them into mCharacters; both buffers are refilled on each call.
 * It then makes up to kMaxPasses passes over every pair, moving each character of an overlapping
 * pair along the floor by a mass-weighted share of the overlap.
 */
#include "Game/characters/movement/InterpenetrationManager.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/GameCamera.h"
#include "Game/core/ObjectLookup.h"

namespace GAME {

namespace {

// One push can open new overlaps with neighbours, so passes repeat until one finds no overlap or
// this cap is reached.
constexpr int kMaxPasses = 3;
// Far past any record's mass, and small enough that two of them still add up.
constexpr float kHeaviest = 1e30f;

// A record's mass below 0 or no number at all counts as none (never pushed); an endless one as
// the heaviest, so that the shares of a pair stay numbers.
float MassOf(const Character& c) {
    const float mass = c.GetPathMass();
    return mass > 0.0f ? std::min(mass, kHeaviest) : 0.0f;
}

bool IsNpc(const Character& c) {
    return FindObjectOfClass(c.GetObjectId(), "Npc") != nullptr;
}

// Moves the character along the floor by the offset; a place off the floor leaves it standing.
void Push(Character& character, const Vec3& offset) {
    WorldCoords coords = character.GetCoords();
    WorldVec3 position = coords.GetPosition();
    if (!position.TranslateToFloor(offset))
        return;
    coords.SetPosition(position);
    World::Get().SetCoords(&character, coords);
}

}  // namespace

void InterpenetrationManager::FixupCharacterCollisions(const GameCamera& camera) {
    // Nothing is moved while game time is paused or in a network game.
    if (gEngine->IsGameTimePaused() || gEngine->IsNetworkEnabled())
        return;
    GraphicsEngine& graphics = GraphicsEngine::Get();
    const Viewport viewport{0.0f, 0.0f, static_cast<float>(graphics.GetWidth()),
                            static_cast<float>(graphics.GetHeight())};
    WorldFrustum frustum;
    camera.GetFrustum(viewport, frustum);
    mInView.clear();
    mCharacters.clear();
    World::Get().GetEntitiesInFrustum(mInView, frustum);
    for (Entity* entity : mInView)
        if (entity->IsA<Character>())
            mCharacters.push_back(static_cast<Character*>(entity));

    const std::size_t count = mCharacters.size();
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool pushed = false;
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = i + 1; j < count; ++j) {
                Character& a = *mCharacters[i];
                Character& b = *mCharacters[j];
                // Dead or invisible characters are skipped, and so are pairs where both characters
                // are NPCs.
                if (!a.IsAlive() || !b.IsAlive() || !a.IsVisible() || !b.IsVisible() ||
                    (IsNpc(a) && IsNpc(b)))
                    continue;
                const WorldVec3 pa = a.GetPosition();
                const WorldVec3 pb = b.GetPosition();
                if (pa.region == pb.region && pa.local == pb.local)
                    continue;
                Vec3 d = pa.VectorTo(pb);
                // Only horizontal distance counts: characters at different heights but the same
                // spot still overlap.
                d.y = 0.0f;
                const float length = d.Length();
                // The negated test also rejects a NaN length; near-zero distances give no
                // direction to push along.
                if (!(length > 0.0001f))
                    continue;
                d = d * (1.0f / length);
                const float minimum = a.GetExtents() + b.GetExtents();
                // Characters exactly at the summed extents are not overlapping.
                if (!(length < minimum))
                    continue;
                const float overlap = minimum - length;
                pushed = true;
                const float massA = MassOf(a);
                const float massB = MassOf(b);
                // w is a's share of the overlap. With massA 1 and massB 3, w is 0.75, so a moves
                // three quarters of the way and b one quarter. A massless side stays put and the
                // other takes the whole overlap.
                const float w = massA == 0.0f   ? 0.0f
                                : massB == 0.0f ? 1.0f
                                                : massB / (massA + massB);
                if (massA != 0.0f)
                    Push(a, d * (-overlap * w));
                if (massB != 0.0f)
                    Push(b, d * (overlap * (1.0f - w)));
            }
        }
        // A pair of two massless characters still sets pushed, so the passes continue until the
        // cap.
        if (!pushed)
            break;
    }
}

}  // namespace GAME

/*
 * Draws lightning as a line effect. A record sets the colour, width, texture, bolt count and
 * lifetime range, and SetTarget generates that many bolts from the source, or from above the
 * target, to the target. Each bolt is a polyline made by recursive midpoint displacement, shaped
 * by the effect's own seeded generator and time-based Perlin noise, with its points kept inside a
 * bounding box. Each update derives fade percentages from the first bolt's elapsed share, may
 * spawn tendrils as travel reaches new points, and clears expired bolts. Once no bolt has points
 * left, the effect removes and destroys itself.
 */
#include "Game/world/lightning/Lightning.h"

#include <cmath>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/core/util/PerlinNoise.h"
#include "Game/core/util/ServerObjectIds.h"

namespace GAME {

RTTI_IMPLEMENT(Lightning, LineEffect)

namespace {
// Up to four halvings: a bolt has at most 16 segments, 17 points counting its starting origin.
// Segments shorter than 2 stop splitting sooner.
constexpr int kDepth = 4;
constexpr float kLightningTwoPi = 6.2831853f;
constexpr float kDegreesToRadians = 0.017453292f;
// The percent chance of a tendril each time travel reaches a new point index.
constexpr float kTendrilChance = 75.0f;

// `to` in the region of `from`.
Vec3 InRegionOf(const WorldVec3& from, const WorldVec3& to) {
    // Subtracts the source region's offset so both ends share one frame; with no region the world
    // position is used as it is.
    if (!from.GetRegion())
        return to.GetWorldPosition();
    return to.GetWorldPosition() - from.GetRegion()->GetOffset();
}
}  // namespace

Lightning::Lightning() {
    // Load replaces both values, with 0 when the record lacks them.
    SetWidth(1.4f);
    SetTextureStretch(24.0f);
}

void Lightning::Load(const LoadTable& table) {
    LineEffect::Load(table);
    // The record's 0–255 channels scale to 0–1: 255 gives 1.0, 128 about 0.502.
    mRecordColor = Color{static_cast<float>(table.GetInt("Red256", 0)) / 255.0f,
                         static_cast<float>(table.GetInt("Green256", 0)) / 255.0f,
                         static_cast<float>(table.GetInt("Blue256", 0)) / 255.0f,
                         static_cast<float>(table.GetInt("Alpha256", 0)) / 255.0f};
    SetColor(mRecordColor);
    SetWidth(table.GetFloat("Width", 0.0f));
    SetTextureStretch(table.GetFloat("TextureStretch", 0.0f));
    SetTexture(table.GetString("Texture"));
    SetShader(table.GetString("Shader"));
    mFromSky = table.GetBool("fromSky", false);
    mGenerateTendrils = table.GetBool("generateTendrils", false);
    // Bolts of one strike, each drawn and shown: a few hundred already fill the sky.
    constexpr int kMostBolts = 256;
    const int bolts = table.GetIntAtMost("numberOfBolts", 0, kMostBolts);
    // The count is capped at 256 by the read, and a negative count becomes 0 bolts.
    mNumberOfBolts = bolts < 0 ? 0u : static_cast<std::uint32_t>(bolts);
    mTimeMin = SaturatedInt(table.GetFloat("timeMin", 0.0f));
    mTimeMax = SaturatedInt(table.GetFloat("timeMax", 0.0f));
    // Start and end stay zero until Generate fills them.
    mStart = Vec3{};
    mEnd = Vec3{};
}

void Lightning::SetTarget(const WorldVec3& source, const WorldVec3& target) {
    WorldVec3 start = source;
    // From the sky, the source is ignored: the start is the target's position raised by mSkyHeight
    // on y, in the target's region.
    if (mFromSky)
        start = WorldVec3(target.GetRegion(), target.GetRegionPosition() + Vec3{0, mSkyHeight, 0});
    // Each bolt draws its own lifetime from [mTimeMin, mTimeMax]. Each call to Generate appends a
    // bolt and its fade, and the last call's ends and seed remain.
    for (std::uint32_t i = 0; i < mNumberOfBolts; ++i) {
        // The top of the int range rounds past it as a float: held there, not wrapped.
        const int lifetime =
            SaturatedInt(RandomFloat(static_cast<float>(mTimeMin), static_cast<float>(mTimeMax)));
        Generate(start, target, mGenerateTendrils, 0, mRecordColor, lifetime, 0.1f);
    }
}

void Lightning::Generate(const WorldVec3& from, const WorldVec3& to, bool tendrils, int startTime,
                         Color color, int lifetime, float) {
    mSource = from;
    mTarget = to;
    // Bolt points are relative to mStart: the first is the origin and the last is mEnd - mStart.
    mStart = from.GetRegionPosition();
    mEnd = InRegionOf(from, to);
    mSeed = static_cast<std::int32_t>(RandomFloat(0.0f, 1000.0f));
    SetColor(color);
    mTendrils = tendrils;
    // One fade per bolt, pushed alongside it, so UpdateSelf can index mFades with every bolt
    // index.
    mFades.push_back({startTime, lifetime, GetDefaultFadeMultiplier()});
    SetClock(startTime);
    // The bolt's own generator: seeding the machine's rand here would restart the sequence
    // every other user draws from.
    mShapeGen.Seed(static_cast<std::uint32_t>(mSeed));
    // The box starts as 10 × 20 × 10 around the origin, and each endpoint added below widens it.
    mBoxMin = Vec3{-5, 0, -5};
    mBoxMax = Vec3{5, 20, 5};
    mBolts.emplace_back().push_back(Vec3{});
    RecursiveGenerate(mBolts.back(), Vec3{}, mEnd - mStart, kDepth);
}

void Lightning::RecursiveGenerate(std::vector<Vec3>& bolt, const Vec3& a, const Vec3& b,
                                  int depth) {
    const Vec3 d = b - a;
    const float length = d.Length();
    // Only the segment's end is appended, because its start is already in the list, which keeps
    // the points in order from source to target.
    if (length < 2.0f || depth == 0) {
        mBoxMin = mBoxMin.Min(b);
        mBoxMax = mBoxMax.Max(b);
        bolt.push_back(b);
        return;
    }
    // The midpoint is pushed sideways in a random direction around the segment by amplitude × 20%
    // of its length. A 40-unit segment with amplitude 0.3 moves 0.3 × 8 = 2.4 units off the line.
    const Vec3 u = d.Unit();
    const Vec3 p = u.AnyPerpendicular();
    const Vec3 q = u.Cross(p).Unit();
    const float theta = mShapeGen.Float(0.0f, kLightningTwoPi);
    const Vec3 direction = p * std::cos(theta) + q * std::sin(theta);
    const float jitter = mShapeGen.Float(-0.5f, 0.5f);
    // Within one span of the noise's 256 (12.8 s of game time at 0.02 a millisecond): taken
    // whole, a game of some days was held by a float to whole numbers, where the noise is 0.
    constexpr std::uint64_t kSpanMs = PerlinNoise1::kSize * 50;
    const float noiseAt = static_cast<float>(gEngine->GetGameTime() % kSpanMs) * 0.02f +
                          mShapeGen.Float(0.0f, 100.0f);
    const float amplitude = jitter + 0.25f * PerlinNoise1::Sample(noiseAt);
    const Vec3 offset = direction * amplitude * (length * 0.2f);
    const Vec3 m = (a + b) * 0.5f + offset;
    RecursiveGenerate(bolt, a, m, depth - 1);
    RecursiveGenerate(bolt, m, b, depth - 1);
}

void Lightning::SetValues(Color color, float width, float textureStretch,
                          const std::string& texture, const std::string& shader) {
    SetColor(color);
    SetWidth(width);
    SetTextureStretch(textureStretch);
    SetTexture(texture);
    SetShader(shader);
}

float Lightning::GetFadeMultiplier(int bolt) const {
    // An index without a fade gets the default multiplier.
    if (bolt < 0 || static_cast<std::size_t>(bolt) >= mFades.size())
        return GetDefaultFadeMultiplier();
    return mFades[static_cast<std::size_t>(bolt)].fadeMultiplier;
}

WorldVec3 Lightning::GetTendrilDest() const {
    // The tendril ends 0.25 to 1.0 units from the target (50–200 × 0.005), at a random angle in
    // the plane across the bolt.
    const float distance = RandomFloat(50.0f, 200.0f) * 0.005f;
    const float angle = RandomFloat(0.0f, 360.0f) * kDegreesToRadians;
    const Vec3 v = mEnd - mStart;
    const Vec3 a = v.Cross(Vec3{0.1f, 0.9f, 0.0f}).Unit();
    const Vec3 b = v.Cross(a).Unit();
    const Vec3 offset = (a * std::cos(angle) + b * std::sin(angle)) * distance;
    return WorldVec3(mTarget.GetRegion(), mTarget.GetRegionPosition() + offset);
}

void Lightning::MakeTendril(int clock) {
    // Its chance is drawn from this machine's own generator: an id of the common counter would
    // leave the ids the machines hand out alike apart.
    auto* tendril = static_cast<Lightning*>(Singleton<ObjectManager>::Get().CreateObject(
        "Lightning", CreateServerObjectId(ServerIdBand::Presentation)));
    if (!tendril)
        return;
    // A tendril has no tendrils of its own, so spawning cannot cascade. It starts at the parent's
    // current clock, lives as long as the first bolt, and copies its look.
    tendril->Generate(GetTendrilSrc(), GetTendrilDest(), false, clock, GetColor(),
                      mFades.front().lifetime, 0.0f);
    tendril->SetValues(GetColor(), GetWidth(), GetTextureStretch(), GetTexture(), GetShader());
    World::Get().AddEntity(tendril, GetCoords(), true);
}

void Lightning::UpdateSelf(int elapsedMs) {
    // The bounding sphere holds the box around every point.
    SetBoundingRadius(Max(mBoxMin.Length(), mBoxMax.Length()));
    LineEffect::UpdateSelf(elapsedMs);
    const int clock = GetClock();
    float top = 1.0f;
    float bottom = 0.0f;
    if (!mBolts.empty()) {
        const int lifetime = mFades.front().lifetime;
        // p is the share of the first bolt's life still left: 1 at the start, 0 at the end, and 0
        // when the lifetime is not positive. For lifetime 400 and clock 50, p = 0.875, so top = 1
        // - 4 × 0.125 = 0.5. Near the end, bottom rises from 0 at p = 0.25 to 1 at p = 0.
        const float p =
            lifetime > 0 ? 1.0f - static_cast<float>(clock) / static_cast<float>(lifetime) : 0.0f;
        if (p > 0.75f)
            top = 1.0f - 4.0f * (p - 0.75f);
        else if (p < 0.25f)
            bottom = 1.0f - 4.0f * p;
        SetTopBottomPercent(top, bottom);

        const auto points = static_cast<float>(mBolts.front().size()) - 1.0f;
        // The point index scales the first bolt's travel percentage over its segments. A tendril
        // may appear only when this index changes.
        const int index = static_cast<int>(points * GetTravelPercentage());
        if (index != mLastTendrilIndex && mTendrils) {
            mLastTendrilIndex = index;
            if (RandomFloat(0.0f, 100.0f) < kTendrilChance)
                MakeTendril(clock);
        }
    }
    bool anyPoints = false;
    for (std::size_t i = 0; i < mBolts.size(); ++i) {
        BoltFade& fade = mFades[i];
        // Every bolt gets the fade computed from the first bolt's timing.
        fade.fadeMultiplier = top - bottom;
        // A bolt made without a lifetime would never end: it ends at once.
        if (fade.lifetime <= 0 || clock > fade.lifetime) {
            // A cleared bolt's lifetime is set to 0, so it stays expired in later updates.
            fade.lifetime = 0;
            mBolts[i].clear();
        }
        anyPoints = anyPoints || !mBolts[i].empty();
    }
    // The effect is removed from the world, then destroyed, once every bolt is empty.
    if (!anyPoints) {
        World::Get().RemoveEntity(this);
        Singleton<ObjectManager>::Get().DestroyObject(this);
    }
}

}  // namespace GAME

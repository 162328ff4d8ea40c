/*
 * Plans and follows a character's paths through the world's path finder. CanMoveTo searches from
 * the path position and keeps an acceptable path with its two ends; SetNewPathTarget takes that
 * kept path when the ends match, or searches afresh. A path kept unfinished is finished on its
 * first read through GetPath. Each Update advances the path position (and the local position along
 * any local path that steps round characters ahead) and then places or turns the character. Debug
 * builds check every shortcut against a fresh search and abort on a difference.
 */
#include "Game/characters/movement/CharacterMovementManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/media/graphics/DebugRenderManager.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/DynamicObstacle.h"
#include "Engine/world/nav/PathFinder.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/characters/Player.h"

namespace GAME {

namespace {

// The game time of a server's last character step: a frame's steps are under way when it is now.
struct StepPass {
    // Shared by every manager through Singleton: Update writes the game time of the step under
    // way, and SetBeforeOwnStep compares it with the present time.
    std::uint64_t steppedAt = 0;
};

// World::GetDistanceSquared's answer, without finding the world first: a crowd's path queries
// take hundreds of thousands.
[[gnu::always_inline]] inline float DistanceSquared(const WorldVec3& a, const WorldVec3& b) {
    // An invalid region makes the distance infinite, so every "closer than" test fails and every
    // "farther than" test passes.
    if (!a.region || !b.region)
        return kInfinity;
    return a.VectorTo(b).LengthSquared();
}

// cos 45 degrees: avoid what lies at most this far off the way ahead.
constexpr float kAvoidCone = 0.70710677f;

// Hands a path nobody follows back to the path finder, whose next search reuses its storage.
void Drop(std::unique_ptr<Path>& path) {
    // The world is looked up only when there is a path to return; reset empties the pointer
    // whatever Recycle did with it, and frees the path when no world was found.
    if (World* world = path ? Machine::Current().Find<World>() : nullptr)
        world->GetPathFinder().Recycle(std::move(path));
    path.reset();
}

// Debug checks hold a kept or copied path against a fresh search: the same corners, polygons
// and length.
[[maybe_unused]] bool SamePath(const Path& a, const Path& b) {
    // Exact comparison, the float length included: a shortcut must give bit-for-bit the answer of
    // the search it replaces.
    return a.GetCorners() == b.GetCorners() && a.GetPolygons() == b.GetPolygons() &&
           a.GetLength() == b.GetLength();
}

}  // namespace

CharacterMovementManager::CharacterMovementManager(Character& character) : mCharacter(&character) {}

CharacterMovementManager::~CharacterMovementManager() = default;

void CharacterMovementManager::TakePathPosition() const {
    // Const because mPathPosition is mutable: GetPathPosition calls this on a read while the held
    // position is invalid.
    StorePathPosition(mCharacter->GetPosition());
}

void CharacterMovementManager::StorePathPosition(const WorldVec3& position) const {
    mPathPosition = position;
    // The digest copy must follow every change, which is why the const readers write through here
    // too.
    mCharacter->RefreshDigestPathPosition();
}

void CharacterMovementManager::SetPathPosition(const WorldVec3& position) {
    StorePathPosition(position);
    // Unlike SetPathPositionNoJump, also moves the local position, so the next
    // UpdateCharacterPosition places the character there.
    mLocalPosition = position;
}

// `from` is not used: the test is from the path position. 0.25 is 0.5 squared; for example, a path
// position 0.4 away gives 0.16, so it counts as already there.
bool CharacterMovementManager::AlreadyThere(const WorldVec3&, const WorldVec3& to) {
    const WorldVec3 at = GetPathPosition();
    return at == to || DistanceSquared(at, to) < 0.25f;
}

bool CharacterMovementManager::KnownWithoutStart(const PathFinder& finder, const WorldVec3& from,
                                                 int size) const {
    // The place is compared bit for bit (memcmp), and a changed mesh version, path finder or size
    // makes the kept place unknown again.
    return mNoStart.finder == &finder && mNoStart.meshVersion == finder.GetMeshVersion() &&
           mNoStart.size == size && mNoStart.at.region == from.region &&
           std::memcmp(&mNoStart.at.local, &from.local, sizeof from.local) == 0;
}

std::unique_ptr<Path> CharacterMovementManager::FindPath(const WorldVec3& from,
                                                         const WorldVec3& to) {
    // A full search: no unfinished ends are asked for.
    return Search(from, to, nullptr);
}

bool CharacterMovementManager::FindsNothing(
    PathFinder& finder, const WorldVec3& from, const WorldVec3& to, int size,
    [[maybe_unused]] const PathGenerationParams& params) const {
    // 0.0001 is 0.01 squared. Ends this close give no path, and since the search does not run,
    // NoteNoPath keeps nothing.
    if (DistanceSquared(from, to) <= 0.0001f)
        return true;
    if (!KnownWithoutStart(finder, from, size))
        return false;
#ifndef NDEBUG
    // Debug only: re-runs the search the kept place skips and aborts if it finds a path after all.
    if (std::unique_ptr<Path> fresh = finder.FindPath(size, from, to, params, 30)) {
        gEngine->Log(0, "CharacterMovementManager: a place kept as off the mesh starts a path");
        std::abort();
    }
#endif
    return true;
}

void CharacterMovementManager::NoteNoPath(PathFinder& finder, const WorldVec3& from, int size,
                                          const PathGenerationParams& params) {
    // Only a missing start polygon is kept, since a failure to reach `to` says nothing about other
    // goals; a new place replaces the one kept before.
    if (!finder.FindsStart(size, from, params))
        mNoStart = {from, size, &finder, finder.GetMeshVersion()};
}

std::unique_ptr<Path> CharacterMovementManager::Search(const WorldVec3& from, const WorldVec3& to,
                                                       UnfinishedPathEnds* ends) {
    PathFinder& finder = World::Get().GetPathFinder();
    const int size = mCharacter->GetSize();
    // Every character searches with the same parameters, so the kept place needs only the size.
    PathGenerationParams params;
    Character::GetPathGenerationParams(params);
    // Returns null without a search (and without NoteNoPath) when the answer is already known to
    // be none.
    if (FindsNothing(finder, from, to, size, params))
        return nullptr;
    std::unique_ptr<Path> path = ends ? finder.FindUnfinishedPath(size, from, to, params, 30, *ends)
                                      : finder.FindPath(size, from, to, params, 30);
    if (!path)
        NoteNoPath(finder, from, size, params);
    return path;
}

Path* CharacterMovementManager::SearchUnfinished(PathFinder& finder, const WorldVec3& from,
                                                 const WorldVec3& to, UnfinishedPathEnds& ends) {
    const int size = mCharacter->GetSize();
    PathGenerationParams params;
    Character::GetPathGenerationParams(params);
    if (FindsNothing(finder, from, to, size, params))
        return nullptr;
    // The path stays in the path finder's storage: it is not owned here, and CanMoveTo holds it
    // only through KeepUnfinished.
    Path* path = finder.SearchUnfinished(size, from, to, params, 30, ends);
    if (!path)
        NoteNoPath(finder, from, size, params);
    return path;
}

CharacterMovementManager::SearchState CharacterMovementManager::StateNow(
    const PathFinder& finder) const {
    const std::uint64_t closed = finder.GetClosedVersion();
    // A closed version of 0 yields the default state with a null finder, which CanMoveTo and
    // PathFrom treat as unknown, so no path is reused under it.
    if (closed == 0)
        return {};
    return {&finder, finder.GetMeshVersion(), closed, mCharacter->GetSize()};
}

void CharacterMovementManager::FinishTakenPath() const {
    // Cleared first, so GetPath calls made while finishing do not come back here.
    mPathUnfinished = false;
    PathGenerationParams params;
    Character::GetPathGenerationParams(params);
    World::Get().GetPathFinder().FinishPath(*mPath, params);
#ifndef NDEBUG
    // Compares with the copy finished when the path was taken; the copy is dropped either way.
    const bool same = mFinishedWhenTaken && SamePath(*mPath, *mFinishedWhenTaken);
    Drop(mFinishedWhenTaken);
    if (!same) {
        gEngine->Log(0, "CharacterMovementManager: a path finished late differs from when taken");
        std::abort();
    }
#endif
}

void CharacterMovementManager::DropPath() {
    mPathUnfinished = false;
    Drop(mPath);
#ifndef NDEBUG
    Drop(mFinishedWhenTaken);
#endif
}

bool CharacterMovementManager::SetNewPathTarget(const WorldVec3& from, const WorldVec3& to,
                                                bool& alreadyThere) {
    // A character already there keeps its current path and state: nothing below runs.
    alreadyThere = AlreadyThere(from, to);
    if (alreadyThere)
        return true;
    DropPath();
    Drop(mLocalPath);
    // Cleared before anything is taken, so a failed search leaves no stale state behind.
    mPathState = {};
    SearchState state;
    // The kept path is moved out, so it serves one SetNewPathTarget at most; start and end must be
    // equal to the ones CanMoveTo was given.
    if (mCachedPath && mCachedStart == from && mCachedEnd == to) {
        mPath = std::move(mCachedPath);
        state = mCachedState;
        mPathUnfinished = mCachedUnfinished;
#ifndef NDEBUG
        if (mPathUnfinished) {
            PathGenerationParams params;
            Character::GetPathGenerationParams(params);
            PathFinder& finder = World::Get().GetPathFinder();
            // Debug only: finishes a copy now, so that FinishTakenPath can check the late finish
            // against it.
            mFinishedWhenTaken = finder.Copy(*mPath);
            finder.FinishPath(*mFinishedWhenTaken, params);
        }
#endif
    } else {
        // The state is read before the search so that it describes the meshes the search used.
        state = StateNow(World::Get().GetPathFinder());
        mPath = FindPath(from, to);
    }
    if (mPath) {
        mStep = 0.0f;
        mPathTarget = to;
        // On a server, true when another character's step set this path during the frame before
        // this character's own step; Update then holds the move back for one step.
        mStartsNextStep = SetBeforeOwnStep();
        if (DistanceSquared(to, GetPathPosition()) < 0.05f * 0.05f) {
            StorePathPosition(to);
            DropPath();
        } else {
            // The path position jumps to the search start, and mPathState with mPathStart lets
            // CanMoveTo and PathFrom recognise a repeat of this query until the path is walked.
            StorePathPosition(from);
            mPathState = state;
            mPathStart = from;
        }
    }
    return mPath != nullptr;
}

bool CharacterMovementManager::Refused(const Path& path, const WorldVec3& from, const WorldVec3& to,
                                       float reach, float ratio) {
    // Example: length 15 against a straight distance of 5 is 3 times as long, refused with ratio
    // 2. `reach` is squared: with endDistance 1, an end 1.2 from `to` gives 1.44 > 1, refused.
    return path.GetLength() == 0.0f ||
           (ratio != 0.0f && path.GetLength() / std::sqrt(DistanceSquared(from, to)) > ratio) ||
           DistanceSquared(path.GetEnd(), to) > reach;
}

bool CharacterMovementManager::RepeatTakenPath(PathFinder& finder, const WorldVec3& from,
                                               const WorldVec3& to, float reach, float ratio) {
    const Path& taken = *GetPath();
    // The taken path is tested without a search, since its ends and search state equal the
    // query's.
    const bool refused = Refused(taken, from, to, reach, ratio);
#ifndef NDEBUG
    UnfinishedPathEnds ends;
    // Debug only: the search the shortcut replaces, finished and tested the same way, must give
    // the same path and answer.
    std::unique_ptr<Path> fresh = Search(from, to, &ends);
    bool same = fresh != nullptr;
    if (same) {
        PathGenerationParams params;
        Character::GetPathGenerationParams(params);
        finder.FinishPath(*fresh, params);
        same = SamePath(*fresh, taken) && refused == Refused(*fresh, from, to, reach, ratio);
    }
    Drop(fresh);
    if (!same) {
        gEngine->Log(0, "CharacterMovementManager: a path taken differs from the search again");
        std::abort();
    }
#endif
    if (refused)
        return false;
    Drop(mCachedPath);
    // A copy is kept, because mPath stays the path followed; it is finished, hence
    // mCachedUnfinished is false.
    mCachedPath = finder.Copy(taken);
    mCachedUnfinished = false;
    mCachedStart = from;
    mCachedEnd = to;
    mCachedState = mPathState;
    return true;
}

bool CharacterMovementManager::CanMoveTo(const WorldVec3& from, const WorldVec3& to,
                                         float endDistance, float ratio) {
    const WorldVec3 at = GetPathPosition();
    // 0.01 is 0.1 squared: a goal this close to the path position is reachable without a search,
    // and nothing is kept.
    if (DistanceSquared(to, at) < 0.1f * 0.1f)
        return true;
    // A path is already kept for these ends.
    if (mCachedPath && mCachedStart == from && mCachedEnd == to)
        return true;
    const float reach = endDistance * endDistance;
    PathFinder& finder = World::Get().GetPathFinder();
    // The taken, still unwalked path is reused only when `from`, the path position and its start
    // are one place, the target is the same and the meshes and obstacles are unchanged.
    if (mPath && mPathState.finder && at == from && at == mPathStart && to == mPathTarget &&
        mPathState == StateNow(finder))
        return RepeatTakenPath(finder, from, to, reach, ratio);
    // The search runs from the path position, but the kept path is keyed by `from`: its state is
    // known only when the two are one place.
    const SearchState state = at == from ? StateNow(finder) : SearchState{};
    UnfinishedPathEnds ends;
    ends.within = endDistance;
    // Most answers are asked again from elsewhere before their path is taken: the path stays
    // in the path finder's own storage unless it is kept.
    Path* path = SearchUnfinished(finder, at, to, ends);
    if (!path)
        return false;
    // Only a length test needs the finished corners; the end's is known.
    const bool unfinished = ratio == 0.0f && ends.moves;
    // A ratio needs the finished length, so the path is finished here and is then kept finished.
    if (!unfinished) {
        PathGenerationParams params;
        Character::GetPathGenerationParams(params);
        finder.FinishPath(*path, params);
    }
    const bool refused =
        unfinished ? DistanceSquared(ends.end, to) > reach : Refused(*path, from, to, reach, ratio);
#ifndef NDEBUG
    if (unfinished)
        CheckUnfinished(*path, at, to, ends, refused, reach);
#endif
    if (refused)
        return false;
    // Takes the path out of the path finder's storage into mCachedPath.
    finder.KeepUnfinished(mCachedPath);
    mCachedUnfinished = unfinished;
    mCachedStart = from;
    mCachedEnd = to;
    mCachedState = state;
    return true;
}

#ifndef NDEBUG
void CharacterMovementManager::CheckUnfinished(const Path& path, const WorldVec3& from,
                                               const WorldVec3& to, const UnfinishedPathEnds& ends,
                                               bool refused, float reach) {
    // Debug only: a full search from the same ends must end exactly where the unfinished search
    // said, and finish into the same path.
    std::unique_ptr<Path> full = FindPath(from, to);
    bool same = full != nullptr;
    if (same) {
        PathGenerationParams params;
        Character::GetPathGenerationParams(params);
        Path finished = path;
        World::Get().GetPathFinder().FinishPath(finished, params);
        same = full->GetLength() != 0.0f && full->GetEnd() == ends.end &&
               refused == (DistanceSquared(full->GetEnd(), to) > reach) &&
               SamePath(finished, *full);
    }
    Drop(full);
    if (!same) {
        gEngine->Log(0, "CharacterMovementManager: an unfinished path differs from the path");
        std::abort();
    }
}
#endif

WorldVec3 CharacterMovementManager::GetPointAwayFromGoal(const WorldVec3& goal, float distance) {
    // Written as !(distance > 0) so that a NaN distance also returns the goal.
    if (!(distance > 0.0f))
        return goal;
    std::unique_ptr<Path> path = FindPath(GetPathPosition(), goal);
    if (!path)
        return goal;
    // Example: on a path of length 10, distance 3 gives the point 7 along it; a path of length 2
    // or less leaves the character at its path position.
    const WorldVec3 point = path->GetLength() <= distance
                                ? GetPathPosition()
                                : path->GetPointAtDistance(path->GetLength() - distance);
    Drop(path);
    return point;
}

bool CharacterMovementManager::SetBeforeOwnStep() const {
    if (!gEngine->IsServer())
        return false;
    const std::uint64_t now = gEngine->GetGameTime();
    // The singleton time equal to now means some character has stepped this frame; mSteppedAt
    // differing means this one has not stepped yet.
    return mSteppedAt != now && Singleton<StepPass>::Get().steppedAt == now;
}

bool CharacterMovementManager::Update(int ms) {
    float speed = 2.0f;
    // Read and cleared together, so the hold lasts a single step.
    const bool startsNextStep = std::exchange(mStartsNextStep, false);
    if (gEngine->IsServer())
        mSteppedAt = Singleton<StepPass>::Get().steppedAt = gEngine->GetGameTime();
    // Only the brain's path update changes the action state in a step.
    bool moving = mCharacter->IsMoving();
    if (moving) {
        // Taken before UpdatePath, which may call ClearPath (bumping the count) and change the
        // target; NoteStop keeps the target held before the stop.
        const std::uint32_t cleared = mPathsCleared;
        const std::uint32_t target = mCharacter->GetCurrentAttackTargetId();
        mCharacter->UpdatePath();
        // Stopped on the way: the move its brain makes at once starts at the next step, as it
        // does on the other machines of a network game, which hear of it when the step is over.
        if ((cleared != mPathsCleared || startsNextStep) && gEngine->IsNetworkEnabled()) {
            if (cleared != mPathsCleared)
                NoteStop(target);
            // Placed without turning and without a disturbance, and the path is not advanced in
            // this step.
            UpdateCharacterPosition(ms, false);
            return true;
        }
        // Read again because UpdatePath may have stopped the move.
        moving = mCharacter->IsMoving();
    }
    if (moving) {
        speed = CalculateSpeed();
        CreateLocalPath(ms, speed);
        // At the end of the path the step returns false before the character is placed.
        if (!MoveDownPath(ms, speed)) {
            NoteStop(mCharacter->GetCurrentAttackTargetId());
            return false;
        }
#ifndef NDEBUG
        if (!mCharacter->IsMoving()) {
            gEngine->Log(0, "CharacterMovementManager: a step along the path stopped the move");
            std::abort();
        }
#endif
    }
    // Most of a crowd stands where it is stored: the call would find nothing to place.
#ifdef NDEBUG
    if (!moving && StoredWhereHeld())
        return true;
    // Release build: a standing character already stored at its held position is not placed again.
    UpdateCharacterPosition(ms, moving);
#else
    // Debug build: places it anyway and aborts if the skipped placement would have moved it.
    const bool skipped = !moving && StoredWhereHeld();
    const WorldCoords before = mCharacter->GetCoords();
    UpdateCharacterPosition(ms, moving);
    const WorldCoords& after = mCharacter->GetCoords();
    if (skipped && (after.region != before.region ||
                    std::memcmp(&after.coords, &before.coords, sizeof before.coords) != 0)) {
        gEngine->Log(0, "CharacterMovementManager: a character skipped as placed has moved");
        std::abort();
    }
#endif
    return true;
}

void CharacterMovementManager::NoteStop(std::uint32_t target) {
    // Outside network games nothing is kept, so StoppedThisStep stays false: mStoppedAt starts at
    // the largest value.
    if (!gEngine->IsNetworkEnabled())
        return;
    mStoppedAt = gEngine->GetGameTime();
    mStoppedTarget = target;
}

bool CharacterMovementManager::StoppedThisStep(std::uint32_t& target) const {
    if (mStoppedAt != gEngine->GetGameTime())
        return false;
    // `target` is written only when the stop happened at the present game time.
    target = mStoppedTarget;
    return true;
}

bool CharacterMovementManager::StoredWhereHeld() const {
    // Reads the held fields directly instead of GetPathPosition, so no path position is taken; an
    // invalid position answers false.
    const WorldVec3& at = mLocalPosition.IsValid() ? mLocalPosition : mPathPosition;
    const WorldCoords& now = mCharacter->GetCoords();
    return at.IsValid() && now.region == at.region &&
           std::memcmp(&now.coords.origin, &at.local, sizeof at.local) == 0;
}

float CharacterMovementManager::CalculateSpeed() {
    const Path* path = GetPath();
    if (!path) {
        gEngine->Log(2, "Path == NULL for %s", mCharacter->GetObjectName().c_str());
        return 0.0f;
    }
    // Example: slowdown 2, motion speed 4, 1 left gives 1/2*4 = 2; 0.2 left gives 0.4, raised to
    // 1. The 0.1 floor keeps the division finite.
    const float slowdown = Max(0.1f, mCharacter->GetPathSlowdownLength());
    float speed = mCharacter->GetMotion().Length();
    const float remaining = path->GetLength() - mStep;
    if (remaining < slowdown)
        speed = Max(remaining / slowdown * speed, 1.0f);
    return speed;
}

bool CharacterMovementManager::MoveDownPath(int ms, float speed) {
    // Reset every step: the local position stays invalid unless the local path advances below.
    mLocalPosition = WorldVec3();
    // A walked path no longer matches a fresh search from its start, so its state is dropped.
    mPathState = {};
    Path* path = GetPath();
    if (!path)
        return false;
    mPreviousPathPosition = mPathPosition;
    mHeading = Vec3();
    // The step in distance units: ms 50 at speed 4 gives 0.2.
    mStep = static_cast<float>(ms) * 0.001f * speed;
    const float length = path->GetLength();
    bool going = true;
    // Shorter than one step, or under 0.05: the path position jumps to the end and the step
    // reports the path done.
    if (length < mStep || length < 0.05f) {
        const WorldVec3 end = path->GetEnd();
        if (end.IsValid())
            StorePathPosition(end);
        going = false;
    } else {
        WorldVec3 position = mPathPosition;
        going = path->Advance(mStep, position, mHeading);
        StorePathPosition(position);
    }
    if (mLocalPath && going) {
        const float localLength = mLocalPath->GetLength();
        // Scaled so that both paths end together: main length 10, local 12, step 0.5 gives a local
        // step of 0.6.
        const float localStep = length > 0.0f ? mStep * localLength / length : mStep;
        if (localStep <= localLength && localLength >= 0.05f) {
            Vec3 localHeading;
            mLocalPath->Advance(localStep, mLocalPosition, localHeading);
        } else if (mLocalPath->GetEnd().IsValid()) {
            // A local path too short to advance puts the character at the main path's end.
            mLocalPosition = path->GetEnd();
        }
    }
    return going;
}

bool CharacterMovementManager::WasRenderedRecently() const {
    return mCharacter->IsVisible() && mCharacter->IsInWorld();
}

bool CharacterMovementManager::ShouldAvoid(Character& other, float speed, const WorldVec3& at,
                                           const Vec3& toTarget) {
    if (&other == mCharacter || !other.IsAlive())
        return false;
    std::uint32_t otherTarget = other.GetCurrentAttackTargetId();
    // A character that stopped this step reports the target it had then, overwriting otherTarget.
    const bool stopped = other.GetMovementManager().StoppedThisStep(otherTarget);
    // Neither this character's own attack target nor a character targeting it is stepped round.
    if (other.GetObjectId() == mCharacter->GetCurrentAttackTargetId() ||
        otherTarget == mCharacter->GetObjectId())
        return false;
#ifndef NDEBUG
    // The character at hand is the one its id finds: the shortcut below answers as NearTarget.
    if (FindCharacter(other.GetObjectId()) != &other) {
        gEngine->Log(0, "CharacterMovementManager: a neighbour is not the character its id finds");
        std::abort();
    }
#endif
    // Within 0.6, a neighbour is avoided in any direction.
    if (mCharacter->NearCharacter(other, 0.6f))
        return true;
    WorldVec3 ahead = other.GetPosition();
    if (!ahead.IsValid())
        return false;
    // A character that stands still goes nowhere, whatever clip it still plays: on a machine
    // whose news of its stop comes at the next meeting point its walk clip plays a step longer.
    const Vec3 motion = other.IsMoving() && !stopped ? other.GetMotion() : Vec3();
    // The neighbour's place ahead: motion (3,0,0) at speed 3 shifts it by 1; at speed 0 the whole
    // motion is used.
    ahead.Translate(speed > 0.0f ? motion / speed : motion);
    const Vec3 toOther = at.VectorTo(ahead).Unit();
    // Avoided when within the 45 degree cone on the way to the path target.
    return toTarget.Dot(toOther) >= kAvoidCone;
}

Character* CharacterMovementManager::Avoided(const Ahead& ahead, std::size_t index) {
    Entity* entity = (*ahead.nearby)[index];
    // Any non-character entity in the box yields null.
    auto* other = entity->IsA<Character>() ? static_cast<Character*>(entity) : nullptr;
    return other && ShouldAvoid(*other, ahead.speed, ahead.at, ahead.toTarget) ? other : nullptr;
}

std::size_t CharacterMovementManager::AttachAvoided(PathFinder& finder, const Ahead& ahead,
                                                    std::size_t first, Character* known) {
    std::size_t attached = 0;
    for (std::size_t i = first; i < ahead.nearby->size(); ++i) {
        // The caller's answer for `first` is reused, so ShouldAvoid does not run twice for it.
        Character* other = i == first && known ? known : Avoided(ahead, i);
        if (!other)
            continue;
        DynamicObstacle& obstacle = finder.PassingObstacle(attached);
        // A failed Create leaves its slot for the next character, so slots 0 to attached-1 are the
        // ones in use.
        if (!obstacle.Create(other->GetRegion(), other->GetRegionBoundingSphere()))
            continue;
        // Only this character's search runs while they stand.
        obstacle.AttachForSize(mCharacter->GetSize());
        ++attached;
    }
    return attached;
}

#ifndef NDEBUG
void CharacterMovementManager::CheckPassedWithoutObstacles(PathFinder& finder, const Ahead& ahead,
                                                           bool stands, const Path* local) {
    const WorldVec3 from = mCharacter->GetCoords().GetPosition();
    // Debug only: stands the obstacles even when the search reads no flags, to show that the
    // flagless search found the same path.
    const std::size_t attached = AttachAvoided(finder, ahead, 0, nullptr);
    std::unique_ptr<Path> round = attached > 0 ? FindPath(from, mPathTarget) : nullptr;
    for (std::size_t i = attached; i-- > 0;)
        finder.PassingObstacle(i).Detach();
    const bool same = (attached > 0) == stands && (round != nullptr) == (local != nullptr) &&
                      (!round || SamePath(*round, *local));
    Drop(round);
    if (!same) {
        gEngine->Log(0, "CharacterMovementManager: a local path without obstacles differs");
        std::abort();
    }
}
#endif

#ifndef NDEBUG
void CharacterMovementManager::CheckRoundInWorldOrder(PathFinder& finder, const Ahead& ahead,
                                                      const ABBox& box, std::size_t attached,
                                                      const Path* local) {
    std::vector<Entity*> ordered;
    // Debug only: the world's own ordering of the same box must give the same obstacle count and
    // path as the grid's order.
    World::Get().GetEntitiesInBox(ordered, mCharacter->GetRegion(), box, EntityListType::Actors);
    Ahead inOrder = ahead;
    inOrder.nearby = &ordered;
    const std::size_t again = AttachAvoided(finder, inOrder, 0, nullptr);
    std::unique_ptr<Path> round =
        again > 0 ? FindPath(mCharacter->GetCoords().GetPosition(), mPathTarget) : nullptr;
    for (std::size_t i = again; i-- > 0;)
        finder.PassingObstacle(i).Detach();
    const bool same = again == attached && (round != nullptr) == (local != nullptr) &&
                      (!round || SamePath(*round, *local));
    Drop(round);
    if (!same) {
        gEngine->Log(0, "CharacterMovementManager: a local path depends on its neighbours' order");
        std::abort();
    }
}
#endif

int CharacterMovementManager::DrawLocalCountdown() {
    // The machine's draw is taken everywhere, so the deciding machine's later draws keep their
    // order. Local paths move the character on every machine, and a client's C runtime is not
    // the server's: in a network game the interval comes from the character's own sequence.
    const int draw = crt_rand();
    if (!gEngine->IsNetworkEnabled())
        return draw % 201 + 200;
    if (!mReplanSeeded) {
        // Seeded by object id, so each machine draws the same intervals for this character.
        mReplanDraws.Seed(mCharacter->GetObjectId());
        mReplanSeeded = true;
    }
    return mReplanDraws.Next() % 201 + 200;
}

std::unique_ptr<Path> CharacterMovementManager::PathFrom(PathFinder& finder,
                                                         const WorldVec3& from) {
    // Anything but the exact start (compared bit for bit) and an unchanged, known state falls back
    // to a search to the path target.
    if (!mPath || !mPathState.finder || mPathStart.region != from.region ||
        std::memcmp(&mPathStart.local, &from.local, sizeof from.local) != 0 ||
        !(mPathState == StateNow(finder)))
        return FindPath(from, mPathTarget);
    std::unique_ptr<Path> copy = finder.Copy(*GetPath());
#ifndef NDEBUG
    std::unique_ptr<Path> fresh = FindPath(from, mPathTarget);
    const bool same = fresh && SamePath(*fresh, *copy);
    Drop(fresh);
    if (!same) {
        gEngine->Log(0, "CharacterMovementManager: a path just taken differs from the search");
        std::abort();
    }
#endif
    return copy;
}

void CharacterMovementManager::CreateLocalPath(int ms, float speed) {
    // Characters not drawn get no local paths and their countdown does not run.
    if (!WasRenderedRecently())
        return;
    const WorldCoords& coords = mCharacter->GetCoords();
    mLocalCountdown -= ms;
    if (mLocalCountdown < 1) {
        mLocalCountdown = DrawLocalCountdown();
        const float extents = mCharacter->GetExtents();
        OrientedBox ahead;
        // The box is centred `speed` ahead along the frame's z axis and reaches `speed` either way
        // along it: speed 3 covers 0 to 6 ahead, 2 extents to each side.
        ahead.frame = coords.coords;
        ahead.frame.origin += coords.coords.zAxis * speed;
        ahead.halfExtents = Vec3(2.0f * extents, 2.0f * extents, speed);
        const ABBox box = ABBox::FromCenter(ahead.frame.origin, ahead.GetAxisAlignedBox());
        // Kept for the thread: avoidance allocates nothing once grown.
        thread_local std::vector<Entity*> nearby;
        // Cleared, not freed, so the thread's vector keeps its capacity.
        nearby.clear();
        // In the grid's order: whichever comes first, every one ahead is stepped round (or
        // any one stands), and the obstacles close their polygons alike in any order.
        World::Get().GetEntitiesInBoxAnyOrder(nearby, coords.region, box, EntityListType::Actors);
        PathFinder& finder = World::Get().GetPathFinder();
        const WorldVec3 at = mCharacter->GetPosition();
        const Ahead avoid{&nearby, speed, at, at.VectorTo(mPathTarget).Unit()};
        std::size_t first = 0;
        Character* firstOther = nullptr;
        // Finds the first character to avoid; firstOther stays null when there is none.
        while (first < nearby.size() && !(firstOther = Avoided(avoid, first)))
            ++first;
        std::size_t attached = 0;
        // A search that reads no flags finds the same path round any obstacles: it runs when
        // one would stand, and none is made.
        bool stands = false;
        bool readsFlags = true;
        if (firstOther) {
            PathGenerationParams params;
            Character::GetPathGenerationParams(params);
            readsFlags =
                finder.ReadsFlags(mCharacter->GetSize(), coords.GetPosition(), mPathTarget, params);
            if (readsFlags) {
                attached = AttachAvoided(finder, avoid, first, firstOther);
            } else {
                // Without flags, no obstacle is stood: the loop only learns whether any would
                // stand, stopping at the first.
                for (std::size_t i = first; i < nearby.size() && !stands; ++i)
                    if (Character* other = i == first ? firstOther : Avoided(avoid, i))
                        stands = DynamicObstacle::Takes(other->GetRegion(),
                                                        other->GetRegionBoundingSphere());
            }
        }
        // With nobody in the way there is no local path search, and the previous local path stays.
        std::unique_ptr<Path> local =
            attached > 0 || stands ? PathFrom(finder, coords.GetPosition()) : nullptr;
        // The last attached first: the path finder finds and drops each off its lists' backs.
        for (std::size_t i = attached; i-- > 0;)
            finder.PassingObstacle(i).Detach();
#ifndef NDEBUG
        if (!readsFlags)
            CheckPassedWithoutObstacles(finder, avoid, stands, local.get());
        else if (firstOther)
            CheckRoundInWorldOrder(finder, avoid, box, attached, local.get());
#endif
        if (local) {
            // Example: a main path of 10 and a local one of 16 gives 1.6 > 1.5, so the local path
            // is dropped; starts or ends more than 0.1 off also count. With no main path it is
            // never poor.
            const bool poor =
                mPath && (local->GetLength() / GetPath()->GetLength() > 1.5f ||
                          DistanceSquared(local->GetStart(), coords.GetPosition()) > 0.01f ||
                          DistanceSquared(local->GetEnd(), mPathTarget) > 0.01f);
            if (!poor) {
                Drop(mLocalPath);
                mLocalPath = std::move(local);
            } else {
                Drop(local);
            }
        }
    }
    // No local path, and the character stands more than 0.1 from its path position: one is built
    // at once from where it stands to the target, and the countdown restarts.
    if (!mLocalPath && DistanceSquared(GetPathPosition(), coords.GetPosition()) > 0.01f) {
        mLocalCountdown = DrawLocalCountdown();
        mLocalPath = PathFrom(World::Get().GetPathFinder(), coords.GetPosition());
    }
}

void CharacterMovementManager::UpdateCharacterPosition(int ms, bool moving) {
    // While paused or attached, the character is left where it is.
    if (gEngine->IsGameTimePaused() || mCharacter->IsAttached())
        return;
    const WorldVec3 at = mLocalPosition.IsValid() ? mLocalPosition : GetPathPosition();
    // Standing where it is stored, a character keeps its coordinates: PlaceAt would find the
    // very same bits. Most of a crowd stands each frame.
    if (const WorldCoords& now = mCharacter->GetCoords();
        !moving && now.region == at.region &&
        std::memcmp(&now.coords.origin, &at.local, sizeof at.local) == 0)
        return;
    WorldCoords coords = mCharacter->GetCoords();
    coords.SetPosition(at);
    // A moving character with a heading is turned towards it; otherwise it is placed at the
    // position directly.
    if (moving && mHeading.LengthSquared() != 0.0f)
        mCharacter->RotateTowards(ms, mHeading, at);
    else
        mCharacter->PlaceAt(coords);
    // Disturbances are made only while moving and when time has passed.
    if (moving && ms > 0)
        World::Get().CreateDisturbance(at, mCharacter->GetExtents(), 2.0f,
                                       mCharacter->IsA<Player>());
}

void CharacterMovementManager::UpdatePathPosition(const WorldVec3& position) {
    // Only a moving character whose report is over 0.5 (0.25 squared) off its path position
    // re-plans; a NaN distance is ignored.
    if (!mCharacter->IsMoving() || !(DistanceSquared(position, GetPathPosition()) > 0.25f))
        return;
    bool alreadyThere = false;
    // Re-plans from the reported position to the same target; with no path the character stops,
    // and arriving ends the path for its controller.
    if (!SetNewPathTarget(position, mPathTarget, alreadyThere))
        mCharacter->CharacterStopMoving();
    else if (alreadyThere)
        if (auto* controller = FindController<ControllerBaseCharacter>(*mCharacter))
            controller->EndOfPathReached();
}

void CharacterMovementManager::ClearPath() {
    // Update compares this count before and after UpdatePath to see a stop made during the step.
    ++mPathsCleared;
    mStep = 0.0f;
    mPathState = {};
    DropPath();
    Drop(mLocalPath);
}

void CharacterMovementManager::Reset() {
    ClearPath();
    // The path position and the local position both restart from where the character is now.
    StorePathPosition(mCharacter->GetPosition());
    mLocalPosition = mPathPosition;
}

void CharacterMovementManager::DebugRender() {
    DebugRenderManager& debug = DebugRenderManager::Get();
    // Green marks the path position, blue the local position and yellow the path target.
    if (mPathPosition.IsValid())
        debug.RenderSphere(mPathPosition, 0.1f, Color{0.25f, 1.0f, 0.25f, 1.0f});
    if (mLocalPosition.IsValid())
        debug.RenderSphere(mLocalPosition, 0.1f, Color{0.2f, 0.2f, 1.0f, 1.0f});
    if (mPathTarget.IsValid())
        debug.RenderSphere(mPathTarget, 0.1f, Color{1.0f, 1.0f, 0.0f, 1.0f});
    if (Path* path = GetPath())
        path->DebugRender();
    if (mLocalPath)
        mLocalPath->DebugRender();
}

}  // namespace GAME

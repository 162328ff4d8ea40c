/*
 * Controls the Typhon boss, which alternates between its normal special attacks and attacks
 * granted by god statues. While an enemy is engaged, Update runs two countdowns in milliseconds.
 * When the seek countdown expires, SelectStatue picks a nearby living statue and sends the boss
 * through PursueStatue into AttackStatue, carrying that statue's god's transfer skill; a
 * successful pick starts the god-skill countdown. When the god-skill countdown expires, the
 * default attacks captured in InitialUpdate are restored, the seek countdown restarts and a
 * command turns off the skill effects. God attack sets and transfer skills are stored per god
 * index.
 */
#include "Game/ai/bosses/typhon/ControllerTyphon.h"

#include <memory>
#include <vector>

#include "Engine/records/LoadTable.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Engine/world/WorldShapes.h"
#include "Game/characters/monster/Typhon.h"
#include "Game/characters/monster/TyphonStatue.h"
#include "Game/core/net/commands/CharacterCommands.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerTyphon, ControllerMonster)

namespace {
constexpr const char* kTyphonGodNames[ControllerTyphon::kGodCount] = {"zeus", "demeter", "hades",
                                                                      "apollo"};
}  // namespace

const char* ControllerTyphon::GetGodName(int god) {
    // An index outside the four gods gives an empty string, never null.
    return IsGod(god) ? kTyphonGodNames[god] : "";
}

void ControllerTyphon::Load(const LoadTable& table) {
    ControllerMonster::Load(table);
    // Update subtracts ms from these values, so they are milliseconds. The defaults are 3–6 s
    // without god skills and 10–20 s with them.
    mMinWithout = table.GetInt("MinTimeWithoutGodSkills", 3000);
    mMaxWithout = table.GetInt("MaxTimeWithoutGodSkills", 6000);
    mMinWith = table.GetInt("MinTimeWithGodSkills", 10000);
    mMaxWith = table.GetInt("MaxTimeWithGodSkills", 20000);
}

int ControllerTyphon::DrawTime(int min, int max) {
    // Assuming crt_rand's range is 0..32767, fraction lies in [0, 1]. The difference is taken in
    // 64 bits so max − min cannot overflow int. With min 3000, max 6000 and a draw of 16384,
    // fraction ≈ 0.5 and the result is ≈ 4500.
    const float fraction = static_cast<float>(crt_rand()) * (1.0f / 32767.0f);
    const auto span = static_cast<float>(std::int64_t{max} - min);
    return SaturatedInt(fraction * span + static_cast<float>(min));
}

void ControllerTyphon::InitialUpdate() {
    ControllerAI::InitialUpdate();
    mSeekCountdown = DrawTime(mMinWithout, mMaxWithout);
    // -1 means the god-skill countdown is not running.
    mGodSkillCountdown = -1;
    // Captures the special attacks as loaded, so RestoreSpecialAttacks can put them back after a
    // god's set.
    for (std::size_t slot = 0; slot < kSpecialAttackCount; ++slot) {
        GodAttack& block = mDefaultAttacks[slot];
        GetSpecialAttackInfo(slot, block.skillId, block.timeout, block.delay, block.chance,
                             block.range);
    }
}

void ControllerTyphon::Update(int ms) {
    ControllerMonster::Update(ms);
    // Both countdowns pause while Typhon has no current enemy.
    if (GetCurrentEnemy() == 0)
        return;
    if (mSeekCountdown >= 0) {
        mSeekCountdown -= ms;
        // Only a successful statue pick starts the god-skill countdown.
        if (mSeekCountdown < 0 && SelectStatue())
            mGodSkillCountdown = DrawTime(mMinWith, mMaxWith);
    }
    // The god-skill countdown runs only after the seek countdown has expired.
    if (mSeekCountdown < 0 && mGodSkillCountdown >= 0) {
        mGodSkillCountdown -= ms;
        if (mGodSkillCountdown < 0) {
            // Defaults return and the seek cycle starts over, so god attacks and normal attacks
            // alternate.
            RestoreSpecialAttacks();
            mSeekCountdown = DrawTime(mMinWithout, mMaxWithout);
            if (Character* self = GetParentCharacter())
                self->Enqueue(
                    std::make_unique<DisableTyphonSkillEffectsConfigCmd>(self->GetObjectId()));
        }
    }
}

void ControllerTyphon::RegisterStates() {
    ControllerMonster::RegisterStates();
    AddState<ControllerTyphonStatePursueStatue>("PursueStatue", this);
    AddState<ControllerTyphonStateAttackStatue>("AttackStatue", this);
}

void ControllerTyphon::SetGodSpecialAttack(int god, std::size_t slot, const GodAttack& attack) {
    // An invalid god or slot is ignored silently.
    if (IsGod(god) && slot < kSpecialAttackCount)
        mGodAttacks[static_cast<std::size_t>(god)][slot] = attack;
}

void ControllerTyphon::SetTransferSkill(int god, std::uint32_t skillId) {
    if (IsGod(god))
        mTransferSkills[static_cast<std::size_t>(god)] = skillId;
}

std::uint32_t ControllerTyphon::GetTransferSkill(int god) const {
    return IsGod(god) ? mTransferSkills[static_cast<std::size_t>(god)] : 0;
}

const ControllerTyphon::AttackSet& ControllerTyphon::GetGodAttacks(int god) const {
    // A static empty set is returned for a bad god, so callers always get a valid reference.
    static const AttackSet none{};
    return IsGod(god) ? mGodAttacks[static_cast<std::size_t>(god)] : none;
}

void ControllerTyphon::SetSpecialAttacks(const AttackSet& attacks) {
    for (std::size_t slot = 0; slot < kSpecialAttackCount; ++slot) {
        const GodAttack& block = attacks[slot];
        SetSpecialAttack(slot, block.skillId, block.timeout, block.delay, block.chance,
                         block.range);
    }
}

void ControllerTyphon::ApplyGodSpecialAttacks(int god) {
    if (!IsGod(god))
        return;
    SetSpecialAttacks(mGodAttacks[static_cast<std::size_t>(god)]);
    // Records the god in effect, so RemoveGodSkills can tell whether a fallen statue's god is the
    // one in use.
    mCurrentGod = god;
}

void ControllerTyphon::RestoreSpecialAttacks() {
    SetSpecialAttacks(mDefaultAttacks);
    mCurrentGod = kNoGod;
}

void ControllerTyphon::RemoveGodSkills(int god) {
    // A statue of a god whose attacks are not in effect leaves the current attacks unchanged.
    if (god != mCurrentGod)
        return;
    RestoreSpecialAttacks();
    // A statue falling with or after Typhon must not pull it out of its death.
    if (const Character* self = GetParentCharacter(); self && self->IsAlive())
        SetState("Return", ControllerAIStateData());
}

// Returns true only when a living statue within kStatueReach was chosen and PursueStatue was set.
bool ControllerTyphon::SelectStatue() {
    const Character* self = GetParentCharacter();
    if (!self)
        return false;
    thread_local std::vector<Entity*> found;
    thread_local std::vector<TyphonStatue*> standing;
    found.clear();
    standing.clear();
    const WorldVec3 at = self->GetPathPosition();
    World::Get().GetEntitiesInSphere(found, at.region, Sphere{at.local, kStatueReach});
    for (Entity* entity : found)
        if (auto* statue = dynamic_cast<TyphonStatue*>(entity); statue && statue->IsAlive())
            standing.push_back(statue);
    if (standing.empty())
        return false;
    const int count = static_cast<int>(standing.size());
    // Draws up to kRedraws extra times to avoid the index used last time. With count 3 and a last
    // index of 1, draws of 1, 1, 2 give 2. With a single statue the index is always 0 and repeats.
    int index = crt_rand() % count;
    for (int redraw = 0; index == mLastStatueIndex && redraw < kRedraws; ++redraw)
        index = crt_rand() % count;
    mLastStatueIndex = index;
    TyphonStatue* statue = standing[static_cast<std::size_t>(index)];
    // The statue becomes the most hated enemy, so it is the current enemy the pursue and attack
    // states read.
    SetMostHatedEnemy(statue->GetObjectId());
    // The statue's own god names the skill: its place in the list says nothing of its god.
    ControllerAIStateArgs args;
    args.enemy = statue->GetObjectId();
    args.skill = GetTransferSkill(statue->GetGodIndex());
    SetState("PursueStatue", ControllerAIStateData(args));
    return true;
}

// --- PursueStatue ---

void ControllerTyphonStatePursueStatue::GiveUp() {
    // Gives up by clearing the statue as most hated enemy and falling back to Idle.
    gEngine->Log(1, "Typhon can't move to the statue.");
    Ctl().SetMostHatedEnemy(0);
    Go("Idle");
}

void ControllerTyphonStatePursueStatue::Strike(std::uint32_t statue, std::uint32_t skill) {
    // Hands the statue and the transfer skill to AttackStatue as its enemy and skill.
    Go("AttackStatue", Data({.enemy = statue, .skill = skill}));
}

void ControllerTyphonStatePursueStatue::OnBegin() {
    Monster* self = GetCharacter();
    const std::uint32_t statue = GetCurrentEnemy();
    const std::uint32_t skill = GetCurrentSkillID();
    if (!self) {
        GiveUp();
        return;
    }
    // The point from which the skill can reach the statue. An invalid point means there is no way
    // to use it.
    const WorldVec3 point = self->GetMoveToPoint(statue, skill, PathPositionOf(statue));
    if (!point.IsValid()) {
        GiveUp();
        return;
    }
    // When already in range, no move is issued.
    if (CloseEnoughToUseSkill(statue, skill)) {
        Strike(statue, skill);
        return;
    }
    if (self->CanMoveTo(point, GetSkillUseTolerance(statue)))
        MoveTo(point, statue, skill);
    else
        GiveUp();
}

// The range is checked every update, so the strike starts as soon as Typhon is close enough, even
// before the path ends.
void ControllerTyphonStatePursueStatue::OnUpdate(int) {
    if (CloseEnoughToUseSkill(GetCurrentEnemy(), GetCurrentSkillID()))
        Strike(GetCurrentEnemy(), GetCurrentSkillID());
}

void ControllerTyphonStatePursueStatue::EndOfPathReached() {
    // Reaching the path's end strikes without checking range again.
    Strike(GetCurrentEnemy(), GetCurrentSkillID());
}

// --- AttackStatue ---

void ControllerTyphonStateAttackStatue::OnUpdate(int ms) {
    ControllerMonsterStateAttack::OnUpdate(ms);
    // The attack's own update may already have sent the boss back.
    if (Ctl().GetExecutingState() != this)
        return;
    // The attack ends only when the statue is gone or dead. A living statue keeps the attack
    // going.
    const Character* statue = FindCharacter(GetCurrentEnemy());
    if (statue && statue->IsAlive())
        return;
    Ctl().SetMostHatedEnemy(0);
    Go("Return");
}

void ControllerTyphonStateAttackStatue::HandleEvent(const Name& name) {
    static const Name end = Name::Create("End");
    // Any "End" event returns the boss after its strike.
    if (name == end)
        Go("Return");
}

void ControllerTyphonStateAttackStatue::OnEnd() {
    ControllerMonsterStateAttack::OnEnd();
    // The most hated enemy is cleared on every exit from this state, whatever caused the exit.
    Ctl().SetMostHatedEnemy(0);
}

}  // namespace GAME

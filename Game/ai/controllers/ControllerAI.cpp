/*
 * Base AI controller: a state machine of named states, with a queue of temporary states that run
 * ahead of the current state. Each class's state names are recorded once into shared tables, in
 * ReserveStates at load or in InitialUpdate, and each controller then builds its own states.
 * SetState ends the current state and begins the next, coping with switches made from inside OnEnd
 * or OnBegin. AddTemporaryState queues states that Update ends in turn once they are done, then
 * begins whatever runs next. Notifications go to the executing state, and the action helpers wrap
 * requests into character actions passed to HandleAction.
 */
#include "Game/ai/controllers/ControllerAI.h"

#include <cstddef>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/ControllerAIStatePreStart.h"
#include "Game/characters/Character.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/characters/actions/CharacterActions.h"
#include "Game/characters/movement/SlotManager.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/rules/death/DeathManager.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerAI, ControllerCombat)

ControllerAI::ControllerAI()
    : mCurrentState(::new (mPreStartState) ControllerAIStatePreStart(this)) {
    // The controller starts in a pre-start state built by placement new inside its own buffer
    // mPreStartState. These checks ensure the state fits the buffer and its alignment.
    static_assert(sizeof(ControllerAIStatePreStart) <= sizeof mPreStartState &&
                  alignof(ControllerAIStatePreStart) <= alignof(void*));
    // Controllers take 64-byte aligned blocks: the words every event reads stay one line. Debug
    // builds' state sets and pre-start state are larger, and their lines are not measured.
#ifdef NDEBUG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    constexpr std::size_t line = offsetof(ControllerAI, mCurrentState) / 64;
    // These layout checks are compiled only in release builds, where the sizes are final.
    static_assert(offsetof(ControllerAI, mActiveTemporaryStates) / 64 == line &&
                      offsetof(ControllerAI, mCurrentData) / 64 == line,
                  "the executing state, its queue and the current enemy left their line");
#pragma GCC diagnostic pop
#endif
}

ControllerAI::~ControllerAI() {
    // The queue and the current pointer are cleared before the sets that own the states are
    // cleared, so no pointer outlives its state.
    mActiveTemporaryStates.clear();
    mCurrentState = nullptr;
    mStates.Clear();
    mTemporaryStates.Clear();
    // Nothing owns the pre-start state, so its destructor is run by hand. std::launder gives a
    // valid pointer to the object placed in the raw buffer.
    std::launder(reinterpret_cast<ControllerAIStatePreStart*>(mPreStartState))
        ->~ControllerAIStatePreStart();
}

void ControllerAI::Load(const LoadTable& table) {
    ControllerCombat::Load(table);
    mViewDistance = table.GetFloat("ViewDistance", 15.0f);
    // Reserving at load lets InitialUpdate build the states in one allocation.
    ReserveStates();
}

void ControllerAI::ReserveStates() {
    // A set given states already (or a second load) is left to the first update.
    if (mReservedStates || mStates.IsBound() || mTemporaryStates.IsBound())
        return;
    // Bound sets find nothing until the first update places the block.
    const auto& tables = ControllerAIStateNames::BothOf(typeid(*this));
    // tables[0] holds the regular states and tables[1] the temporary ones.
    mStates.Bind(*tables[0]);
    mTemporaryStates.Bind(*tables[1]);
    if (!tables[0]->IsSealed() || !tables[1]->IsSealed()) {
        // The class's first controller records the class's states into its tables only. What
        // the registration gave this controller alone is dropped: its first update registers
        // again, from the fields it has by then, as any later controller of the class does.
        RegisterStates();
        RegisterTemporaryStates();
        mStates.DropOwn();
        mTemporaryStates.DropOwn();
        for (ControllerAIStateNames* table : tables)
            if (!table->IsSealed())
                table->Seal();
    }
    // The reservation is sized from both tables and is handed to Build in InitialUpdate.
    mReservedStates = ControllerAIStateSet::Reserve(*tables[1], *tables[0]);
}

void ControllerAI::InitialUpdate() {
    ControllerCombat::InitialUpdate();
    // The class's first controller records its states; every controller then makes them.
    // A loaded controller's sets are bound already.
    if (!mStates.IsBound() || !mTemporaryStates.IsBound()) {
        const auto& tables = ControllerAIStateNames::BothOf(typeid(*this));
        mStates.Bind(*tables[0]);
        mTemporaryStates.Bind(*tables[1]);
    }
    // Registration runs again on every controller, with the fields it has at this point.
    RegisterStates();
    RegisterTemporaryStates();
    // One allocation for both: the temporary states' set is cleared last.
    ControllerAIStateSet::Build(mTemporaryStates, mStates, std::move(mReservedStates));
    // This runs only after Build, when the sets can find their states.
    InitializeStates();
}

void ControllerAI::AddState(std::string_view name, std::unique_ptr<ControllerAIState> state) {
    // false marks the state as regular, not temporary.
    mStates.Put(typeid(*this), false, name, std::move(state));
}

void ControllerAI::AddTemporaryState(const AIStateKey& key, const ControllerAIStateKind& kind) {
    // Declare reports true when the key already existed. The overwrite is logged, not refused.
    if (mTemporaryStates.Declare(key, kind))
        gEngine->Log(0, "State %.*s is being overwritten.", static_cast<int>(key.GetName().size()),
                     key.GetName().data());
}

void ControllerAI::AddTemporaryState(std::string_view name,
                                     std::unique_ptr<ControllerAIState> state) {
    if (mTemporaryStates.Put(typeid(*this), true, name, std::move(state)))
        gEngine->Log(0, "State %.*s is being overwritten.", static_cast<int>(name.size()),
                     name.data());
}

// Releases the attack slot held on the old enemy and, when ally is true, the defense slot on the
// old ally. Nothing is released when the character sends its slots itself.
void ControllerAI::ReleaseSlots(const ControllerAIStateData& old, bool ally) const {
    // The clients' copies free a slot once the actions sent name another target; so does the
    // server then (SlotManager::Abandoned).
    if (const Character* self = GetParentCharacter(); self && SendsSlots(*self))
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (Character* enemy = objects.GetObject<Character>(old.GetEnemyID()))
        enemy->ReleaseAttackSlot(GetParentId());
    if (!ally)
        return;
    if (Character* friendly = objects.GetObject<Character>(old.GetAllyID()))
        friendly->ReleaseDefenseSlot(GetParentId());
}

bool ControllerAI::EndCurrentState() {
    // Saves the outer ending state and flag so that nested ends restore them. mEndingState marks
    // the state whose OnEnd runs, which lets SetState see that this state must not be ended twice.
    ControllerAIState* outerEnding = std::exchange(mEndingState, mCurrentState);
    const bool outerSet = std::exchange(mSetWhileEnding, false);
    mCurrentState->OnEnd();
    const bool set = mSetWhileEnding;
    mEndingState = outerEnding;
    // A state set inside this OnEnd was set inside any OnEnd that encloses it too.
    mSetWhileEnding = outerSet || set;
    // Returns whether a state was set during this OnEnd. If A's OnEnd calls SetState(B), B begins
    // inside that OnEnd and this returns true, so the outer SetState stops and does not replace B
    // with its own target.
    return set;
}

void ControllerAI::SetState(const AIStateKey& key, const ControllerAIStateData& data) {
    ControllerAIState* state = GetState(key);
    if (!state) {
        // A failed switch drops whatever was handed over.
        mHanded = {};
        gEngine->Log(2, "State %.*s is trying to be set, but not found.",
                     static_cast<int>(key.GetName().size()), key.GetName().data());
        return;
    }
    // While temporary states run, the new state is only recorded. Update calls its OnBegin once
    // the queue empties. The flag tells any enclosing EndCurrentState that a state was set.
    if (!mActiveTemporaryStates.empty()) {
        mHanded = {};
        // Begins when the last temporary state is done.
        mCurrentData = data;
        mCurrentState = state;
        mSetWhileEnding = true;
        return;
    }
    // A state already ending is not ended again.
    if (mCurrentState && mCurrentState != mEndingState) {
        ControllerAIState* ending = mCurrentState;
        // A switch from inside OnEnd would find it as well.
        if (mHanded.enemy && !ending->EndsQuietly())
            mHanded = {};
        // The state that ended chose its successor itself, though it be the same state.
        if (EndCurrentState() || mCurrentState != ending)
            return;
    }
    // Slots are released only when the enemy changes, so a switch against the same enemy keeps
    // them.
    if (mCurrentData.GetEnemyID() != data.GetEnemyID())
        ReleaseSlots(mCurrentData, true);
    mCurrentData = data;
    mCurrentState = state;
    mSetWhileEnding = true;
    // Switches from inside OnBegin find nothing handed.
    mBegunWith = std::exchange(mHanded, {});
    state->OnBegin();
}

// A temporary state queues behind any running ones. Otherwise the current state ends without a
// successor and stays in mCurrentState, to be begun again when the queue empties.
void ControllerAI::AddTemporaryState(const AIStateKey& key, const ControllerAIStateData& data) {
    ControllerAIState* state = mTemporaryStates.Find(key, *this);
    if (!state) {
        gEngine->Log(0, "Temporary State %.*s is trying to be set, but not found.",
                     static_cast<int>(key.GetName().size()), key.GetName().data());
        return;
    }
    if (!mActiveTemporaryStates.empty()) {
        mActiveTemporaryStates.push_back({state, data});
        return;
    }
    if (mCurrentState && mCurrentState != mEndingState)
        EndCurrentState();
    if (mCurrentData.GetEnemyID() != data.GetEnemyID())
        ReleaseSlots(mCurrentData, false);
    mActiveTemporaryStates.push_back({state, data});
    mBegunWith = {};
    state->OnBegin();
}

const char* ControllerAI::GetExecutingStateName() const {
    const ControllerAIState* executing = GetExecutingState();
    // Regular names are searched first, then temporary ones. The result is null when the state is
    // in neither set.
    if (const char* name = mStates.NameOf(executing))
        return name;
    return mTemporaryStates.NameOf(executing);
}

bool ControllerAI::HasTemporaryState(const AIStateKey& key) const {
    // Find takes a non-const controller, hence the const_cast. The result is true only while the
    // state for key is in the queue.
    const ControllerAIState* state = mTemporaryStates.Find(key, const_cast<ControllerAI&>(*this));
    return state && mActiveTemporaryStates.FindIf(
                        [state](const TemporaryEntry& entry) { return entry.state == state; });
}

const ControllerAIStateData& ControllerAI::GetTemporaryStateData() const {
    // The data of the first queued state that is not done. With none running, the current state's
    // data is returned.
    const TemporaryEntry* running = mActiveTemporaryStates.FindIf(
        [](const TemporaryEntry& entry) { return !entry.state->Done(); });
    return running ? running->data : mCurrentData;
}

void ControllerAI::Update(int ms) {
    ControllerCombat::Update(ms);
    // Only temporary states are ever done; the current state waits behind them.
    while (!mActiveTemporaryStates.empty() && mActiveTemporaryStates.front().state->Done()) {
        ControllerAIState* finished = mActiveTemporaryStates.front().state;
        finished->OnEnd();
        // Reset so the same state object can be queued again.
        finished->SetDone(false);
        // OnEnd may have changed the queue, so the finished entry is popped only if it is still at
        // the front.
        if (!mActiveTemporaryStates.empty() && mActiveTemporaryStates.front().state == finished)
            mActiveTemporaryStates.pop_front();
        if (ControllerAIState* next = GetExecutingState()) {
            mBegunWith = {};
            next->OnBegin();
        }
    }
    if (ControllerAIState* executing = GetExecutingState())
        executing->OnUpdate(ms);
    // The disinterest countdown goes down to zero or below, and then sidelines are accepted again.
    if (mConversationDisinterest > 0)
        mConversationDisinterest -= ms;
}

void ControllerAI::DebugRender() {
    ControllerCombat::DebugRender();
    if (const char* name = GetExecutingStateName()) {
        PushDebugRenderText(name);
        GetExecutingState()->DebugRender();
    }
}

void ControllerAI::HandleEvent(const Name& name) {
    // The base controller sees the event before the executing state does.
    ControllerCombat::HandleEvent(name);
    GetExecutingState()->HandleEvent(name);
}

void ControllerAI::LowHealth() {
    GetExecutingState()->LowHealth();
}
void ControllerAI::EndOfPathReached() {
    GetExecutingState()->EndOfPathReached();
}
namespace {
// A per-thread count of lost slots, read through GetSlotLossCount. It is never reset here.
thread_local std::uint64_t tSlotLosses = 0;
}  // namespace

std::uint64_t ControllerAI::GetSlotLossCount() {
    return tSlotLosses;
}

void ControllerAI::LostSlot() {
    ++tSlotLosses;
    GetExecutingState()->LostSlot();
}
void ControllerAI::ProjectileNotification(std::uint32_t id) {
    GetExecutingState()->ProjectileNotification(id);
}
void ControllerAI::ProjectileCollisionCallback(const ProjectileInfo& info,
                                               const CollisionData& data) {
    GetExecutingState()->ProjectileCollisionCallback(info, data);
}
void ControllerAI::StunMe(float duration) {
    GetExecutingState()->StunMe(duration);
}
void ControllerAI::UnderAttack(std::uint32_t attacker) {
    GetExecutingState()->Attacked(attacker);
}
void ControllerAI::AllyAttacked(std::uint32_t ally, std::uint32_t attacker) {
    GetExecutingState()->AllyAttacked(ally, attacker);
}
void ControllerAI::CharacterIsDying() {
    GetExecutingState()->CharacterIsDying();
}
void ControllerAI::CharacterIsDead() {
    GetExecutingState()->CharacterIsDead();
}
void ControllerAI::Panic(std::uint32_t id) {
    GetExecutingState()->Panic(id);
}
void ControllerAI::WakeUp(std::uint32_t id) {
    GetExecutingState()->WakeUp(id);
}
bool ControllerAI::RequestConversation(std::uint32_t id) {
    return GetExecutingState()->RequestConversation(id);
}
void ControllerAI::RequestAttack(std::uint32_t a, std::uint32_t b) {
    GetExecutingState()->RequestAttack(a, b);
}
void ControllerAI::RequestMove(std::uint32_t id, const WorldVec3& point) {
    GetExecutingState()->RequestMove(id, point);
}
void ControllerAI::RequestSidelineConversation(const WorldVec3& point) {
    GetExecutingState()->RequestSidelineConversation(point);
}
void ControllerAI::NotifySidelineDialogThread() {
    GetExecutingState()->NotifySidelineDialogThread();
}
void ControllerAI::NotifySidelineConversationEnd() {
    GetExecutingState()->NotifySidelineConversationEnd();
}

bool ControllerAI::IsAvailableForSidelineConversations() {
    // While disinterest is still counting down, the state is not asked at all.
    if (mConversationDisinterest > 0)
        return false;
    return GetExecutingState()->IsAvailableForSidelineConversations();
}

void ControllerAI::QuestCommandMove(std::uint32_t id, const WorldVec3& point,
                                    bool allowInterruptions) {
    // The flag is stored before forwarding, so the state can read it while it handles the command.
    mAllowQuestInterruptions = allowInterruptions;
    GetExecutingState()->QuestCommandMove(id, point);
}
void ControllerAI::QuestCommandWalk(std::uint32_t id, const WorldVec3& point,
                                    bool allowInterruptions) {
    mAllowQuestInterruptions = allowInterruptions;
    GetExecutingState()->QuestCommandWalk(id, point);
}
void ControllerAI::QuestCommandPlayAnimation(AnimationSet_Type type, bool looping,
                                             bool allowInterruptions) {
    mAllowQuestInterruptions = allowInterruptions;
    GetExecutingState()->QuestCommandPlayAnimation(type, looping);
}
void ControllerAI::QuestCommandUseSkill(std::uint32_t skillId, std::uint32_t targetId,
                                        bool allowInterruptions) {
    mAllowQuestInterruptions = allowInterruptions;
    GetExecutingState()->QuestCommandUseSkill(skillId, targetId);
}

void ControllerAI::Idle() {
    HandleAction(std::make_unique<IdleAction>(GetParentId()));
}
void ControllerAI::LongIdle() {
    HandleAction(std::make_unique<LongIdleAction>(GetParentId()));
}
void ControllerAI::PickUp(std::uint32_t itemId) {
    HandleAction(std::make_unique<PickUpAction>(GetParentId(), itemId));
}
void ControllerAI::Use(std::uint32_t objectId) {
    HandleAction(std::make_unique<UseAction>(GetParentId(), objectId));
}
void ControllerAI::UseSkill(std::uint32_t targetId, const WorldVec3& point,
                            std::uint32_t skillReferenceNumber, std::uint16_t value) {
    HandleAction(std::make_unique<AttackAction>(GetParentId(), targetId, point,
                                                skillReferenceNumber, value));
}
void ControllerAI::TakeStun() {
    HandleAction(std::make_unique<TakeStunAction>(GetParentId()));
}
void ControllerAI::Chat(std::uint32_t id) {
    HandleAction(std::make_unique<ChatAction>(GetParentId(), id));
}
void ControllerAI::PlayAnimation(AnimationSet_Type type, const Name& name, float speed,
                                 bool looping, unsigned value) {
    HandleAction(
        std::make_unique<PlayAnimationAction>(GetParentId(), type, name, speed, looping, value));
}
void ControllerAI::Immobilize() {
    HandleAction(std::make_unique<ImmobilizeAction>(GetParentId()));
}
void ControllerAI::TakeTrap() {
    HandleAction(std::make_unique<TakeTrapAction>(GetParentId()));
}

void ControllerAI::MoveTo(const WorldVec3& point, std::uint32_t targetId, std::uint32_t skillId) {
    Character* character = GetParentCharacter();
    if (!character)
        return;
    // The skill id is turned into the character's skill reference number. Without a character, no
    // action is sent.
    HandleAction(std::make_unique<MoveToAction>(
        GetParentId(), character->GetPathPosition(), point, targetId,
        character->GetSkillManager().GetSkillReferenceNumber(skillId), 1.0f));
}

void ControllerAI::WalkTo(const WorldVec3& point, std::uint32_t targetId) {
    Character* character = GetParentCharacter();
    if (!character)
        return;
    HandleAction(
        std::make_unique<WalkAction>(GetParentId(), character->GetPathPosition(), point, targetId));
}

// True when a walk action is current but the character has not begun moving.
bool ControllerAI::WalkStandsUnstarted() {
    Character* character = GetParentCharacter();
    if (!character || character->IsMoving())
        return false;
    const CharacterAction* walk = character->GetActionHandler().GetCurrentAction();
    return walk && walk->GetType() == CharacterActionType_Walk;
}

void ControllerAI::Die() {
    Character* character = GetParentCharacter();
    std::vector<std::uint32_t> ids;
    // Object ids are created up front only when the character has a death manager. Otherwise the
    // list is empty.
    if (character && character->GetDeathManager())
        ids = character->GetDeathManager()->CreateObjectIds();
    HandleAction(std::make_unique<DieAction>(GetParentId(), std::move(ids)));
}

namespace {

// Only the machine whose controller runs decides these, also from inside another command (a
// statue a spirit's blow wakes): the others have no such controller and must be told.
template <class Command>
class DecidedByController : public Command {
public:
    using Command::Command;
    // Marks the command as one machine's decision, so the others receive it rather than deciding
    // it themselves.
    bool DecidedByOneMachine() const override { return true; }
};

template <class Command, class Value>
void EnqueueDecided(Character* character, Value value) {
    if (character)
        character->Enqueue(
            std::make_unique<DecidedByController<Command>>(character->GetObjectId(), value));
}

}  // namespace

void ControllerAI::SetCausesAnger(bool causesAnger) {
    EnqueueDecided<SetCausesAngerConfigCmd>(GetParentCharacter(), causesAnger);
}
void ControllerAI::SetInvincible(bool invincible) {
    EnqueueDecided<SetInvincibleConfigCmd>(GetParentCharacter(), invincible);
}
void ControllerAI::SetTeam(const Team& team) {
    EnqueueDecided<SetTeamConfigCmd>(GetParentCharacter(), team);
}

bool ControllerAI::IsMoving() const {
    const Character* character = GetParentCharacter();
    return character && character->IsMoving();
}

// Compares squared distances from the path position. The first character is always taken, and an
// empty list gives null.
Character* ControllerAI::FindClosest(const std::vector<Character*>& characters) const {
    const Character* self = GetParentCharacter();
    if (!self)
        return nullptr;
    const WorldVec3 position = self->GetPathPosition();
    Character* best = nullptr;
    float bestDistance = kInfinity;
    for (Character* other : characters) {
        const float d = World::Get().GetDistanceSquared(position, other->GetPathPosition());
        if (!best || d < bestDistance) {
            best = other;
            bestDistance = d;
        }
    }
    return best;
}

Character* ControllerAI::FindStrongest(const std::vector<Character*>& characters) {
    Character* best = nullptr;
    // The test is strict, so ties keep the earlier character.
    for (Character* other : characters)
        if (!best || other->GetCurrentLife() > best->GetCurrentLife())
            best = other;
    return best;
}

Character* ControllerAI::FindWeakest(const std::vector<Character*>& characters) {
    Character* best = nullptr;
    // Starting at 1.0 with a strict test means a character at full life is never picked. The
    // result is null when all are full, or when every maximum is zero or below.
    float bestRatio = 1.0f;
    for (Character* other : characters) {
        const float maximum = other->GetTotalCharAttribute(CharAttributeType::Life);
        if (maximum <= 0.0f)
            continue;
        const float ratio = other->GetCurrentLife() / maximum;
        if (ratio < bestRatio) {
            bestRatio = ratio;
            best = other;
        }
    }
    return best;
}

}  // namespace GAME

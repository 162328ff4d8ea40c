// The skill manager's part of the character file and of the character replication: the skills
// that have a level, by record name, and the buffs others cast on the character.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Engine/sys/Machine.h"
#include "Game/characters/Character.h"
#include "Game/skills/Skill.h"
#include "Game/skills/buffs/SkillBuff.h"
#include "Game/skills/manager/SkillManager.h"

namespace GAME {

namespace {

// Block names in the character file: the outer block holds the count, the entries and the two
// mastery counters, and each entry block holds one skill.
constexpr const char* kSkillBlock = "skillManager";
constexpr const char* kEntryBlock = "skill";

// Id 0 means no skill and returns null without asking the object manager; an id that no longer
// resolves to a Skill also gives null.
Skill* FindSkill(std::uint32_t id) {
    return id != 0 ? Singleton<ObjectManager>::Get().GetObject<Skill>(id) : nullptr;
}

// Used both for the manager's own skills and for buff skills, since a SkillBuff is passed here as
// a Skill.
SkillManager::_SkillReplica ReplicaOf(const Skill& skill) {
    return {skill.GetObjectName(), skill.GetSkillState(), skill.GetActiveState()};
}

}  // namespace

// Wire layout: the skill's name, then the skill state's 8-byte image, then the active state's;
// Read takes them in this same order.
void SkillManager::_SkillReplica::Write(NetPacketOutBuffer& out) const {
    out.AddFileName(skillName);
    const SkillStateImage stateImage = state.ToImage();
    const SkillStateImage activeImage = activeState.ToImage();
    out.Write8Bytes(stateImage.data());
    out.Write8Bytes(activeImage.data());
}

// Reads into locals and assigns the members only once all three fields have arrived, so a short
// packet returns false and leaves the replica as it was.
bool SkillManager::_SkillReplica::Read(NetPacketInBuffer& in) {
    std::string name;
    SkillStateImage stateImage{};
    SkillStateImage activeImage{};
    if (!in.Remove(&name) || !in.Read8Bytes(stateImage.data()) ||
        !in.Read8Bytes(activeImage.data()))
        return false;
    skillName = std::move(name);
    state = SkillState::FromImage(stateImage);
    activeState = SkillActiveState::FromImage(activeImage);
    return true;
}

// Field order is buff, modifier1, modifier2, then caster id, and Read mirrors it; a modifier with
// no skill goes out as its default-constructed replica.
void SkillManager::_SkillBuffReplica::Write(NetPacketOutBuffer& out) const {
    buff.Write(out);
    modifier1.Write(out);
    modifier2.Write(out);
    out.Write32(casterId);
}

bool SkillManager::_SkillBuffReplica::Read(NetPacketInBuffer& in) {
    // Short-circuits at the first field that fails, so later fields keep their previous values.
    return buff.Read(in) && modifier1.Read(in) && modifier2.Read(in) && in.Read32(casterId);
}

// Appends without clearing `out`, in mSkills order, and skips skills at level 0, the same filter
// the character file uses.
void SkillManager::GetSkillReplica(std::vector<_SkillReplica>& out) const {
    for (std::uint32_t id : mSkills)
        if (const Skill* skill = FindSkill(id); skill && skill->GetSkillLevel() > 0)
            out.push_back(ReplicaOf(*skill));
}

// Matches each replica to a skill by name, and skips names this manager does not hold. The state
// update comes first; the active state is applied only when a parent character exists.
void SkillManager::SetSkillReplica(const std::vector<_SkillReplica>& replicas) {
    for (const _SkillReplica& replica : replicas) {
        Skill* skill = FindSkill(FindSkillId(replica.skillName));
        if (!skill)
            continue;
        skill->ReceiveStateUpdate(replica.state, true);
        if (GetParent())
            skill->ReceiveActiveUpdate(*GetParent(), replica.activeState, true);
    }
}

// One replica per mBuffs entry whose buff object still exists. A modifier id that is 0 or no
// longer resolves leaves that slot at its default.
void SkillManager::GetSkillBuffReplica(std::vector<_SkillBuffReplica>& out) const {
    for (const auto& [name, entry] : mBuffs) {
        const auto* buff = entry.buff != 0
                               ? Singleton<ObjectManager>::Get().GetObject<SkillBuff>(entry.buff)
                               : nullptr;
        if (!buff)
            continue;
        _SkillBuffReplica replica;
        replica.buff = ReplicaOf(*buff);
        replica.casterId = buff->GetCasterId();
        if (const Skill* modifier = FindSkill(entry.modifier1))
            replica.modifier1 = ReplicaOf(*modifier);
        if (const Skill* modifier = FindSkill(entry.modifier2))
            replica.modifier2 = ReplicaOf(*modifier);
        out.push_back(std::move(replica));
    }
}

// One function both writes and reads, so the call order must stay identical in both directions:
// the count, the entries, then the mastery and reclamation counters.
void SkillManager::StreamProperties(IOStream& stream) {
    const bool reading = stream.IsReading();
    stream.BeginBlock(kSkillBlock);
    // The count is written before the entries, so it is computed first with the same level-nonzero
    // filter the write loop uses. Example: three skills with one at level 0 give max 2 and two
    // entry blocks.
    std::int32_t count = 0;
    if (!reading) {
        for (std::uint32_t id : mSkills)
            if (const Skill* skill = FindSkill(id); skill && skill->GetSkillLevel() != 0)
                ++count;
    }
    // When reading, this fills `count` from the file instead.
    stream.StreamInt("max", count);
    if (!reading) {
        for (std::uint32_t id : mSkills) {
            const Skill* skill = FindSkill(id);
            if (!skill || skill->GetSkillLevel() == 0)
                continue;
            std::string name = skill->GetObjectName();
            SkillState state = skill->GetSkillState();
            // The active state is not kept: a loaded skill starts inactive.
            SkillActiveState inactive;
            stream.BeginBlock(kEntryBlock);
            stream.StreamString("skillName", name);
            state.StreamProperties(stream);
            inactive.StreamProperties(stream);
            stream.EndBlock();
        }
    } else if (count < 0) {
        // Read as none, it would take every skill's level away.
        stream.Fail("max", "a negative count of skills");
    } else if (stream.CheckCount("max", count,
                                 IOStream::MinEntrySize(IOStream::Kind::Begin, kEntryBlock))) {
        // The file names every skill with a level; one it leaves out has none, whatever the
        // character's record gave it, so that a save read back is the character saved.
        std::vector<std::uint32_t> named;
        // CheckCount has already weighed `count` against the smallest size an entry block can
        // take, so this reserve is bounded by the data actually present.
        named.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            // A missing entry block ends the loop and marks the stream failed, so the reset pass
            // below does not run.
            if (!stream.BeginBlock(kEntryBlock)) {
                stream.EndBlock();
                stream.Fail("max", "fewer skill entries than it counts");
                break;
            }
            std::string name;
            SkillState state;
            SkillActiveState active;
            // The active state is read only to step past it, which matches the writer storing an
            // inactive one.
            stream.StreamString("skillName", name);
            state.StreamProperties(stream);
            active.StreamProperties(stream);
            stream.EndBlock();
            // An unknown name is skipped without failing the load.
            if (Skill* skill = FindSkill(FindSkillId(name))) {
                skill->ReceiveStateUpdate(state, true);
                named.push_back(skill->GetObjectId());
            }
        }
        // Runs only after a complete read. Each skill with a level that the file did not name
        // drops to level 0 but keeps its enabled flag.
        if (!stream.Failed())
            for (std::uint32_t id : mSkills)
                if (Skill* skill = FindSkill(id);
                    skill && skill->GetSkillLevel() != 0 &&
                    std::find(named.begin(), named.end(), id) == named.end())
                    skill->ReceiveStateUpdate(SkillState(0, skill->GetSkillState().enabled), true);
    }
    // Read and written after the entries in the same outer block, even when the skill entries
    // failed.
    stream.StreamUInt("masteriesAllowed", mMasteriesAllowed);
    stream.StreamUInt("skillReclamationPointsUsed", mReclamationPointsUsed);
    stream.EndBlock();
}

}  // namespace GAME

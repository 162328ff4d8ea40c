/*
 * Declares the entity actions on top of BoundAction and CreatureAction. Each class keeps its
 * record names as fields and gives its re-fire rule in Fire, which ends in FirePending. Its
 * SerializeChildProperties reads those fields and registers the names. The Bind* overrides choose
 * which field an arriving id fills, and Apply, defined in the .cpp, consumes the result. Hide and
 * Show share NpcVisibilityAction, and each supplies only its Visible value. Overrides that are
 * empty shut out whole kinds of updates or saved state.
 */
#pragma once
// The quest actions that act on creatures and placed entities: send a creature somewhere,
// spawn at a quest location, kill, make invincible, animate, use a skill, hide or show, and
// disable a spawn proxy. What changes the shared world runs only where the game is decided.
#include <cstdint>
#include <string>
#include <vector>

#include "Game/quests/actions/BoundAction.h"

namespace GAME {

class Action_TaskCreatureToLocation : public BoundAction {
public:
    using BoundAction::BoundAction;
    const char* GetName() const override { return "Action_TaskCreatureToLocation"; }
    // CanReFire reports true, yet whether a re-fire repeats is decided in Fire by the streamed
    // mCanReFire.
    bool CanReFire() const override { return true; }
    // The streamed mCanReFire flag gates re-fires; first fires always set the action pending.
    void Fire(std::uint32_t, bool reFire) override { FirePending(reFire, mCanReFire); }
    void SerializeChildProperties(IOStream& stream) override;
    void GetReferences(std::vector<TriggerReference>& out) const override {
        // Only the creature name is reported as a reference; the location is not.
        out.push_back({false, "creature", mCreature});
    }
    std::uint32_t GetLocationId() const { return mLocationId; }

protected:
    std::string Describe() const override {
        return "Task " + Highlight(ShowRecordName(mCreature)) + " To " +
               Highlight(ShowRecordName(mLocation)) + " and " +
               Highlight(mFight ? " Fight" : " Don't Fight");
    }
    void BindCreature(const std::string& name, std::uint32_t id) override;
    void BindEntity(const std::string& name, std::uint32_t id) override;
    void BindProxyObjects(const QuestNetMsg_ProxySpawn& message) override;
    void Apply() override;

private:
    std::string mCreature;
    std::string mLocation;
    bool mFight = false;
    bool mCanReFire = true;
    // Stays 0 until the location's entity binds. While the destination cannot be found, Apply
    // keeps the action pending.
    std::uint32_t mLocationId = 0;
};

class Action_SpawnEntityAtLocation : public BoundAction {
public:
    using BoundAction::BoundAction;
    const char* GetName() const override { return "Action_SpawnEntityAtLocation"; }
    // Passing true lets every re-fire repeat.
    void Fire(std::uint32_t, bool reFire) override { FirePending(reFire, true); }
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override {
        return "Spawn " + Highlight(ShowRecordName(mEntity)) + " At " +
               Highlight(ShowRecordName(mLocation));
    }
    // Creature updates are ignored; the location binds only through BindEntity.
    void BindCreature(const std::string&, std::uint32_t) override {}
    void BindEntity(const std::string& name, std::uint32_t id) override;
    void Apply() override;

private:
    std::string mEntity;
    std::string mLocation;
    // 0 until the location binds, and Apply returns while it is 0.
    std::uint32_t mLocationId = 0;
};

class Action_KillCreature : public CreatureAction {
public:
    using CreatureAction::CreatureAction;
    const char* GetName() const override { return "Action_KillCreature"; }
    // CanDelay is false here, unlike BoundAction's true.
    bool CanDelay() const override { return false; }
    void Fire(std::uint32_t, bool reFire) override { FirePending(reFire, mCanReFire); }
    void SerializeChildProperties(IOStream& stream) override;
    void GetReferences(std::vector<TriggerReference>& out) const override {
        out.push_back({false, "creatureRecord", mCreature});
    }
    // The empty override skips the base's "isPendingFire", so this action's pending flag is
    // neither saved nor restored.
    void StreamChildProperties(IOStream&) override {}

protected:
    std::string Describe() const override {
        return "Kill Creature " + Highlight(ShowRecordName(mCreature));
    }
    void Apply() override;
    // Binds the creatures of its name too, which it hears of as they spawn.
    void OnSpawn(const GameEvent_CreatureSpawn& event) override;

private:
    std::string mCreature;
    // Re-fires repeat by default; the streamed "canReFire" can turn that off.
    bool mCanReFire = true;
};

class Action_SetCharacterInvincible : public CreatureAction {
public:
    using CreatureAction::CreatureAction;
    const char* GetName() const override { return "Action_SetCharacterInvincible"; }
    bool CanReFire() const override { return true; }
    bool CanDelay() const override { return false; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override {
        return "Make " + Highlight(ShowRecordName(mNpc)) + " invincible";
    }
    void Apply() override;

private:
    std::string mNpc;
    // Defaults to true; a streamed false makes Apply queue commands with invincibility off.
    bool mInvincible = true;
    bool mCanReFire = true;
};

class Action_NpcPlayAnimation : public BoundAction {
public:
    using BoundAction::BoundAction;
    const char* GetName() const override { return "Action_NpcPlayAnimation"; }
    void Fire(std::uint32_t, bool reFire) override { FirePending(reFire, true); }
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override;
    void Apply() override;

private:
    std::string mNpc;
    // Stored as an int and cast to AnimationSet_Type in both Describe and Apply.
    std::int32_t mAnimation = 0;
    bool mAllowInterruptions = false;
    bool mLooping = false;
};

class Action_FireSkill : public BoundAction {
public:
    using BoundAction::BoundAction;
    const char* GetName() const override { return "Action_FireSkill"; }
    void Fire(std::uint32_t target, bool reFire) override;
    void SerializeChildProperties(IOStream& stream) override;
    // Like the kill action, the pending flag is not streamed, so a loaded skill action starts not
    // pending.
    void StreamChildProperties(IOStream&) override {}
    const std::vector<std::uint32_t>& GetTargets() const { return mTargets; }
    bool GetAllowInterruptions() const { return mAllowInterruptions; }

protected:
    std::string Describe() const override;
    void BindCreature(const std::string& name, std::uint32_t id) override;
    void BindEntity(const std::string& name, std::uint32_t id) override;
    void BindProxyObjects(const QuestNetMsg_ProxySpawn& message) override;
    void Apply() override;

private:
    std::string mSkill;
    std::string mSource;
    std::string mTarget;
    bool mAllowInterruptions = false;
    std::vector<std::uint32_t> mTargets;  // mBound holds the sources
};

// Hides (false) or shows (true) a character named in the quest.
class NpcVisibilityAction : public BoundAction {
public:
    using BoundAction::BoundAction;
    bool CanReFire() const override { return true; }
    bool CanDelay() const override { return false; }
    void Fire(std::uint32_t, bool reFire) override { FirePending(reFire, mCanReFire); }
    void SerializeChildProperties(IOStream& stream) override;

protected:
    void BindCreature(const std::string& name, std::uint32_t id) override;
    // Generic entity updates are ignored; the npc binds only through the creature registry.
    void BindEntity(const std::string&, std::uint32_t) override {}
    void Apply() override;
    // The value Apply passes to SetVisibility; Hide returns false and Show returns true.
    virtual bool Visible() const = 0;

    // Protected so the subclasses' Describe can read the name.
    std::string mNpc;
    bool mCanReFire = true;
};

class Action_HideNpc : public NpcVisibilityAction {
public:
    using NpcVisibilityAction::NpcVisibilityAction;
    const char* GetName() const override { return "Action_HideNpc"; }

protected:
    std::string Describe() const override { return "Hide " + Highlight(ShowRecordName(mNpc)); }
    bool Visible() const override { return false; }
};

class Action_ShowNpc : public NpcVisibilityAction {
public:
    using NpcVisibilityAction::NpcVisibilityAction;
    const char* GetName() const override { return "Action_ShowNpc"; }

protected:
    std::string Describe() const override { return "Show " + Highlight(ShowRecordName(mNpc)); }
    bool Visible() const override { return true; }
};

class Action_DisableProxy : public BoundAction {
public:
    using BoundAction::BoundAction;
    const char* GetName() const override { return "Action_DisableProxy"; }
    bool CanReFire() const override { return true; }
    bool CanDelay() const override { return false; }
    // Passing true lets every re-fire repeat.
    void Fire(std::uint32_t, bool reFire) override { FirePending(reFire, true); }
    void SerializeChildProperties(IOStream& stream) override;

protected:
    std::string Describe() const override {
        return "Disable proxy " + Highlight(ShowRecordName(mProxy));
    }
    void BindCreature(const std::string&, std::uint32_t) override {}
    void BindEntity(const std::string& name, std::uint32_t id) override;
    void BindProxyObjects(const QuestNetMsg_ProxySpawn& message) override;
    void Apply() override;

private:
    std::string mProxy;
};

}  // namespace GAME

/*
 * Keeps the server's list of players and their network records, broadcasts them on a timer, takes
 * in client heartbeats and party changes, and splits each bonus among nearby players through
 * designer formulas loaded from the bonus sharing record. mPlayers and mRecords are parallel:
 * entry i of each is the same player, and each add, removal and clear touches both. Outgoing
 * messages go through ToClients, which also applies them to the server's own inbound side.
 * HandleBonus sets the three designer variables before evaluating each formula, which reads them
 * back through GetDesignerVariableAt.
 */
#include "Game/core/players/PlayerManagerServer.h"

#include <algorithm>
#include <limits>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/characters/Player.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/core/players/Bonus.h"
#include "Game/core/players/PartyManager.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerReport.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"
#include "Game/rules/formulas/DesignerVariableNames.h"
#include "Game/skills/manager/SkillManager.h"

namespace GAME {

namespace {

constexpr const char* kBonusSharingRecord = "Records/Game/BonusSharing.dbr";

// Not-a-number and values at or below 0 give 0, values from 2^32 up give the largest uint32, and
// the rest lose their fraction: 12.9 gives 12.
std::uint32_t Truncate(float value) {
    // Results outside the range of the amounts are capped rather than wrapped around.
    if (!(value > 0.0f))
        return 0u;
    if (value >= 4294967296.0f)
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

// Falls back to ErrorName when there is no client player manager to ask.
std::wstring PlayerName(std::uint32_t id) {
    PlayerManagerClient* client = gGameEngine ? gGameEngine->GetPlayerManagerClient() : nullptr;
    return client ? client->GetPlayerName(id) : std::wstring(L"ErrorName");
}

}  // namespace

// A services module, when set, supplies the interface; otherwise the engine's is used, and without
// an engine the result is null and nothing is sent.
GameEngineNetworkInterface* PlayerManagerServer::CurrentInterface() const {
    if (mModule)
        return mModule->GetNetworkInterface();
    return gGameEngine ? gGameEngine->GetNetworkInterface() : nullptr;
}

PlayerManagerServer::PlayerManagerServer() {
    LoadEquations();
}

PlayerManagerServer::~PlayerManagerServer() = default;

// Each of the four formulas is optional: an empty entry is skipped quietly, and one that fails to
// parse is logged. Both cases leave the slot null for Evaluate's fallback. The server itself is
// passed as the variable source, so the formulas can use the three names below.
void PlayerManagerServer::LoadEquations() {
    const LoadTable table = Singleton<ObjectManager>::Get().GetLoadTable(kBonusSharingRecord);
    const struct {
        const char* key;
        std::unique_ptr<DesignerEquation<float>>* slot;
        const char* failure;
    } kFormulas[] = {
        {"ActiveExperience", &mActiveExperience,
         "-=- Equation Load Failure: activeExperienceEquation"},
        {"PassiveExperience", &mPassiveExperience,
         "-=- Equation Load Failure: passiveExperienceEquation"},
        {"ActiveGold", &mActiveGold, "-=- Equation Load Failure: activeGoldEquation"},
        {"PassiveGold", &mPassiveGold, "-=- Equation Load Failure: passiveGoldEquation"},
    };
    for (const auto& formula : kFormulas) {
        const std::string text = table.GetString(formula.key, std::string());
        if (text.empty())
            continue;
        auto equation = std::make_unique<DesignerEquation_Algebra>();
        const std::string source = table.GetRecordName() + " " + formula.key;
        if (!equation->ParseEquation(text.c_str(), this, source.c_str())) {
            gEngine->Log(1, "%s", formula.failure);
            continue;
        }
        *formula.slot = std::move(equation);
    }
}

void PlayerManagerServer::Clear() {
    mPlayers.clear();
    mRecords.clear();
}

// The timer counts milliseconds and broadcasts only once it is past the interval, then restarts at
// 0 and drops the excess. After each full list the counter is reset and then incremented to 1, so
// three heartbeats go out before the next full list, which comes when the counter reaches 4.
void PlayerManagerServer::Update(int elapsedMs) {
    mHeartbeatTimer += elapsedMs;
    if (mHeartbeatTimer <= kServerBroadcastIntervalMs)
        return;
    if (mBroadcastCounter > 3) {
        HandlePlayerUpdateOutbound();
        mBroadcastCounter = 0;
    } else {
        HandlePlayerHeartbeatOutbound();
    }
    ++mBroadcastCounter;
    mHeartbeatTimer = 0;
}

// Runs send on the outgoing interface. On a server whose inbound interface is separate, it runs
// send again on that interface with source host -1, then restores the earlier source host.
template <class Send>
void PlayerManagerServer::ToClients(Send send) const {
    GameEngineNetworkInterface* net = CurrentInterface();
    if (!net)
        return;
    send(*net);
    // A server is a client of its own game too, and what it sends reaches only the others.
    GameEngineInboundInterface* local =
        gGameEngine ? gGameEngine->GetInboundNetworkInterface() : nullptr;
    if (!local || net == local || !gEngine->IsServer())
        return;
    // The server's own word, also while it runs a request that a client sent.
    const int source = local->GetSourceHost();
    local->SetSourceHost(-1);
    send(*local);
    local->SetSourceHost(source);
}

void PlayerManagerServer::HandlePlayerUpdateOutbound() {
    // The records may change while the local copy runs; send what they are now.
    const std::vector<PlayerNetBasicInfo> records = mRecords;
    ToClients([&](GameEngineNetworkInterface& net) { net.StoC_AllPlayersUpdate(records); });
}

void PlayerManagerServer::HandlePlayerHeartbeatOutbound() {
    // One heartbeat is built from each record, in the same order.
    const std::vector<PlayerNetHeartbeatInfo> heartbeats(mRecords.begin(), mRecords.end());
    ToClients([&](GameEngineNetworkInterface& net) { net.StoC_AllPlayersHeartbeat(heartbeats); });
}

// An unlisted id gives a default WorldVec3.
WorldVec3 PlayerManagerServer::GetPlayerLocation(std::uint32_t id) const {
    for (const auto& record : mRecords)
        if (record.playerId == id)
            return record.position;
    return WorldVec3();
}

namespace {
// Each name's index is its slot: 0 for gold, 1 for experience and 2 for the party member count.
constexpr DesignerVariableNames<3> kServerFormulaNames{
    {"amountOfGold", "amountOfExperience", "evaluatingPartyMemberCount"}};
}  // namespace

bool PlayerManagerServer::GetDesignerVariable(const char* name, float& value) {
    return GetDesignerVariableAt(kServerFormulaNames.Find(name), value);
}

// Unknown names map to kNoSlot instead of the table's not-found index.
int PlayerManagerServer::ResolveDesignerVariable(const char* name) {
    const int index = kServerFormulaNames.Find(name);
    return index == kServerFormulaNames.kNotFound ? kNoSlot : index;
}

// In the order of the names.
bool PlayerManagerServer::GetDesignerVariableAt(int slot, float& value) {
    // Returns the values HandleBonus stored just before evaluating, so between bonuses they hold
    // what the last bonus left.
    switch (slot) {
        case 0:
            value = mAmountOfGold;
            return true;
        case 1:
            value = mAmountOfExperience;
            return true;
        case 2:
            value = mEvaluatingPartyMemberCount;
            return true;
        default:
            return false;
    }
}

// The player's share of all damage dealt to source: 30 of 120 gives 0.25. Without any damage by
// him the result is 0, and nothing is divided.
float PlayerManagerServer::GetExperienceMultiplier(std::uint32_t player,
                                                   std::uint32_t source) const {
    if (!gGameEngine)
        return 0.0f;
    const float damage = gGameEngine->GetDamageByAttacker(player, source);
    if (damage > 0.0f)
        return damage / gGameEngine->GetTotalDamageDone(source);
    return 0.0f;
}

// A known id is ignored, so a repeated join changes nothing. The full list goes out at once rather
// than waiting for the timer. The join loop runs over a copy of mPlayers, so a change to the list
// during a call does not disturb it.
void PlayerManagerServer::HandleNewPlayer(const PlayerNetBasicInfo& info) {
    for (std::uint32_t id : mPlayers)
        if (id == info.playerId)
            return;
    mPlayers.push_back(info.playerId);
    mRecords.push_back(info);
    if (mModule)
        mModule->NotePlayerJoined();
    HandlePlayerUpdateOutbound();
    if (!gGameEngine)
        return;
    gGameEngine->SendFixedItemTeleports(info.playerId);
    for (std::uint32_t id : std::vector<std::uint32_t>(mPlayers))
        if (id != info.playerId)
            gGameEngine->DisplayMessageRemote(id, info.playerId, true, "tagMessageGameJoin");
}

// The leave message goes to everyone else first; then the first matching id and the record at the
// same index are erased.
void PlayerManagerServer::HandleRemovePlayer(std::uint32_t id) {
    if (gGameEngine) {
        const std::wstring text =
            LocalizationManager::Instance().Format("tagMessageLeave", PlayerName(id));
        for (std::uint32_t other : std::vector<std::uint32_t>(mPlayers))
            if (other != id)
                gGameEngine->DisplayWMessageRemote(other, true, text);
    }
    for (std::size_t i = 0; i < mPlayers.size(); ++i) {
        if (mPlayers[i] != id)
            continue;
        mPlayers.erase(mPlayers.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < mRecords.size())
            mRecords.erase(mRecords.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
}

// Every player of that host is removed and his damage forgotten, but the message, the skill
// cleanup and the party hand-over are done only for the last one listed.
void PlayerManagerServer::RemovePlayerFromGame(int host) {
    std::uint32_t leaving = 0;
    for (std::uint32_t id : mPlayers)
        if (HostOfPlayer(id) == host)
            leaving = id;
    // A host with no listed player (gone before it joined, or already taken off when dropped)
    // leaves nobody to announce; the message would name "ErrorName".
    if (leaving == 0)
        return;
    // Its walls would stand for good: no machine would time them or take them down after it.
    if (auto* character = Singleton<ObjectManager>::Get().GetObject<Character>(leaving))
        character->GetSkillManager().CharacterLeaves();

    if (gGameEngine) {
        const std::wstring text =
            LocalizationManager::Instance().Format("tagMessageGameLeave", PlayerName(leaving));
        for (std::uint32_t other : std::vector<std::uint32_t>(mPlayers))
            if (other != leaving)
                gGameEngine->DisplayWMessageRemote(other, true, text);
    }

    // The index advances only past entries that are kept, since each erase shifts the next entry
    // into place.
    for (std::size_t i = 0; i < mPlayers.size();) {
        if (HostOfPlayer(mPlayers[i]) != host) {
            ++i;
            continue;
        }
        if (gGameEngine)
            gGameEngine->ForgetDamageBy(mPlayers[i]);
        mPlayers.erase(mPlayers.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < mRecords.size())
            mRecords.erase(mRecords.begin() + static_cast<std::ptrdiff_t>(i));
    }

    if (gGameEngine && gGameEngine->GetPartyManager())
        gGameEngine->GetPartyManager()->CleanUpForPlayerLeave(leaving);
}

// Every record with the heartbeat's id is overwritten; unlisted ids are ignored.
void PlayerManagerServer::HandlePlayerHeartbeatInbound(const PlayerNetHeartbeatInfo& heartbeat) {
    for (auto& record : mRecords)
        if (record.playerId == heartbeat.playerId)
            record = heartbeat;
}

const PlayerNetBasicInfo* PlayerManagerServer::FindRecord(std::uint32_t id) const {
    for (const auto& record : mRecords)
        if (record.playerId == id)
            return &record;
    return nullptr;
}

// Returns what CheckPlayerReport decides, and false for an unlisted player. The party is carried
// over from the old record, so a heartbeat cannot move a player between parties.
bool PlayerManagerServer::HandleClientHeartbeat(const PlayerNetHeartbeatInfo& heartbeat) {
    for (auto& record : mRecords) {
        if (record.playerId != heartbeat.playerId)
            continue;
        const PlayerVitals before = VitalsOf(record);
        const int party = record.partyId;
        // Assigned in place, so the record's strings keep their storage.
        record = heartbeat;
        record.partyId = party;
        const bool capped = CheckPlayerReport(record, before);
        // Bonuses are shared by the listed place: it is where the server's copy of the player
        // stands, or a client could have its player share what is handed out anywhere.
        if (const auto* player =
                Singleton<ObjectManager>::Get().GetObject<Player>(heartbeat.playerId))
            record.position = player->GetPosition();
        return capped;
    }
    return false;
}

// party is left untouched when the id is unlisted, and the return says which case occurred; with
// duplicates the last record wins.
bool PlayerManagerServer::GetPlayerParty(std::uint32_t id, std::uint32_t& party) const {
    bool listed = false;
    for (const auto& record : mRecords)
        if (record.playerId == id) {
            party = static_cast<std::uint32_t>(record.partyId);
            listed = true;
        }
    return listed;
}

// Sets every record with that id; an unlisted id changes nothing.
void PlayerManagerServer::AddPlayerToParty(std::uint32_t id, int party) {
    for (auto& record : mRecords)
        if (record.playerId == id)
            record.partyId = party;
}

void PlayerManagerServer::HandleBonusToClient(const Bonus& bonus, std::uint32_t player) {
    ToClients([&](GameEngineNetworkInterface& net) { net.HandleBonusToClient(bonus, player); });
}

// slot indexes both kNames and mReportedMissing: 0 is active experience, 1 passive experience, 2
// active gold and 3 passive gold. A missing formula is logged once per slot for the life of this
// object.
std::uint32_t PlayerManagerServer::Evaluate(const std::unique_ptr<DesignerEquation<float>>& formula,
                                            int slot, std::uint32_t fallback) {
    if (formula)
        return Truncate((*formula)());
    // Without its formula the earner keeps the whole amount and the others get none of it.
    static const char* const kNames[] = {"ActiveExperience", "PassiveExperience", "ActiveGold",
                                         "PassiveGold"};
    if (!mReportedMissing[slot]) {
        mReportedMissing[slot] = true;
        gEngine->Log(1, "PlayerManagerServer: no usable %s formula in %s, sharing %u instead",
                     kNames[slot], kBonusSharingRecord, fallback);
    }
    return fallback;
}

// Nothing is shared without an outgoing interface and an engine.
void PlayerManagerServer::HandleBonus(const Bonus& bonus, const WorldVec3& where,
                                      std::uint32_t receiver) {
    if (!CurrentInterface() || !gGameEngine)
        return;

    // With one listed player, only the local player's bonuses count. Experience is scaled by his
    // share of the damage: 200 experience with a 0.25 share gives 50, and gold stays whole.
    if (mPlayers.size() == 1) {
        if (receiver != gGameEngine->GetPlayerId())
            return;
        const float multiplier = GetExperienceMultiplier(receiver, bonus.sourceId);
        Bonus copy(bonus);
        copy.experience = Truncate(static_cast<float>(bonus.experience) * multiplier);
        copy.id = receiver;
        HandleBonusToClient(copy, receiver);
        return;
    }

    PartyManager* parties = gGameEngine->GetPartyManager();
    std::uint32_t receiverParty = 0;
    GetPlayerParty(receiver, receiverParty);
    // Both lists are walked together, bounded by the shorter, so player and record are always the
    // same entry.
    for (std::size_t i = 0; i < mPlayers.size() && i < mRecords.size(); ++i) {
        const std::uint32_t player = mPlayers[i];
        const PlayerNetBasicInfo& record = mRecords[i];
        // The player must be strictly inside kBonusRadius; a NaN distance fails the test and is
        // skipped.
        if (!(record.position.DistanceTo(where) < kBonusRadius))
            continue;

        // These are set before every Evaluate call, because the formulas read them through
        // GetDesignerVariableAt.
        mAmountOfGold = static_cast<float>(bonus.gold);
        mAmountOfExperience = static_cast<float>(bonus.experience);
        // The count reads the client list, whose places lag behind these records: it may miss P,
        // who is near by the test above, and a share divided by 0 would be the whole range.
        mEvaluatingPartyMemberCount =
            parties ? static_cast<float>(std::max(
                          1, parties->GetNumPlayersInPartyNear(
                                 static_cast<std::uint32_t>(record.partyId), where, kBonusRadius)))
                    : 1.0f;

        Bonus share(bonus);
        // The earner gets the active formulas, which fall back to the whole amounts; others get
        // the passive ones, which fall back to 0.
        if (player == receiver) {
            share.experience = Evaluate(mActiveExperience, 0, bonus.experience);
            share.gold = Evaluate(mActiveGold, 2, bonus.gold);
        } else {
            share.experience = Evaluate(mPassiveExperience, 1, 0);
            // Gold is the earner's party's to share: a bystander outside it would be paid the
            // pile again, as if he had picked it up too.
            const bool partner =
                receiverParty != 0 && static_cast<std::uint32_t>(record.partyId) == receiverParty;
            share.gold = partner ? Evaluate(mPassiveGold, 3, 0) : 0u;
        }

        // Each share's experience is then scaled by the summed damage percents of the player's
        // party against the source; with no party manager it becomes 0.
        const float multiplier =
            parties ? parties->GetPartyExperienceMultiplier(player, bonus.sourceId) : 0.0f;
        share.experience = Truncate(static_cast<float>(share.experience) * multiplier);
        share.id = player;
        HandleBonusToClient(share, player);
    }
}

}  // namespace GAME

#pragma once
// Runs the host's command line in the test process on a fresh machine and keeps what it said.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/Team.h"
#include "Host/CommandLine.h"
#include "Host/HostApp.h"
#include "support/CharacterSetUp.h"
#include "support/FloorPoint.h"
#include "support/TestMachine.h"

namespace GAME::test {

// All that was written to the file so far (read from its start).
inline std::string WrittenTo(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

struct HostOutcome {
    int code = 0;
    std::string out;
    std::string err;
};

// On the current machine.
inline HostOutcome RunHostHere(std::vector<std::string> words) {
    words.insert(words.begin(), "gamehost");
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    HostOutcome outcome;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    outcome.code = RunCommandLine(static_cast<int>(argv.size()), argv.data());
    outcome.err = testing::internal::GetCapturedStderr();
    outcome.out = testing::internal::GetCapturedStdout();
    return outcome;
}

inline HostOutcome RunHost(std::vector<std::string> words) {
    TestMachine tm;
    return RunHostHere(std::move(words));
}

inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// In the sample level: a character standing on the meadow's floor at (x, z).
inline void PlaceInMeadow(Character& character, float x, float z) {
    Region* meadow = World::Get().GetRegion("Meadow");
    World::Get().AddEntity(
        &character, WorldCoords(meadow, Coords::FromOrigin(FloorPoint(meadow, x, z, 0.0f).local)),
        true);
}

// The default class's player at (20, 5) in the meadow: the main player, controlled here.
inline Player* MainPlayerInMeadow() {
    auto* player =
        Singleton<ObjectManager>::Get().CreateObjectFromFile<Player>(PlayOptions::kDefaultClass);
    PlaceInMeadow(*player, 20.0f, 5.0f);
    gGameEngine->GetPlayerManagerClient()->SetMainPlayer(player->GetObjectId());
    player->SetIsControllingCharacter(true);
    player->InitialUpdate();
    return player;
}

// A sample hero of the team at (x, z) in the meadow, its life at `life` of `life`.
inline Character* SampleHeroInMeadow(std::uint32_t major, float x, float z, float life) {
    auto* hero = Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>(
        "Records/Characters/SampleHero.dbr");
    hero->SetTeam(TeamManager::BuildTeam(major, 0));
    PlaceInMeadow(*hero, x, z);
    hero->InitialUpdate();
    SetLife(*hero, life, life);
    return hero;
}

}  // namespace GAME::test

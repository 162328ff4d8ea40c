#pragma once
// The AI tests' data: a private folder holding the sample level (its navigation cache is written
// there, not in the source tree) and character records "Records/AI/Foe.dbr", "Calm.dbr" (causes
// no anger) and "Provoking.dbr" (anger multiplier 2); and characters placed in the world.
#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/players/Team.h"
#include "support/TempFolder.h"
#include "support/TestMachine.h"

namespace GAME::test {

class AiDataRoot : public TempFolder {
public:
    AiDataRoot() : TempFolder("ai_test") {
        CopySample({"Levels/Sample"});
        Write("Records/AI/Foe.dbr", R"({"Class": "Character"})");
        Write("Records/AI/Calm.dbr", R"({"Class": "Character", "causesAnger": false})");
        Write("Records/AI/Provoking.dbr", R"({"Class": "Character", "angerMultiplier": 2.0})");
    }
};

// A character of the record on the major team, standing in the world at the point.
inline Character* PlaceCharacter(const char* record, unsigned major, Region* region,
                                 const Vec3& at) {
    auto* character = Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>(record);
    character->InitialUpdate();
    character->SetTeam(TeamManager::BuildTeam(major, 0));
    World::Get().AddEntity(character, WorldCoords(region, Coords::FromOrigin(at)), true);
    return character;
}

}  // namespace GAME::test

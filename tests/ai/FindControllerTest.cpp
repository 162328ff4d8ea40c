// FindController answers as the class test does, whichever kinds are asked of which controller
// classes in turn: the class kept for one kind never answers for another kind or class.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/ControllerAI.h"
#include "Game/ai/controllers/ControllerCombat.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "characters/CharacterActionTestSupport.h"
#include "support/GameRootTest.h"

namespace GAME::test {
namespace {

template <class T>
T* Expected(Object* controller) {
    return controller && controller->IsA<T>() ? static_cast<T*>(controller) : nullptr;
}

template <class T>
void ExpectAnswer(const Character& character, Object* controller, const std::string& step) {
    EXPECT_EQ(FindController<T>(character), Expected<T>(controller))
        << step << " as " << T::classInfo.GetClassName();
}

class FindControllerKinds : public GameRootTest {
protected:
    template <class T>
    T* Drive(Character& character) {
        auto* controller = Singleton<ObjectManager>::Get().CreateObject<T>();
        controller->AttachParent(character.GetObjectId());
        character.SetControllerId(controller->GetObjectId());
        return controller;
    }
};

TEST_F(FindControllerKinds, EachKindAnswersAsTheClassTestWhateverWasAskedBefore) {
    Character* monster = MakeLivingCharacter(0x100, 10, 10);
    Character* fighter = MakeLivingCharacter(0x101, 20, 10);
    Character* thinker = MakeLivingCharacter(0x102, 30, 10);
    Character* alone = MakeLivingCharacter(0x103, 40, 10);
    Object* byCharacter[] = {Drive<ControllerMonster>(*monster), Drive<ControllerCombat>(*fighter),
                             Drive<ControllerAI>(*thinker), nullptr};
    const Character* characters[] = {monster, fighter, thinker, alone};
    // Every kind meets every class after every other: a kept class that answered for the wrong
    // kind or class shows in one of the turns.
    const std::size_t order[] = {0, 1, 0, 2, 3, 1, 2, 0, 3, 2, 1, 0};
    for (const std::size_t i : order) {
        const std::string step = "character " + std::to_string(i);
        ExpectAnswer<ControllerMonster>(*characters[i], byCharacter[i], step);
        ExpectAnswer<ControllerAI>(*characters[i], byCharacter[i], step);
        ExpectAnswer<ControllerCombat>(*characters[i], byCharacter[i], step);
        ExpectAnswer<ControllerBaseCharacter>(*characters[i], byCharacter[i], step);
    }
    // A controller replaced by one of a narrower class: the next answers follow it.
    byCharacter[0] = Drive<ControllerCombat>(*monster);
    for (const std::size_t i : {std::size_t{0}, std::size_t{2}, std::size_t{0}}) {
        const std::string step = "after the change, character " + std::to_string(i);
        ExpectAnswer<ControllerMonster>(*characters[i], byCharacter[i], step);
        ExpectAnswer<ControllerAI>(*characters[i], byCharacter[i], step);
        ExpectAnswer<ControllerCombat>(*characters[i], byCharacter[i], step);
    }
}

}  // namespace
}  // namespace GAME::test

#pragma once
// A character's controller as the class asked for, by the character's controller id (a controller
// can be replaced while the character lives; the character keeps where it last found it).
#include <cstdlib>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Game/ai/controllers/ControllerAI.h"
#include "Game/characters/Character.h"

namespace GAME {

// Always inline: asked by every character's frame, where a call costs as much as the lookup.
template <class T>
[[gnu::always_inline]] inline T* FindController(const Character& character) {
    const RTTI_ClassInfo* classInfo = nullptr;
    Object* object = character.FindControllerObject(classInfo);
    if (!object)
        return nullptr;
    // The class last found to be a T: a crowd's controllers are of a few classes, and a class
    // is a T for good, so the class test runs only when another class comes.
    thread_local const RTTI_ClassInfo* tProven = nullptr;
    if (classInfo != tProven) {
        if (!classInfo->IsA(ClassInfoOf<T>()))
            return nullptr;
        tProven = classInfo;
    }
#ifndef NDEBUG
    if (!classInfo->IsA(ClassInfoOf<T>())) {
        gEngine->Log(0, "FindController: the class kept as a %s is none",
                     ClassInfoOf<T>().GetClassName());
        std::abort();
    }
#endif
    return static_cast<T*>(object);
}

}  // namespace GAME

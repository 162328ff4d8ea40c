#pragma once
// Records given as text to the current machine's database; each refusal fails at the caller.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <utility>

#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/Machine.h"

namespace GAME::test {

template <class List = std::initializer_list<std::pair<std::string_view, std::string_view>>>
void AddRecordTexts(const List& records, const char* file = __builtin_FILE(),
                    int line = __builtin_LINE()) {
    const ::testing::ScopedTrace trace(file, line, "");
    for (const auto& [name, text] : records)
        EXPECT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(name, text)) << name;
}

}  // namespace GAME::test

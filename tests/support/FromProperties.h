#pragma once
// A quest condition or action read as from a file, its properties put in the stream by `write`.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "Engine/streams/IOStream.h"

namespace GAME::test {

template <class Kind>
std::unique_ptr<Kind> FromProperties(const std::function<void(IOStream&)>& write = {}) {
    IOStream properties;
    if (write)
        write(properties);
    IOStream read(properties.GetBytes());
    auto made = std::make_unique<Kind>(0);
    made->SerializeChildProperties(read);
    return made;
}

template <class Kind>
std::unique_ptr<Kind> FromStrings(
    std::initializer_list<std::pair<const char*, std::string>> strings) {
    return FromProperties<Kind>([&](IOStream& stream) {
        for (auto [key, value] : strings)
            stream.StreamString(key, value);
    });
}

}  // namespace GAME::test

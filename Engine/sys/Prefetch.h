#pragma once
#include <cstddef>
#include <cstdint>

namespace GAME {

// Asks for every cache line of [from, from + bytes): a span seldom starts on a line, and stepping
// from its start would leave out the line its end lies in.
inline void PrefetchLines(const void* from, std::size_t bytes) {
    if (bytes == 0)
        return;
    constexpr std::uintptr_t kLine = 64;
    const auto first = reinterpret_cast<std::uintptr_t>(from) & ~(kLine - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(from) + bytes - 1;
    for (std::uintptr_t line = first; line <= last; line += kLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(line));
        // A loop of prefetches alone has no effect the optimiser must keep, and GCC drops it
        // whole; this empty statement is one it must.
        asm volatile("" : : "r"(line));
    }
}

// The lines from `first` up to the end of `last`.
template <class T>
void PrefetchLinesThrough(const void* first, const T* last) {
    const auto* from = static_cast<const char*>(first);
    PrefetchLines(from, static_cast<std::size_t>(reinterpret_cast<const char*>(last + 1) - from));
}

}  // namespace GAME

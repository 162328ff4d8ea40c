#pragma once
#include <cstddef>
#include <istream>

namespace GAME {

// Appends the rest of `in` to `out` (a container of bytes), a block at a time: a byte at a time
// through stream iterators, reading a level's files took much of an unoptimised build's load.
// False on a read error (the stream's end is none).
template <class Bytes>
bool ReadRest(std::istream& in, Bytes& out) {
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    while (in) {
        const std::size_t had = out.size();
        out.resize(had + kBlock);
        in.read(reinterpret_cast<char*>(out.data() + had), static_cast<std::streamsize>(kBlock));
        out.resize(had + static_cast<std::size_t>(in.gcount()));
    }
    return !in.bad();
}

}  // namespace GAME

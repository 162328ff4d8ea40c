/*
 * Implements a keyed, tagged property stream. The same Stream* and block calls write entries when
 * the stream is built empty, or read them when it is built from bytes. A read looks for an entry
 * of the right kind and key by walking forward from the current position within the current block,
 * jumping over nested blocks. A block that is missing on read is counted in mMissingDepth, so
 * reads inside it fail without scanning, and the matching EndBlock balances the count. A failure
 * stays set and only the first one is logged.
 */
#include "Engine/streams/IOStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "Engine/Engine.h"
#include "Engine/object/UniqueId.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/streams/ReadRest.h"

namespace GAME {

// Entry: kind (1 byte), key length (2 bytes), key, payload. Payloads: 32-bit values 4 bytes;
// texts a 32-bit count then the bytes (16-bit units for wide texts); ids four 32-bit words;
// block begin and end carry none.

namespace {
// Key lengths are stored in two bytes, so this is the largest key an entry can hold.
constexpr std::size_t kMaxKeyLength = 0xFFFF;
}

IOStream::IOStream() = default;

// Passing bytes selects reading mode; the default constructor writes.
IOStream::IOStream(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)), mReading(true) {}

std::unique_ptr<IOStream> IOStream::OpenForReading(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (!in || !ReadRest(in, bytes))
        return nullptr;
    auto stream = std::make_unique<IOStream>(std::move(bytes));
    // The name is only used to identify the stream in log messages.
    stream->SetName(path.string());
    return stream;
}

void IOStream::Fail(const char* key, const char* reason) {
    // The first failure is the one worth naming; what follows it is its consequence.
    if (!mFailed)
        gEngine->Log(1, "IOStream %s: \"%.64s\": %s.", mName.c_str(), key ? key : "", reason);
    mFailed = true;
}

std::size_t IOStream::GetRemainingBytes() const {
    // Zero when writing, and zero once the position has reached or passed the end.
    return mReading && mPosition < mBytes.size() ? mBytes.size() - mPosition : 0;
}

std::size_t IOStream::MinEntrySize(Kind kind, const char* key) {
    std::size_t payload = 4;  // a word, or the length of a text
    if (kind == Kind::Id)
        payload = 16;
    else if (kind == Kind::Begin || kind == Kind::End)
        payload = 0;
    // Header of 3 bytes plus the key, cut the same way PutHeader cuts it, plus the payload. For
    // example, an Int under key "hp" is 3 + 2 + 4 = 9 bytes.
    return 3 + std::min(key ? std::strlen(key) : 0, kMaxKeyLength) + payload;
}

bool IOStream::CheckCount(const char* countKey, std::int64_t count, std::size_t bytesEach) {
    // Writing, or a count of zero or less, needs no check.
    if (!mReading || count < 1)
        return true;
    // Bounds a count read from the data before the caller allocates for it. For example, with 100
    // bytes left and 9 bytes per element, counts up to 11 pass and 12 fails. A bytesEach of zero
    // is treated as 1 so the division is defined.
    if (static_cast<std::uint64_t>(count) <=
        GetRemainingBytes() / std::max<std::size_t>(bytesEach, 1))
        return true;
    char reason[96];
    std::snprintf(reason, sizeof reason, "count %lld is larger than the data that follows",
                  static_cast<long long>(count));
    Fail(countKey, reason);
    return false;
}

bool IOStream::SaveToFile(const std::filesystem::path& path) const {
    return WriteFileAtomically(path, mBytes.data(), mBytes.size());
}

void IOStream::PutU32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        mBytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void IOStream::PutHeader(Kind kind, const char* key) {
    std::size_t length = key ? std::strlen(key) : 0;
    if (length > kMaxKeyLength) {
        // Readers cut the key the same way, so the entry still reads back.
        gEngine->Log(1,
                     "IOStream: key \"%.40s...\" is %zu bytes long; only the first %zu are kept.",
                     key, length, kMaxKeyLength);
        length = kMaxKeyLength;
    }
    mBytes.push_back(static_cast<std::uint8_t>(kind));
    // Length stored low byte first, then high byte.
    mBytes.push_back(static_cast<std::uint8_t>(length));
    mBytes.push_back(static_cast<std::uint8_t>(length >> 8));
    mBytes.insert(mBytes.end(), key, key + length);
}

bool IOStream::GetU32(std::size_t& pos, std::uint32_t& v) const {
    // If pos is past the end, size - pos wraps to a huge value and passes the first test, so the
    // second test is what catches that case.
    if (mBytes.size() - pos < 4 || pos > mBytes.size())
        return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(mBytes[pos + i]) << (8 * i);
    pos += 4;
    return true;
}

// Moves pos past one whole entry; false when the bytes are malformed.
bool IOStream::SkipEntry(std::size_t& pos, Kind& kind, int& depthChange) const {
    if (mBytes.size() - pos < 3)
        return false;
    kind = static_cast<Kind>(mBytes[pos]);
    // The length is read only after the three header bytes are known to be there.
    const std::size_t keyLength = mBytes[pos + 1] | (mBytes[pos + 2] << 8);
    pos += 3;
    if (mBytes.size() - pos < keyLength)
        return false;
    pos += keyLength;
    depthChange = 0;
    std::uint32_t count = 0;
    switch (kind) {
        case Kind::Int:
        case Kind::UInt:
        case Kind::Bool:
        case Kind::Float:
            return GetU32(pos, count);
        case Kind::String:
        case Kind::WString: {
            if (!GetU32(pos, count))
                return false;
            // Wide texts store 16-bit units, so their count is doubled to get bytes; widening
            // first keeps the doubling from overflowing 32 bits.
            const std::size_t size = kind == Kind::String ? count : std::size_t{count} * 2;
            if (mBytes.size() - pos < size)
                return false;
            pos += size;
            return true;
        }
        case Kind::Id:
            if (mBytes.size() - pos < 16)
                return false;
            pos += 16;
            return true;
        case Kind::Begin:
            depthChange = 1;
            return true;
        case Kind::End:
            depthChange = -1;
            return true;
    }
    // A kind byte that matches no case makes the entry malformed.
    return false;
}

bool IOStream::Seek(Kind kind, const char* key) {
    // Inside a block that was not found, every lookup fails without scanning, so nothing is read
    // from the enclosing block by mistake.
    if (mFailed || mMissingDepth > 0)
        return false;
    // Cut the same way PutHeader cuts keys, so a long key still matches what was written.
    const std::size_t keyLength = key ? std::min(std::strlen(key), kMaxKeyLength) : 0;
    std::size_t pos = mPosition;
    int depth = 0;
    // The search starts at the current position, so an entry that lies before it is not found.
    while (pos < mBytes.size()) {
        const std::size_t start = pos;
        Kind found;
        int change;
        if (!SkipEntry(pos, found, change)) {
            gEngine->Log(1,
                         "IOStream %s: malformed data at offset %zu while looking for \"%.64s\".",
                         mName.c_str(), start, key ? key : "");
            mFailed = true;
            return false;
        }
        if (depth == 0 && found == Kind::End)
            break;  // end of the current block: the key is absent
        // Only entries at the current block's level can match; those inside nested blocks are
        // passed over as depth moves up and down.
        if (depth == 0 && found == kind) {
            const std::size_t length = mBytes[start + 1] | (mBytes[start + 2] << 8);
            if (length == keyLength && std::memcmp(&mBytes[start + 3], key, keyLength) == 0) {
                // Leaves the position at the payload, where the caller reads it. When the search
                // fails, the position does not move.
                mPosition = start + 3 + length;
                return true;
            }
        }
        depth += change;
        if (depth < 0)
            break;
    }
    return false;
}

bool IOStream::ReadPayload(std::size_t size, void* out) {
    // A payload cut short fails the stream without a log message.
    if (mBytes.size() - mPosition < size) {
        mFailed = true;
        return false;
    }
    std::memcpy(out, &mBytes[mPosition], size);
    mPosition += size;
    return true;
}

namespace {
template <class T>
T FromLittle(const std::uint8_t* b) {
    // b[3] is widened before the shift so the top byte does not shift into the sign bit of an int.
    std::uint32_t v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    T out;
    std::memcpy(&out, &v, 4);
    return out;
}
}  // namespace

// Defines one word-sized property method. ToWord is an expression on value, used only when
// writing; reading looks for the key and decodes the four bytes back into Type.
#define GAME_STREAM_WORD(Method, Type, KindValue, ToWord) \
    bool IOStream::Method(const char* key, Type& value) { \
        if (!mReading) {                                  \
            PutHeader(KindValue, key);                    \
            std::uint32_t word = ToWord;                  \
            PutU32(word);                                 \
            return true;                                  \
        }                                                 \
        if (!Seek(KindValue, key))                        \
            return false;                                 \
        std::uint8_t b[4];                                \
        if (!ReadPayload(4, b))                           \
            return false;                                 \
        value = FromLittle<Type>(b);                      \
        return true;                                      \
    }

GAME_STREAM_WORD(StreamInt, std::int32_t, Kind::Int, static_cast<std::uint32_t>(value))
GAME_STREAM_WORD(StreamUInt, std::uint32_t, Kind::UInt, value)
GAME_STREAM_WORD(StreamFloat, float, Kind::Float, [&] {
    std::uint32_t w;
    std::memcpy(&w, &value, 4);
    return w;
}())
#undef GAME_STREAM_WORD

bool IOStream::StreamBool(const char* key, bool& value) {
    // Computed on both paths but used only when writing.
    std::uint32_t word = value ? 1 : 0;
    if (!mReading) {
        PutHeader(Kind::Bool, key);
        PutU32(word);
        return true;
    }
    if (!Seek(Kind::Bool, key))
        return false;
    std::uint8_t b[4];
    if (!ReadPayload(4, b))
        return false;
    // Any nonzero word reads as true.
    value = FromLittle<std::uint32_t>(b) != 0;
    return true;
}

bool IOStream::StreamString(const char* key, std::string& value) {
    if (!mReading) {
        PutHeader(Kind::String, key);
        PutU32(static_cast<std::uint32_t>(value.size()));
        mBytes.insert(mBytes.end(), value.begin(), value.end());
        return true;
    }
    if (!Seek(Kind::String, key))
        return false;
    std::uint32_t count;
    // The text must fit in the bytes left; otherwise the stream fails and value is left unchanged.
    if (!GetU32(mPosition, count) || mBytes.size() - mPosition < count) {
        mFailed = true;
        return false;
    }
    value.assign(reinterpret_cast<const char*>(&mBytes[mPosition]), count);
    mPosition += count;
    return true;
}

bool IOStream::StreamWString(const char* key, std::wstring& value) {
    if (!mReading) {
        // UTF-16 units: characters beyond 16 bits become surrogate pairs rather than be cut.
        std::vector<std::uint16_t> units;
        units.reserve(value.size());
        for (wchar_t c : value) {
            const auto code = static_cast<std::uint32_t>(c);
            if (code > 0xFFFF && code <= 0x10FFFF) {
                // For example U+1F600 gives 0xF600 after subtracting 0x10000, so the high unit is
                // 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
                units.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
                units.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            } else {
                // A value above U+10FFFF cannot be encoded in UTF-16 and is written as U+FFFD.
                units.push_back(static_cast<std::uint16_t>(code > 0xFFFF ? 0xFFFD : code));
            }
        }
        PutHeader(Kind::WString, key);
        PutU32(static_cast<std::uint32_t>(units.size()));
        for (std::uint16_t unit : units) {
            mBytes.push_back(static_cast<std::uint8_t>(unit));
            mBytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        return true;
    }
    if (!Seek(Kind::WString, key))
        return false;
    std::uint32_t count;
    // Dividing the bytes left by 2, instead of doubling count, keeps the comparison from
    // overflowing.
    if (!GetU32(mPosition, count) || (mBytes.size() - mPosition) / 2 < count) {
        mFailed = true;
        return false;
    }
    std::wstring text;
    text.reserve(count);
    auto unitAt = [this](std::uint32_t i) {
        const std::size_t at = mPosition + 2 * std::size_t{i};
        return static_cast<std::uint32_t>(mBytes[at] | (mBytes[at + 1] << 8));
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t unit = unitAt(i);
        // Only a high unit followed by a low unit is joined into one character; a unit without its
        // partner is kept as its own value.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            const std::uint32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                text.push_back(
                    static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                ++i;
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    // The position moves past all the units only once decoding is done, because unitAt reads
    // relative to the position.
    mPosition += 2 * std::size_t{count};
    value = std::move(text);
    return true;
}

bool IOStream::StreamUniqueId(const char* key, UniqueId& value) {
    if (!mReading) {
        PutHeader(Kind::Id, key);
        for (int i = 0; i < 4; ++i)
            PutU32(value.GetWord(i));
        return true;
    }
    if (!Seek(Kind::Id, key))
        return false;
    // The id is built in a temporary, so a short read leaves value unchanged.
    UniqueId id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t w;
        if (!GetU32(mPosition, w)) {
            mFailed = true;
            return false;
        }
        id.SetWord(i, w);
    }
    value = id;
    return true;
}

bool IOStream::BeginBlock(const char* key) {
    if (!mReading) {
        PutHeader(Kind::Begin, key);
        ++mDepth;
        return true;
    }
    if (!Seek(Kind::Begin, key)) {
        // Counted so that reads inside the missing block fail in Seek, and the matching EndBlock
        // has something to balance.
        ++mMissingDepth;
        return false;
    }
    ++mDepth;
    return true;
}

bool IOStream::EndBlock() {
    // Covers both modes: writing tracks only mDepth, while reading can also be inside a block that
    // was not found.
    if (mDepth == 0 && mMissingDepth == 0) {
        // An end without a begin would cut off every property that follows it.
        gEngine->Log(1, "IOStream: a block is ended that was never begun; ignored.");
        return false;
    }
    if (!mReading) {
        // An end entry carries an empty key.
        PutHeader(Kind::End, "");
        --mDepth;
        return true;
    }
    if (mMissingDepth > 0) {
        // A missing block consumed no bytes, so ending it moves nothing.
        --mMissingDepth;
        return true;
    }
    // Skip whatever the reader did not ask for, up to the end of this block.
    int depth = 0;
    while (mPosition < mBytes.size()) {
        Kind kind;
        int change;
        if (!SkipEntry(mPosition, kind, change)) {
            mFailed = true;
            return false;
        }
        depth += change;
        // Depth drops below zero on this block's own End, which has just been passed, so the
        // position ends up right after it.
        if (depth < 0) {
            --mDepth;
            return true;
        }
    }
    // A block that runs to the end of the bytes was cut short.
    Fail("", "a block is not closed before the end of the data");
    return false;
}

bool IOStream::HasBlockAhead(const char* key) {
    if (!mReading)
        return false;
    const std::size_t at = mPosition;
    // Seek moves the position when it finds the block, so the position is put back afterwards. A
    // failure from malformed data stays set.
    const bool found = Seek(Kind::Begin, key);
    mPosition = at;
    return found;
}

bool IOStream::SkipNextBlock() {
    // Unlike the other methods, this one does nothing when writing.
    if (!mReading || mFailed || mMissingDepth > 0)
        return false;
    std::size_t pos = mPosition;
    int depth = 0;
    bool entered = false;
    while (pos < mBytes.size()) {
        const std::size_t start = pos;
        Kind kind;
        int change;
        if (!SkipEntry(pos, kind, change)) {
            gEngine->Log(1, "IOStream %s: malformed data at offset %zu while skipping a block.",
                         mName.c_str(), start);
            mFailed = true;
            return false;
        }
        depth += change;
        // The position stays where it was, since the current block closes before any nested block
        // is found.
        if (depth < 0)
            return false;  // the current block ends first
        // Entries before the first nested Begin at this level are skipped along with the block.
        entered = entered || depth > 0;
        // Returns once the first nested block has closed; the position ends up after its End.
        if (entered && depth == 0) {
            mPosition = pos;
            return true;
        }
    }
    if (entered)
        Fail("", "a skipped block is not closed before the end of the data");
    return false;
}

}  // namespace GAME

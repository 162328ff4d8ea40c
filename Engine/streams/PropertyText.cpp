/*
 * Turns a JSON text into a stream that can be read as if it had been saved. The text must be an
 * array of one-key objects. WriteEntries walks that array, and WriteEntry maps each value to a
 * property kind, with WriteTyped handling explicit kinds. Each property is recorded into a writing
 * IOStream, whose bytes then back the reading stream that is returned. Any failure fills `error`
 * with a place such as name[2]/key[0] and returns null.
 */
#include "Engine/streams/PropertyText.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "Engine/streams/IOStream.h"
#include "Engine/text/LocalizationManager.h"

namespace GAME {

namespace {

using Json = nlohmann::json;

// Hand-written files nest a few levels; this bounds the recursion whatever a file holds.
constexpr int kMaxDepth = 64;

// Declared ahead because WriteEntry recurses into it for arrays.
bool WriteEntries(const Json& block, IOStream& out, const std::string& where, int depth,
                  std::string& error);

// A one-key object names a kind that plain JSON cannot show: {"u32": 5} writes UInt 5 where a bare
// 5 would write Int, {"float": 2} writes a float for a whole number, and "wstring" widens the text
// through LocalizationManager. A u32 above 4294967295, or any other shape, falls through to the
// error.
bool WriteTyped(const std::string& key, const Json& value, IOStream& out, const std::string& where,
                std::string& error) {
    if (value.size() == 1) {
        const auto first = value.begin();
        const std::string& kind = first.key();
        const Json& inner = first.value();
        if (kind == "u32" && inner.is_number_unsigned() &&
            inner.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
            auto word = inner.get<std::uint32_t>();
            return out.StreamUInt(key.c_str(), word);
        }
        if (kind == "float" && inner.is_number()) {
            auto number = inner.get<float>();
            return out.StreamFloat(key.c_str(), number);
        }
        if (kind == "wstring" && inner.is_string()) {
            std::wstring wide = LocalizationManager::ToWChar(inner.get<std::string>());
            return out.StreamWString(key.c_str(), wide);
        }
    }
    error = where + ": \"" + key + "\" is not {\"u32\": n}, {\"float\": x} or {\"wstring\": s}";
    return false;
}

bool WriteEntry(const std::string& key, const Json& value, IOStream& out, const std::string& where,
                int depth, std::string& error) {
    switch (value.type()) {
        case Json::value_t::string: {
            std::string text = value.get<std::string>();
            return out.StreamString(key.c_str(), text);
        }
        case Json::value_t::boolean: {
            bool flag = value.get<bool>();
            return out.StreamBool(key.c_str(), flag);
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            // Unsigned integers past the int32 top but within uint32 go as UInt (3000000000 is
            // written as UInt). Anything larger, or anything below the int32 floor, breaks to the
            // error. The rest go as Int, so -7 and 5 are both written as Int.
            if (value.is_number_unsigned() &&
                value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) {
                if (value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
                    break;
                auto word = value.get<std::uint32_t>();
                return out.StreamUInt(key.c_str(), word);
            }
            if (value.is_number_integer() &&
                value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min())
                break;
            {
                auto number = value.get<std::int32_t>();
                return out.StreamInt(key.c_str(), number);
            }
        case Json::value_t::number_float: {
            auto number = value.get<float>();
            return out.StreamFloat(key.c_str(), number);
        }
        case Json::value_t::array:
            // An array becomes a block named by the key, and its items become the block's
            // properties, one level deeper.
            out.BeginBlock(key.c_str());
            if (!WriteEntries(value, out, where + "/" + key, depth + 1, error))
                return false;
            return out.EndBlock();
        case Json::value_t::object:
            return WriteTyped(key, value, out, where, error);
        default:
            break;
    }
    error = where + ": \"" + key + "\" has a value of no property kind";
    return false;
}

bool WriteEntries(const Json& block, IOStream& out, const std::string& where, int depth,
                  std::string& error) {
    // The depth grows by one per nested array, so a block nested more than kMaxDepth levels is
    // refused before any recursion past that bound.
    if (depth > kMaxDepth) {
        error = where + ": blocks nest deeper than " + std::to_string(kMaxDepth);
        return false;
    }
    std::size_t index = 0;
    for (const Json& entry : block) {
        const std::string place = where + "[" + std::to_string(index++) + "]";
        // Every array item must hold exactly one key, giving the property's key and value. An
        // empty object or one with two keys is refused with its index.
        if (!entry.is_object() || entry.size() != 1) {
            error = place + ": a property is an object of exactly one key";
            return false;
        }
        const auto first = entry.begin();
        if (!WriteEntry(first.key(), first.value(), out, place, depth, error))
            return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<IOStream> ReadPropertyText(std::string_view text, const std::string& name,
                                           std::string& error) {
    // With exceptions turned off, bad text yields a discarded value instead of throwing.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = name + ": not a JSON text";
        return nullptr;
    }
    if (!document.is_array()) {
        error = name + ": the text is not an array of properties";
        return nullptr;
    }
    IOStream writer;
    if (!WriteEntries(document, writer, name, 0, error))
        return nullptr;
    // The constructor takes its vector by value, so the reader gets its own copy of the recorded
    // bytes, and log lines name it by `name`.
    auto reader = std::make_unique<IOStream>(writer.GetBytes());
    reader->SetName(name);
    return reader;
}

}  // namespace GAME

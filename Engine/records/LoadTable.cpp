/*
 * Reads typed values out of one shared parsed record by field name. Each getter looks the field up
 * with Find, turns it into a double with ScalarNumber or a branch for its own kind, then saturates
 * it into the target type; a missing record, a missing field or an unusable kind gives the
 * caller's default. Warnings about wrong kinds and held limits are logged once per field, through
 * flags in the shared RecordValue set with atomic exchanges. List getters replace the caller's
 * vector, and the per-index getters read number lists in place, building the whole list only for
 * other kinds.
 */
#include "Engine/records/LoadTable.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "Engine/Engine.h"
#include "Engine/records/RecordData.h"

namespace GAME {

namespace {

// Static so that GetRecordName can return a reference to it when there is no record.
const std::string kEmpty;

// The whole text must be consumed: "12" gives 12, while "12px" fails because strtod stops at 'p',
// and a trailing space fails the same way.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0')
        return false;
    out = value;
    return true;
}

// Out-of-range doubles would make the integer casts undefined.
long long ToInteger(double value) {
    // NaN has no integer value, so it reads as 0.
    if (std::isnan(value))
        return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<long long>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<long long>::max());
    // lo is exactly -2^63, but hi rounds up to 2^63 as a double, so the >= test also catches 2^63,
    // which would overflow the cast.
    if (value <= lo)
        return std::numeric_limits<long long>::min();
    if (value >= hi)
        return std::numeric_limits<long long>::max();
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<long long>(value);
}

// Saturates, so 3e9 becomes 2147483647.
int ClampInt(long long v) {
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Out-of-range values saturate: -1 must not become 4294967295, nor 2^32 become 0.
unsigned int ClampUInt(long long v) {
    if (v < 0)
        return 0;
    if (v > static_cast<long long>(std::numeric_limits<unsigned int>::max()))
        return std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>(v);
}

// Beyond the float range the conversion would be undefined; saturate to infinity instead.
float ToFloat(double d) {
    // For example, 1e39 gives +infinity, while a value such as 1e-50 just rounds toward zero.
    constexpr double hi = std::numeric_limits<float>::max();
    if (d > hi)
        return std::numeric_limits<float>::infinity();
    if (d < -hi)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// Once per record and field: a field read each frame would otherwise say it each frame.
void ReportKind(const RecordData& data, const char* key, const char* wanted) {
    const auto it = data.fields.find(std::string_view(key));
    // exchange returns the previous flag, so only the first caller for a field goes on to log. A
    // key missing from the record has no flag and logs every time.
    if (it != data.fields.end() && std::atomic_ref<bool>(it->second.kindLogged).exchange(true))
        return;
    gEngine->Log(1, "Record %s: field \"%s\" is not %s; using the default.", data.name.c_str(), key,
                 wanted);
}

std::string FormatNumber(double value) {
    char text[64];
    // Whole numbers under 1e15 print without an exponent: 3.0 gives "3", 2.5 gives "2.5" and 1e20
    // gives "1e+20". NaN fails the floor test and goes to %g.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

const std::string& LoadTable::GetRecordName() const {
    return mData ? mData->name : kEmpty;
}

namespace {
const RecordValue* Find(const std::shared_ptr<const RecordData>& data, const char* key) {
    // A null key is treated like a missing field.
    if (!data || !key)
        return nullptr;
    auto it = data->fields.find(std::string_view(key));
    return it == data->fields.end() ? nullptr : &it->second;
}

// A scalar number from any usable kind; false when there is none.
bool ScalarNumber(const RecordData& data, const char* key, const RecordValue& v, double& out) {
    // A bool reads as 1 or 0, a string only if it parses completely, and a number list as its
    // first entry. An empty string or an empty list gives false without logging; unparsable text,
    // string lists and Other kinds fall through to the log.
    switch (v.kind) {
        case RecordValue::Kind::Number:
            out = v.number;
            return true;
        case RecordValue::Kind::Bool:
            out = v.boolean ? 1.0 : 0.0;
            return true;
        case RecordValue::Kind::String:
            if (v.text.empty())
                return false;
            if (ParseNumber(v.text, out))
                return true;
            break;
        case RecordValue::Kind::NumberList:
            if (!v.numbers.empty()) {
                out = v.numbers.front();
                return true;
            }
            return false;
        default:
            break;
    }
    ReportKind(data, key, "a number");
    return false;
}
}  // namespace

bool LoadTable::HasKey(const char* key) const {
    return Find(mData, key) != nullptr;
}

double LoadTable::GetDouble(const char* key, double defaultValue) const {
    const RecordValue* v = Find(mData, key);
    double out;
    return v && ScalarNumber(*mData, key, *v, out) ? out : defaultValue;
}

float LoadTable::GetFloat(const char* key, float defaultValue) const {
    const RecordValue* v = Find(mData, key);
    double out;
    return v && ScalarNumber(*mData, key, *v, out) ? ToFloat(out) : defaultValue;
}

int LoadTable::GetInt(const char* key, int defaultValue) const {
    const RecordValue* v = Find(mData, key);
    double out;
    // For example, 3.7 gives 3, and 1e10 gives 2147483647.
    return v && ScalarNumber(*mData, key, *v, out) ? ClampInt(ToInteger(out)) : defaultValue;
}

// Read wide, so that the log names the record's own value.
int LoadTable::GetIntAtMost(const char* key, int defaultValue, int most) const {
    const RecordValue* v = Find(mData, key);
    double out;
    // The default also passes through HoldAtMost, so a default above most is held and logged as
    // well.
    return HoldAtMost(key, v && ScalarNumber(*mData, key, *v, out) ? ToInteger(out) : defaultValue,
                      most);
}

int LoadTable::HoldAtMost(const char* key, long long value, int most) const {
    // Here ClampInt only changes values below the int range.
    if (value <= most)
        return ClampInt(value);
    if (FirstHeld(key))
        gEngine->Log(1, "Record (%s): \"%s\" is %lld; held at %d", GetRecordName().c_str(), key,
                     value, most);
    return most;
}

float LoadTable::GetFloatAtLeast(const char* key, float defaultValue, float least) const {
    const float value = GetFloat(key, defaultValue);
    // Written negated so that NaN, zero and negatives are all returned unchanged. With least 0.01,
    // a record value of 0.001 becomes 0.01.
    if (!(value > 0.0f && value < least))
        return value;
    if (FirstHeld(key))
        gEngine->Log(1, "Record (%s): \"%s\" is %g; held at %g", GetRecordName().c_str(), key,
                     static_cast<double>(value), static_cast<double>(least));
    return least;
}

// Records are shared between threads: the mark is taken atomically. A value not in the record
// (worked out elsewhere) has no mark and is logged each time.
bool LoadTable::FirstHeld(const char* key) const {
    const RecordValue* v = Find(mData, key);
    return !v || !std::atomic_ref<bool>(v->heldLogged).exchange(true);
}

unsigned int LoadTable::GetUInt(const char* key, unsigned int defaultValue) const {
    const RecordValue* v = Find(mData, key);
    double out;
    // Negative values saturate to 0, so -1 gives 0.
    return v && ScalarNumber(*mData, key, *v, out) ? ClampUInt(ToInteger(out)) : defaultValue;
}

bool LoadTable::GetBool(const char* key, bool defaultValue) const {
    const RecordValue* v = Find(mData, key);
    if (!v)
        return defaultValue;
    if (v->kind == RecordValue::Kind::Bool)
        return v->boolean;
    if (v->kind == RecordValue::Kind::String) {
        // Only these exact spellings are read as words. Other text such as "0" goes on to be
        // parsed as a number, while "yes" logs and gives the default.
        if (v->text == "true" || v->text == "True")
            return true;
        if (v->text == "false" || v->text == "False")
            return false;
    }
    double out;
    // Any non-zero number is true, so 0.5 reads as true.
    return ScalarNumber(*mData, key, *v, out) ? out != 0.0 : defaultValue;
}

std::string LoadTable::GetString(const char* key, const std::string& defaultValue) const {
    const RecordValue* v = Find(mData, key);
    if (!v)
        return defaultValue;
    switch (v->kind) {
        case RecordValue::Kind::String:
            return v->text;
        case RecordValue::Kind::Number:
            return FormatNumber(v->number);
        case RecordValue::Kind::Bool:
            // Bools become "1" and "0", matching how ScalarNumber reads them back.
            return v->boolean ? "1" : "0";
        case RecordValue::Kind::StringList:
            if (!v->texts.empty())
                return v->texts.front();
            return defaultValue;
        // Number lists and Other kinds have no single text.
        default:
            ReportKind(*mData, key, "a text");
            return defaultValue;
    }
}

namespace {
template <class T, class Convert>
void FillNumbers(const std::shared_ptr<const RecordData>& data, const char* key,
                 std::vector<T>& out, Convert convert) {
    // Cleared first, so a missing key leaves the vector empty.
    out.clear();
    const RecordValue* v = Find(data, key);
    if (!v)
        return;
    switch (v->kind) {
        case RecordValue::Kind::NumberList:
            out.reserve(v->numbers.size());
            for (double d : v->numbers)
                out.push_back(convert(d));
            return;
        case RecordValue::Kind::StringList:
            for (const std::string& s : v->texts) {
                double d = 0;
                // An unparsable entry is logged once but still pushed as 0, so the list keeps its
                // length and indices keep their positions.
                if (!ParseNumber(s, d))
                    ReportKind(*data, key, "a list of numbers");
                out.push_back(convert(d));
            }
            return;
        // A single number, bool or parsable string becomes a list of one; an empty string gives an
        // empty list.
        default: {
            double d;
            if (ScalarNumber(*data, key, *v, d))
                out.push_back(convert(d));
            return;
        }
    }
}
}  // namespace

void LoadTable::GetFloatArray(const char* key, std::vector<float>& out) const {
    FillNumbers(mData, key, out, [](double d) { return ToFloat(d); });
}

void LoadTable::GetIntArray(const char* key, std::vector<int>& out) const {
    FillNumbers(mData, key, out, [](double d) { return ClampInt(ToInteger(d)); });
}

void LoadTable::GetUIntArray(const char* key, std::vector<unsigned int>& out) const {
    FillNumbers(mData, key, out, [](double d) { return ClampUInt(ToInteger(d)); });
}

void LoadTable::GetStringArray(const char* key, std::vector<std::string>& out) const {
    out.clear();
    const RecordValue* v = Find(mData, key);
    if (!v)
        return;
    switch (v->kind) {
        case RecordValue::Kind::StringList:
            out = v->texts;
            return;
        case RecordValue::Kind::NumberList:
            for (double d : v->numbers)
                out.push_back(FormatNumber(d));
            return;
        default:
            // Any other kind becomes one entry from GetString, which for an unusable kind logs and
            // pushes an empty string.
            out.push_back(GetString(key));
            return;
    }
}

std::size_t LoadTable::GetArraySize(const char* key) const {
    const RecordValue* v = Find(mData, key);
    if (!v)
        return 0;
    // Any scalar kind counts as one entry, and Other counts as none.
    switch (v->kind) {
        case RecordValue::Kind::NumberList:
            return v->numbers.size();
        case RecordValue::Kind::StringList:
            return v->texts.size();
        case RecordValue::Kind::Other:
            return 0;
        default:
            return 1;
    }
}

// Only NumberList and Number take the in-place path; every other kind builds the whole list and
// then indexes it.
float LoadTable::GetArrayFloat(const char* key, std::size_t index, float defaultValue) const {
    // Read per frame: a list of numbers is indexed in place rather than copied out.
    if (const RecordValue* v = Find(mData, key); v && v->kind == RecordValue::Kind::NumberList)
        return index < v->numbers.size() ? ToFloat(v->numbers[index]) : defaultValue;
    else if (v && v->kind == RecordValue::Kind::Number)
        return index == 0 ? ToFloat(v->number) : defaultValue;
    std::vector<float> values;
    GetFloatArray(key, values);
    return index < values.size() ? values[index] : defaultValue;
}

int LoadTable::GetArrayInt(const char* key, std::size_t index, int defaultValue) const {
    // Number lists are indexed in place, but a single Number goes the slower way through
    // GetIntArray.
    if (const RecordValue* v = Find(mData, key); v && v->kind == RecordValue::Kind::NumberList)
        return index < v->numbers.size() ? ClampInt(ToInteger(v->numbers[index])) : defaultValue;
    std::vector<int> values;
    GetIntArray(key, values);
    return index < values.size() ? values[index] : defaultValue;
}

std::string LoadTable::GetArrayString(const char* key, std::size_t index,
                                      const std::string& defaultValue) const {
    // The whole list is always copied out to read one entry.
    std::vector<std::string> values;
    GetStringArray(key, values);
    return index < values.size() ? values[index] : defaultValue;
}

}  // namespace GAME

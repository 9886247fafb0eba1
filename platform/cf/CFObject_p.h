// The object model behind the Core Foundation stand-in. Private to platform/cf.
#pragma once

#include "platform/cf/CFBase.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lv {

// Each concrete type passes its own value to the CFObject constructor, and cf_cast relies on that
// tag alone before an unchecked static_cast. Two types sharing a value would let one be read as
// the other.
enum class CFKind : CFTypeID {
    String = 7,
    Number = 22,
    Boolean = 21,
    Data = 20,
    Array = 19,
    Dictionary = 18,
    Date = 42,
    URL = 29,
    Error = 30,
    NetService = 60,
    NetServiceBrowser = 61,
    TimeZone = 41,
};

// Equality is identity unless a subclass says otherwise. A type that compares by content must
// override equals and hash together, since a dictionary looks for candidates by hash before it
// asks CFEqual.
class CFObject {
public:
    explicit CFObject(CFKind kind)
        : m_kind(kind)
    {
    }
    virtual ~CFObject() = default;
    CFObject(const CFObject&) = delete;
    CFObject& operator=(const CFObject&) = delete;

    CFKind kind() const { return m_kind; }
    virtual bool equals(const CFObject& other) const { return this == &other; }
    virtual size_t hash() const { return reinterpret_cast<uintptr_t>(this); }
    virtual std::string describe() const = 0;

    // Starts at 1, so whoever creates the object owns the first reference. It is mutable because
    // references are handled as const pointers, and the count has to change through them.
    mutable long m_retainCount = 1;
    // Set for the booleans: from_plist returns the shared constants without retaining them, yet
    // its callers release every item they get, so the count cannot decide how long those live.
    bool m_immortal = false;

private:
    CFKind m_kind;
};

inline const CFObject* cf_object(CFTypeRef ref) { return static_cast<const CFObject*>(ref); }
// Gives null both for a null reference and for an object of another kind. Nothing ties T to kind,
// so the caller must name a matching pair.
template<typename T>
const T* cf_cast(CFTypeRef ref, CFKind kind)
{
    auto* o = cf_object(ref);
    return o && o->kind() == kind ? static_cast<const T*>(o) : nullptr;
}

// Describes any object (or "(null)").
std::string cf_describe(CFTypeRef ref);

}

struct __CFString final : lv::CFObject {
    __CFString()
        : CFObject(lv::CFKind::String)
    {
    }
    std::u16string chars;
    bool equals(const CFObject& other) const override;
    size_t hash() const override;
    std::string describe() const override;
};

struct __CFNumber final : lv::CFObject {
    __CFNumber()
        : CFObject(lv::CFKind::Number)
    {
    }
    // Selects the field that holds the value: real when true, integer otherwise. Code that reads
    // one without testing this flag gets the unused default.
    bool isFloat = false;
    int64_t integer = 0;
    double real = 0;
    int type = 0;
    // Integers beyond 2^53 lose precision here: 9007199254740993 becomes 9007199254740992.
    double as_double() const { return isFloat ? real : double(integer); }
    bool equals(const CFObject& other) const override;
    size_t hash() const override;
    std::string describe() const override;
};

struct __CFBoolean final : lv::CFObject {
    explicit __CFBoolean(bool v)
        : CFObject(lv::CFKind::Boolean)
        , value(v)
    {
        m_immortal = true;
    }
    bool value;
    std::string describe() const override { return value ? "true" : "false"; }
};

struct __CFData final : lv::CFObject {
    __CFData()
        : CFObject(lv::CFKind::Data)
    {
    }
    std::vector<UInt8> bytes;
    bool equals(const CFObject& other) const override;
    size_t hash() const override;
    std::string describe() const override;
};

struct __CFArray final : lv::CFObject {
    __CFArray()
        : CFObject(lv::CFKind::Array)
    {
    }
    ~__CFArray() override;
    bool retains = true;
    std::vector<CFTypeRef> values;
    bool equals(const CFObject& other) const override;
    // Equal arrays have equal lengths, so the length is a valid if coarse hash. Two different
    // arrays of three values collide, and equals has to tell them apart.
    size_t hash() const override { return values.size(); }
    std::string describe() const override;
};

struct __CFDictionary final : lv::CFObject {
    __CFDictionary()
        : CFObject(lv::CFKind::Dictionary)
    {
    }
    ~__CFDictionary() override;
    bool retainsKeys = true;
    bool retainsValues = true;
    // Kept in insertion order; lookups go through a hash index, then CFEqual.
    struct Entry {
        CFHashCode hash;
        CFTypeRef key;
        CFTypeRef value;
    };
    std::vector<Entry> entries;
    // Holds positions in entries, not pointers. Removing entry 1 of 4 moves entries 2 and 3 down
    // by one, so the positions must then be rebuilt. Different keys may share a hash, hence the
    // multimap.
    std::unordered_multimap<CFHashCode, size_t> index;
    void reindex();
    // The result points into the entries vector, so it must not be kept across an insertion or
    // removal.
    Entry* find(CFTypeRef key);
    const Entry* find(CFTypeRef key) const;
    bool equals(const CFObject& other) const override;
    size_t hash() const override { return entries.size(); }
    std::string describe() const override;
};

struct __CFDate final : lv::CFObject {
    __CFDate()
        : CFObject(lv::CFKind::Date)
    {
    }
    double absolute = 0;
    bool equals(const CFObject& other) const override;
    size_t hash() const override { return std::hash<double>()(absolute); }
    std::string describe() const override;
};

struct __CFURL final : lv::CFObject {
    __CFURL()
        : CFObject(lv::CFKind::URL)
    {
    }
    std::string string; // the URL text; for file URLs the plain path is kept too
    std::string path;
    bool isFile = false;
    bool isDirectory = false;
    // Mutable so that a const URL can fill it on demand. The URL owns the reference and gives it
    // up in its destructor, where it may still be null.
    mutable CFStringRef cachedString = nullptr;
    ~__CFURL() override { CFRelease(cachedString); }
    bool equals(const CFObject& other) const override;
    size_t hash() const override { return std::hash<std::string>()(string); }
    std::string describe() const override { return string; }
};

struct __CFError final : lv::CFObject {
    __CFError()
        : CFObject(lv::CFKind::Error)
    {
    }
    std::string domain;
    CFIndex code = 0;
    std::string message;
    std::string describe() const override { return domain + " " + std::to_string(code) + ": " + message; }
};

struct __CFTimeZone final : lv::CFObject {
    __CFTimeZone()
        : CFObject(lv::CFKind::TimeZone)
    {
    }
    std::string describe() const override { return "system time zone"; }
};

// Arrays and dictionaries.
#include "platform/cf/CFArray.h"
#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFObject_p.h"

#include <algorithm>
#include <utility>

using namespace lv;

// Implements arrays as a vector of untyped pointers, and dictionaries as a vector of entries in
// insertion order plus an index from key hash to entry position. The callback tables are tested
// only for null; the outcome is kept as retains flags, which choose between CFRetain, CFRelease
// and CFEqual on one side and bare pointer handling on the other. Dictionary lookups go through
// find and additions through add_entry, which keeps the index in step; a removal that shifts
// entries needs reindex.
const CFArrayCallBacks kCFTypeArrayCallBacks = { 0, nullptr, nullptr, nullptr, nullptr };
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = { 0, nullptr, nullptr, nullptr, nullptr, nullptr };
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = { 0, nullptr, nullptr, nullptr, nullptr, nullptr };
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = { 0, nullptr, nullptr, nullptr, nullptr };

// ---- Arrays ----------------------------------------------------------------------

__CFArray::~__CFArray()
{
    if (retains)
        for (auto v : values)
            CFRelease(v);
}

bool __CFArray::equals(const CFObject& other) const
{
    // The cast relies on CFEqual having compared the kinds first.
    auto& o = static_cast<const __CFArray&>(other);
    if (values.size() != o.values.size())
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        if (retains ? !CFEqual(values[i], o.values[i]) : values[i] != o.values[i])
            return false;
    return true;
}

std::string __CFArray::describe() const
{
    std::string out = "(";
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + (retains ? cf_describe(values[i]) : std::string("<pointer>"));
    return out + ")";
}

namespace {

const __CFArray* as_array(CFArrayRef a) { return cf_cast<__CFArray>(a, CFKind::Array); }
// Mutable and immutable arrays are the same struct, so only the constness of the reference type
// tells them apart and casting it away is enough.
__CFArray* as_mutable_array(CFMutableArrayRef a) { return const_cast<__CFArray*>(as_array(a)); }

__CFArray* new_array(const CFArrayCallBacks* callBacks)
{
    auto* a = new __CFArray;
    a->retains = callBacks != nullptr;
    return a;
}

// Every value entering a collection passes through here, so that each stored reference is matched
// by one CFRelease when it leaves.
CFTypeRef keep(bool retains, CFTypeRef v) { return retains ? CFRetain(v) : v; }

// Accepts a range that ends exactly at the count, and an empty one there. With 3 values, {1, 2}
// gives 3 <= 3 and passes, {3, 0} passes, {2, 2} gives 4 and fails.
bool range_valid(const __CFArray* a, CFRange r)
{
    return r.location >= 0 && r.length >= 0 && size_t(r.location + r.length) <= a->values.size();
}

}

CFTypeID CFArrayGetTypeID() { return CFTypeID(CFKind::Array); }

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues, const CFArrayCallBacks* callBacks)
{
    auto* a = new_array(callBacks);
    // A null values pointer gives an empty array, whatever numValues says.
    for (CFIndex i = 0; i < numValues && values; ++i)
        a->values.push_back(keep(a->retains, values[i]));
    return a;
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef alloc, CFArrayRef array)
{
    return CFArrayCreateMutableCopy(alloc, 0, array);
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks* callBacks)
{
    return new_array(callBacks);
}

CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex, CFArrayRef array)
{
    auto* src = as_array(array);
    if (!src)
        return nullptr;
    auto* a = new __CFArray;
    // The copy inherits the source's flag. Its values are the same objects, retained once more
    // rather than cloned.
    a->retains = src->retains;
    for (auto v : src->values)
        a->values.push_back(keep(a->retains, v));
    return a;
}

CFIndex CFArrayGetCount(CFArrayRef array) { return as_array(array) ? CFIndex(as_array(array)->values.size()) : 0; }

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex idx)
{
    auto* a = as_array(array);
    return a && idx >= 0 && size_t(idx) < a->values.size() ? a->values[size_t(idx)] : nullptr;
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value)
{
    if (auto* a = as_mutable_array(array))
        a->values.push_back(keep(a->retains, value));
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex idx, const void* value)
{
    auto* a = as_mutable_array(array);
    // An index equal to the count is allowed and inserts at the end; a null or bad index leaves
    // the array as it was.
    if (a && idx >= 0 && size_t(idx) <= a->values.size())
        a->values.insert(a->values.begin() + idx, keep(a->retains, value));
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex idx, const void* value)
{
    auto* a = as_mutable_array(array);
    if (!a || idx < 0 || size_t(idx) > a->values.size())
        return;
    // Setting one past the last value appends, so an array can be filled by index from 0 upwards.
    if (size_t(idx) == a->values.size()) {
        a->values.push_back(keep(a->retains, value));
        return;
    }
    // The new value is retained before the old one is released. If both are the same object with a
    // count of 1, the other order would destroy it while the array still points to it.
    CFTypeRef old = a->values[size_t(idx)];
    a->values[size_t(idx)] = keep(a->retains, value);
    if (a->retains)
        CFRelease(old);
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex idx)
{
    auto* a = as_mutable_array(array);
    if (!a || idx < 0 || size_t(idx) >= a->values.size())
        return;
    // Copied out first because erase overwrites the slot, and released last so that a destructor
    // run by the release finds the array already updated.
    CFTypeRef old = a->values[size_t(idx)];
    a->values.erase(a->values.begin() + idx);
    if (a->retains)
        CFRelease(old);
}

void CFArrayRemoveAllValues(CFMutableArrayRef array)
{
    auto* a = as_mutable_array(array);
    if (!a)
        return;
    // The values are moved out so that the array is already empty while the releases run
    // destructors.
    auto old = std::move(a->values);
    a->values.clear();
    if (a->retains)
        for (auto v : old)
            CFRelease(v);
}

CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFRange range, const void* value)
{
    auto* a = as_array(array);
    if (!a || !range_valid(a, range))
        return kCFNotFound;
    // The result counts from the start of the array, not of the range: with range {2, 3}, a match
    // on the first value looked at returns 2.
    for (CFIndex i = range.location; i < range.location + range.length; ++i)
        if (a->retains ? CFEqual(a->values[size_t(i)], value) : a->values[size_t(i)] == value)
            return i;
    return kCFNotFound;
}

Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, const void* value)
{
    return CFArrayGetFirstIndexOfValue(array, range, value) != kCFNotFound;
}

void CFArrayApplyFunction(CFArrayRef array, CFRange range, CFArrayApplierFunction applier, void* context)
{
    auto* a = as_array(array);
    if (!a || !applier || !range_valid(a, range))
        return;
    for (CFIndex i = range.location; i < range.location + range.length; ++i)
        applier(a->values[size_t(i)], context);
}

// ---- Dictionaries ----------------------------------------------------------------

__CFDictionary::~__CFDictionary()
{
    for (auto& e : entries) {
        if (retainsKeys)
            CFRelease(e.key);
        if (retainsValues)
            CFRelease(e.value);
    }
}

__CFDictionary::Entry* __CFDictionary::find(CFTypeRef key)
{
    // as_const selects the const overload below; without it this function would call itself for
    // ever.
    return const_cast<Entry*>(std::as_const(*this).find(key));
}

const __CFDictionary::Entry* __CFDictionary::find(CFTypeRef key) const
{
    // Must be the same choice of hash as in add_entry, or stored keys would not be found.
    CFHashCode h = retainsKeys ? CFHash(key) : CFHashCode(reinterpret_cast<uintptr_t>(key));
    auto [first, last] = index.equal_range(h);
    // Different keys can share a hash, so each candidate position is checked against the real key.
    for (auto it = first; it != last; ++it) {
        const Entry& e = entries[it->second];
        if (retainsKeys ? CFEqual(e.key, key) : e.key == key)
            return &e;
    }
    return nullptr;
}

// Rebuilds every position from the stored hashes. Erasing entry 1 of 4 moves entries 2 and 3 to 1
// and 2, which makes their old index positions wrong.
void __CFDictionary::reindex()
{
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        index.emplace(entries[i].hash, i);
}

bool __CFDictionary::equals(const CFObject& other) const
{
    auto& o = static_cast<const __CFDictionary&>(other);
    if (entries.size() != o.entries.size())
        return false;
    // Order does not matter. Keys are unique within a dictionary, so equal counts and every key
    // found on the other side mean the same set of keys.
    for (auto& e : entries) {
        auto* f = o.find(e.key);
        if (!f || (retainsValues ? !CFEqual(e.value, f->value) : e.value != f->value))
            return false;
    }
    return true;
}

std::string __CFDictionary::describe() const
{
    std::string out = "{";
    for (size_t i = 0; i < entries.size(); ++i)
        out += (i ? ", " : "") + cf_describe(entries[i].key) + " = " + cf_describe(entries[i].value);
    return out + "}";
}

namespace {

const __CFDictionary* as_dict(CFDictionaryRef d) { return cf_cast<__CFDictionary>(d, CFKind::Dictionary); }
__CFDictionary* as_mutable_dict(CFMutableDictionaryRef d) { return const_cast<__CFDictionary*>(as_dict(d)); }

// The caller must have checked that the key is absent, since nothing here stops a second entry for
// it. The hash is stored in the entry so that reindex need not compute it again.
void add_entry(__CFDictionary* d, CFTypeRef key, CFTypeRef value)
{
    CFHashCode h = d->retainsKeys ? CFHash(key) : CFHashCode(reinterpret_cast<uintptr_t>(key));
    d->entries.push_back({ h, keep(d->retainsKeys, key), keep(d->retainsValues, value) });
    d->index.emplace(h, d->entries.size() - 1);
}

void replace_entry(__CFDictionary* d, __CFDictionary::Entry* e, CFTypeRef value)
{
    // Retain before release, as in CFArraySetValueAtIndex, in case the old and new value are one
    // object. The stored key stays as it is.
    CFTypeRef old = e->value;
    e->value = keep(d->retainsValues, value);
    if (d->retainsValues)
        CFRelease(old);
}

}

CFTypeID CFDictionaryGetTypeID() { return CFTypeID(CFKind::Dictionary); }

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex, const CFDictionaryKeyCallBacks* keyCallBacks,
    const CFDictionaryValueCallBacks* valueCallBacks)
{
    auto* d = new __CFDictionary;
    d->retainsKeys = keyCallBacks != nullptr;
    d->retainsValues = valueCallBacks != nullptr;
    return d;
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef alloc, const void** keys, const void** values, CFIndex numValues,
    const CFDictionaryKeyCallBacks* keyCallBacks, const CFDictionaryValueCallBacks* valueCallBacks)
{
    auto* d = CFDictionaryCreateMutable(alloc, numValues, keyCallBacks, valueCallBacks);
    // Going through CFDictionarySetValue makes the last of repeated keys win: keys a, b, a with
    // values 1, 2, 3 give a = 3, b = 2 and a count of 2.
    for (CFIndex i = 0; i < numValues && keys && values; ++i)
        CFDictionarySetValue(d, keys[i], values[i]);
    return d;
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex, CFDictionaryRef dict)
{
    auto* src = as_dict(dict);
    if (!src)
        return nullptr;
    auto* d = new __CFDictionary;
    d->retainsKeys = src->retainsKeys;
    d->retainsValues = src->retainsValues;
    // The source's keys are already unique, so the entries are added without a lookup and keep
    // their order.
    for (auto& e : src->entries)
        add_entry(d, e.key, e.value);
    return d;
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef alloc, CFDictionaryRef dict)
{
    return CFDictionaryCreateMutableCopy(alloc, 0, dict);
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) { return as_dict(dict) ? CFIndex(as_dict(dict)->entries.size()) : 0; }

const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key)
{
    auto* d = as_dict(dict);
    auto* e = d ? d->find(key) : nullptr;
    return e ? e->value : nullptr;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value)
{
    auto* d = as_dict(dict);
    auto* e = d ? d->find(key) : nullptr;
    // When the key is absent, *value is left untouched. The return value tells a stored null from
    // a missing key, which CFDictionaryGetValue cannot.
    if (e && value)
        *value = e->value;
    return e != nullptr;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key)
{
    return CFDictionaryGetValueIfPresent(dict, key, nullptr);
}

void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value)
{
    auto* d = as_mutable_dict(dict);
    if (!d)
        return;
    if (auto* e = d->find(key))
        replace_entry(d, e, value);
    else
        add_entry(d, key, value);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value)
{
    auto* d = as_mutable_dict(dict);
    if (d && !d->find(key))
        add_entry(d, key, value);
}

void CFDictionaryReplaceValue(CFMutableDictionaryRef dict, const void* key, const void* value)
{
    auto* d = as_mutable_dict(dict);
    if (auto* e = d ? d->find(key) : nullptr)
        replace_entry(d, e, value);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key)
{
    auto* d = as_mutable_dict(dict);
    auto* e = d ? d->find(key) : nullptr;
    if (!e)
        return;
    // e points into the vector and no longer names this entry after the erase, so the key and
    // value are copied out first.
    auto removed = *e;
    d->entries.erase(d->entries.begin() + (e - d->entries.data()));
    d->reindex();
    // Released only once entries and index agree again, because a release may run a destructor.
    if (d->retainsKeys)
        CFRelease(removed.key);
    if (d->retainsValues)
        CFRelease(removed.value);
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict)
{
    auto* d = as_mutable_dict(dict);
    if (!d)
        return;
    // As with arrays, the dictionary is emptied before any release runs.
    auto old = std::move(d->entries);
    d->entries.clear();
    d->index.clear();
    for (auto& e : old) {
        if (d->retainsKeys)
            CFRelease(e.key);
        if (d->retainsValues)
            CFRelease(e.value);
    }
}

void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values)
{
    auto* d = as_dict(dict);
    if (!d)
        return;
    // Each non-null buffer needs room for CFDictionaryGetCount pointers. The same index in both
    // belongs to one entry, and nothing is retained for the caller.
    for (size_t i = 0; i < d->entries.size(); ++i) {
        if (keys)
            keys[i] = d->entries[i].key;
        if (values)
            values[i] = d->entries[i].value;
    }
}

void CFDictionaryApplyFunction(CFDictionaryRef dict, CFDictionaryApplierFunction applier, void* context)
{
    auto* d = as_dict(dict);
    if (!d || !applier)
        return;
    // Walks a copy of the list, so an applier that adds or replaces entries does not move it under
    // the loop; entries added meanwhile are not visited.
    auto snapshot = d->entries;
    for (auto& e : snapshot)
        applier(e.key, e.value, context);
}

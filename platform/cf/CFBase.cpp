/*
 * Reference counting, equality, hashing and description for every object kind. Each call turns the
 * untyped reference into a CFObject through cf_object, answers a null result itself and otherwise
 * asks the object.
 */
#include "platform/cf/CFObject_p.h"
#include "platform/cf/CFString.h"

#include <cstdio>

CFTypeRef CFRetain(CFTypeRef cf)
{
    // Immortal objects are skipped here and in CFRelease alike, so their count stays put and no
    // release deletes them.
    if (auto* o = lv::cf_object(cf); o && !o->m_immortal)
        ++o->m_retainCount;
    return cf;
}

void CFRelease(CFTypeRef cf)
{
    auto* o = lv::cf_object(cf);
    if (!o || o->m_immortal)
        return;
    if (--o->m_retainCount == 0)
        delete o;
}

CFIndex CFGetRetainCount(CFTypeRef cf)
{
    auto* o = lv::cf_object(cf);
    return o ? o->m_retainCount : 0;
}

CFTypeID CFGetTypeID(CFTypeRef cf)
{
    auto* o = lv::cf_object(cf);
    return o ? CFTypeID(o->kind()) : 0;
}

Boolean CFEqual(CFTypeRef a, CFTypeRef b)
{
    if (a == b)
        return true;
    auto* x = lv::cf_object(a);
    auto* y = lv::cf_object(b);
    // Must come before equals: the collection overrides cast their argument to their own type
    // unchecked.
    if (!x || !y || x->kind() != y->kind())
        return false;
    return x->equals(*y);
}

CFHashCode CFHash(CFTypeRef cf)
{
    auto* o = lv::cf_object(cf);
    return o ? CFHashCode(o->hash()) : 0;
}

CFStringRef CFCopyDescription(CFTypeRef cf)
{
    return lv::cfstring_create_utf8(lv::cf_describe(cf));
}

void CFShow(CFTypeRef cf)
{
    std::fprintf(stderr, "%s\n", lv::cf_describe(cf).c_str());
}

namespace lv {
std::string cf_describe(CFTypeRef ref)
{
    auto* o = cf_object(ref);
    return o ? o->describe() : "(null)";
}
}

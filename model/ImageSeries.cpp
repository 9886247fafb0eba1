#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"

#include <cstring>

Handle gImageSeriesGroupList;

using lv::kind_of;

namespace {

UInt8* entry(SInt32 id)
{
    if (!gImageSeriesGroupList || !*gImageSeriesGroupList || id < 1 || id > kImageSeriesGroupCount)
        return nullptr;
    Size offset = 16 + 8 * id;
    if (GetHandleSize(gImageSeriesGroupList) < offset + 8)
        return nullptr;
    return reinterpret_cast<UInt8*>(*gImageSeriesGroupList) + offset;
}

UInt16& first_word(UInt8* e) { return *reinterpret_cast<UInt16*>(e); }

bool is_series(ObjectRecHandle h) { return IsDrawableKind(kind_of(h)) && (*h)->alternateStatesH && *(*h)->alternateStatesH; }

AlternateStateRec* series(ObjectRecHandle h) { return *(*h)->alternateStatesH; }

template<typename Fn>
SInt32 count_series(Fn&& fn)
{
    SInt32 n = 0;
    if (lv::list_is_empty())
        return 0;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        if (is_series(h) && fn(h))
            ++n;
    }
    return n;
}

}

Boolean IsImageSeriesGroupInUse(SInt32 id)
{
    UInt8* e = entry(id);
    return e && (first_word(e) & 0x8000);
}

SInt16 AllocateImageSeriesGroupID()
{
    for (SInt16 id = 1; id <= kImageSeriesGroupCount; ++id) {
        UInt8* e = entry(id);
        if (e && !(first_word(e) & 0x8000)) {
            first_word(e) |= 0x8000;
            return id;
        }
    }
    return 0;
}

void PurgeUnusedImageSeriesGroups()
{
    for (SInt32 id = 1; id <= kImageSeriesGroupCount; ++id) {
        UInt8* e = entry(id);
        if (!e)
            return;
        bool used = count_series([id](ObjectRecHandle h) {
            return (*h)->imageSeriesType() == 1 && series(h)->targetGroupID == id;
        }) > 0;
        if (!used)
            std::memset(entry(id), 0, 8);
    }
}

UInt8 ValidatedSeriesID(unsigned seriesType, UInt8 id)
{
    if (id == 0)
        return 0;
    if (seriesType == 1)
        return (id <= kImageSeriesGroupCount && IsImageSeriesGroupInUse(id)) ? id : 0;
    if (seriesType == 3)
        return id <= kImageSeriesGroupCount ? id : 0;
    return id;
}

void ValidateImageSeriesStates()
{
    count_series([](ObjectRecHandle h) {
        AlternateStateRec* s = series(h);
        s->targetGroupID = ValidatedSeriesID((*h)->imageSeriesType(), s->targetGroupID);
        return false;
    });
}

SInt16 FindFreeImageSeriesGroupID()
{
    for (SInt16 id = 1;; ++id) {
        bool used = count_series([id](ObjectRecHandle h) {
            return (*h)->imageSeriesType() == 3 && series(h)->targetGroupID == id;
        }) > 0;
        if (!used || id == 255)
            return id;
    }
}

SInt32 CountImageSeriesObjects()
{
    return count_series([](ObjectRecHandle h) {
        UInt8 id = series(h)->targetGroupID;
        return (*h)->imageSeriesType() == 1 && id >= 1 && id <= kImageSeriesGroupCount;
    });
}

SInt32 CountImageSeriesType3Objects()
{
    return count_series([](ObjectRecHandle h) { return (*h)->imageSeriesType() == 3; });
}

SInt32 CountSelectedSeriesObjects()
{
    return count_series([](ObjectRecHandle h) { return (*h)->active() != 0; });
}

SInt32 CountSelectedAnimationSeries()
{
    return count_series([](ObjectRecHandle h) { return (*h)->active() && (*h)->imageSeriesType() == 2; });
}

SInt32 CountSelectedTargetSeries()
{
    return count_series([](ObjectRecHandle h) { return (*h)->active() && (*h)->imageSeriesType() == 3; });
}

SInt32 GetNextFreeButtonIndex()
{
    SInt32 next = 0;
    count_series([&next](ObjectRecHandle h) {
        if (SInt32((*h)->buttonIndex()) + 1 > next)
            next = SInt32((*h)->buttonIndex()) + 1;
        return false;
    });
    return next;
}

unsigned GetAlternateSeriesType(ObjectRecHandle h) { return is_series(h) ? series(h)->imageSeriesType() : 0; }

TypedHandle<AlternateStateRec> GetAlternateStates(ObjectRecHandle h)
{
    return IsDrawableKind(kind_of(h)) ? (*h)->alternateStatesH : TypedHandle<AlternateStateRec>();
}

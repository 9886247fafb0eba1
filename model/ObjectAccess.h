// Plumbing shared by the object-model files: record and content access, list links and
// the walk over an object's alternate-state objects.
#pragma once

#include "model/CurrentObject.h"

namespace lv {

inline ObjectRec* rec(ObjectRecHandle h) { return h ? *h : nullptr; }
inline ObjectRecHandle next_of(ObjectRecHandle h) { return (*h)->NextObjectRecH; }
inline ObjectRecHandle prev_of(ObjectRecHandle h) { return (*h)->PrevObjectRecH; }
inline unsigned kind_of(ObjectRecHandle h) { return h && *h ? (*h)->type() : 0; }

// An empty document: no head, or a head whose master pointer is 0.
inline bool list_is_empty() { return !gTopObjectHandle || !*gTopObjectHandle; }

// The content record of an object of the right kind whose content block is there and
// large enough to hold the record; otherwise null.
template<typename Data>
inline Data* content_record(ObjectRecHandle h, bool rightKind)
{
    if (!rightKind)
        return nullptr;
    Handle data = (*h)->dataHandle;
    if (!data || !*data || GetHandleSize(data) < Size(sizeof(Data)))
        return nullptr;
    return reinterpret_cast<Data*>(*data);
}

inline TextObjectData* text_data(ObjectRecHandle h) { return content_record<TextObjectData>(h, IsTextKind(kind_of(h))); }

inline PanelObjectData* panel_data(ObjectRecHandle h) { return content_record<PanelObjectData>(h, IsPanelKind(kind_of(h))); }

// The common prefix of both content records (style and shape records).
inline PanelObjectData* styled_prefix(ObjectRecHandle h)
{
    if (!IsStyledKind(kind_of(h)) || !(*h)->dataHandle)
        return nullptr;
    return reinterpret_cast<PanelObjectData*>(*(*h)->dataHandle);
}

// The Fixed shape of a text or panel object, or null (checked like text_data and panel_data).
inline DistortionRecF* shape_f_of(ObjectRecHandle h)
{
    if (TextObjectData* t = text_data(h))
        return &t->shapeF;
    if (PanelObjectData* p = panel_data(h))
        return &p->shapeF;
    return nullptr;
}

// Calls fn(state) for every state object of the object's alternate-state record, other
// than the object itself and empty slots. The record is re-read after each call.
template<typename Fn>
void for_each_state(ObjectRecHandle h, Fn&& fn)
{
    if (!h || !*h)
        return;
    TypedHandle<AlternateStateRec> states = (*h)->alternateStatesH;
    if (!states || !*states)
        return;
    SInt32 count = (*states)->stateCount();
    SInt32 room = (GetHandleSize(states) - SInt32(kAlternateStateRecHeaderSize)) / 4;
    if (count > room)
        count = room;
    for (SInt32 i = 0; i < count; ++i) {
        ObjectRecHandle s = (*states)->states[i];
        if (s && s != h && *s)
            fn(s);
    }
}

// The alternate states follow their object's grouping level and its active, hidden,
// locked and deleted flags.
inline void copy_list_flags_to_states(ObjectRecHandle h)
{
    for_each_state(h, [h](ObjectRecHandle s) {
        (*s)->set_groupingLevel((*h)->groupingLevel());
        (*s)->set_active((*h)->active());
        (*s)->set_hidden((*h)->hidden());
        (*s)->set_locked((*h)->locked());
        (*s)->set_deleted((*h)->deleted());
    });
}

}

namespace lv {

// The smallest rectangle holding both (QuickDraw's union: no emptiness test).
inline void unite_rect(Rect& into, const Rect& r)
{
    if (r.top < into.top)
        into.top = r.top;
    if (r.left < into.left)
        into.left = r.left;
    if (r.bottom > into.bottom)
        into.bottom = r.bottom;
    if (r.right > into.right)
        into.right = r.right;
}

// QuickDraw's half-open hit rule: the bottom and right edges are outside.
inline bool point_in_rect(Point p, const Rect& r)
{
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

}

namespace lv {

inline void offset_rect(Rect& r, SInt32 dh, SInt32 dv)
{
    r.top = SInt16(r.top + dv);
    r.bottom = SInt16(r.bottom + dv);
    r.left = SInt16(r.left + dh);
    r.right = SInt16(r.right + dh);
}

inline void offset_fixed_rect(MyFixedRect& r, Fixed dh, Fixed dv)
{
    r.top = Fixed(UInt32(r.top) + UInt32(dv));
    r.bottom = Fixed(UInt32(r.bottom) + UInt32(dv));
    r.left = Fixed(UInt32(r.left) + UInt32(dh));
    r.right = Fixed(UInt32(r.right) + UInt32(dh));
}

}

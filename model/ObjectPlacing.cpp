/*
 * Lists the current document's objects and forwards the paste steps through four call objects that
 * higher-level code fills in, so this layer needs no link to the paste code.
 */
#include "model/ObjectPlacing.h"

#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"

lv::UpwardCall<bool(const std::string&, const Point*)> lv::merge_clipboard_objects_call;
lv::UpwardCall<bool(PicHandle)> lv::place_picture_object_call;
lv::UpwardCall<void(const std::vector<ObjectRecHandle>&, Boolean)> lv::finish_placing_call;
lv::UpwardCall<void(SInt32, const std::vector<ObjectRecHandle>&, SInt16)> lv::bring_snapshot_images_call;

std::vector<ObjectRecHandle> lv::list_objects()
{
    std::vector<ObjectRecHandle> all;
    // Stops at a null link or an emptied handle. The vector holds the handles themselves, not
    // copies of the records, so an object deleted later leaves a stale entry in it.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        all.push_back(h);
    return all;
}

bool lv::merge_clipboard_objects(const std::string& contents, const Point* topLeft)
{
    return merge_clipboard_objects_call(contents, topLeft);
}

bool lv::place_picture_object(PicHandle picture) { return place_picture_object_call(picture); }

void lv::finish_placing(const std::vector<ObjectRecHandle>& before, Boolean select)
{
    finish_placing_call(before, select);
}

void lv::bring_snapshot_images(SInt32 slot, const std::vector<ObjectRecHandle>& before, SInt16 lostMessage)
{
    bring_snapshot_images_call(slot, before, lostMessage);
}

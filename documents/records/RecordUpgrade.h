// Object records of older contents files (versions 575 to 820) brought to the current
// record: the fixed block is rebuilt in the current layout (content forms converted, the
// text edit state and part lengths moved, the packed alternate-state bits of versions
// before 801 unpacked) and the variable parts follow unchanged; after the read the
// fields that older files lack get their defaults.
#pragma once

#include "model/ObjectKinds.h"

#include <string>

// The oldest version whose object records can be brought to the current form.
constexpr UInt32 kOldestUpgradableVersion = 575;

namespace lv {
// Rebuilds the record at `rec` (at most `available` bytes, stored order) of a file of
// `version` (575..820) as a current record in `out`; `consumed` is the length of the old
// record. nullptr on success, else the reason the record is refused.
const char* upgrade_object_record(UInt32 version, const char* rec, std::size_t available, std::string* out, UInt32* consumed);
// The defaults of the fields that files of `version` lack, on an object just read.
// False when the object must be dropped (an old text without characters).
bool apply_version_defaults(ObjectRecHandle h, UInt32 version);
}

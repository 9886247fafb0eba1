// Object names: a default name by kind at creation, names set from and read back as
// Mac Roman strings of at most 23 characters.
#pragma once

#include "model/ObjectKinds.h"

void SetInitialObjectName(ObjectRecHandle h);
// As SetInitialObjectName, except that a text object is named from its own text.
void SetDefaultObjectName(ObjectRecHandle h);
// The name from a length-prefixed Mac Roman string, cut to 23 characters.
void SetObjectName(ObjectRecHandle h, ConstStr255Param name);
// The name as a length-prefixed Mac Roman string; characters without a Mac Roman form
// become '?'.
void GetObjectNamePString(ObjectRecHandle h, Str255 name);

// The active object's Fixed shape record, kept in step with its integer record.
#pragma once

#include "render/RenderServices.h"


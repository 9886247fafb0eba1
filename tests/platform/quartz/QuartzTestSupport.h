// Helpers for the Quartz tests: a 32-bit bitmap context over a test image.
#pragma once

#include "support/ImageContext.h"

// Stored object paths from documents: validation and loading through an envelope.
#include "paths/PathNodeList.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/StoredPaths.h"

#include <cstring>

// Loads the input as a stored path through an envelope set up from a 100 by 100 box.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The node arrays are allocated once, before the first reset of the node list.
    static bool ready = (AllocatePathNodeArrays(), true);
    (void)ready;
    Handle h = NewHandle(Size(size));
    if (!h)
        return 0;
    if (size)
        std::memcpy(*h, data, size);
    DistortionRecF env {};
    MyFixedRect box { 0, 0, 100 << 16, 100 << 16 };
    InitDistortionRecF(&env, &box);
    // An odd input size turns subdivision on.
    gSubdivideStraightSegments = size % 2;
    ResetPathNodeList();
    LoadCustomPath(TypedHandle<CustomPathRecord>(h), &env, nullptr);
    DisposeHandle(h);
    return 0;
}

// Any bytes given to the EPS path reader are parsed into some node lists, never a crash,
// a read past the text or an overflowing number; every node is a known kind.
#include "postscript/EPSPathReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const lv::EPSPathParse parse = lv::parse_eps_paths({ reinterpret_cast<const char*>(data), size });
    for (const auto& nodes : parse.objects)
        for (const lv::EPSPathNode& n : nodes)
            if (n.kind < 1 || n.kind > 6)
                std::abort();
    return 0;
}

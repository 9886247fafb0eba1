// The path boolean engine on random node lists: every 5 bytes are one node (a kind, then
// h and v as 16-bit values in quarter points); a 0xFF kind byte starts the second operand.
// Union and the three operand sets must end without a crash or a hang.
#include "paths/BooleanEngine.h"
#include "paths/PathNodeList.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Node {
    UInt16 kind;
    Fixed h, v;
};

void load(const std::vector<Node>& nodes)
{
    ResetPathNodeList();
    for (const Node& n : nodes)
        AppendPathNode(n.h, n.v, n.kind, false);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (AllocatePathNodeArrays(), true);
    (void)ready;
    std::vector<Node> operands[2];
    int which = 0;
    for (size_t i = 0; i + 5 <= size && operands[which].size() < 400; i += 5) {
        if (data[i] == 0xFF) {
            which = 1;
            continue;
        }
        const auto h = int16_t(uint16_t(data[i + 1] << 8 | data[i + 2]));
        const auto v = int16_t(uint16_t(data[i + 3] << 8 | data[i + 4]));
        operands[which].push_back({ UInt16(1 + data[i] % 6), Fixed(h) << 14, Fixed(v) << 14 });
    }
    for (SInt32 mode : { kBooleanUnionMode, kBooleanOperandSetMode }) {
        for (SInt32 set : { 1, 2, 3 }) {
            BeginBooleanCombination(0.004, mode);
            bool ok = true;
            for (int k = 0; k < 2 && ok; ++k) {
                load(operands[k]);
                ok = AddBooleanOperand(k + 1, set == 2 ? 1 : 0, 0) == 0;
            }
            if (ok) {
                gBooleanEngine.mergeLikeFaces = set != 1;
                BuildBooleanResult(set);
            }
            EndBooleanCombination();
            if (mode == kBooleanUnionMode)
                break;
        }
    }
    return 0;
}

// Keeps the whole output state for the length of a block: what the block changes of it
// (printing under way, the Illustrator form, PostScript painting, tiled pages, the session)
// is put back on every way out. What the block reports stays as it left it: the output
// writers' error code and whether a picture went out are its results, not settings.
//   {
//       const lv::OutputStateSaver saved;
//       gPrintJobActive = 1;
//       ...
//   }
#pragma once

#include "foundation/OutputState.h"

namespace lv {

class [[nodiscard]] OutputStateSaver {
public:
    OutputStateSaver()
        : m_saved(gOutputState)
    {
    }
    ~OutputStateSaver()
    {
        const SInt16 error = gOutputState.outputErrorCode;
        const UInt8 pictureDrawn = gOutputState.pictureDrawnToOutput;
        gOutputState = m_saved;
        gOutputState.outputErrorCode = error;
        gOutputState.pictureDrawnToOutput = pictureDrawn;
    }
    OutputStateSaver(const OutputStateSaver&) = delete;
    OutputStateSaver& operator=(const OutputStateSaver&) = delete;

    // The state as the block found it.
    const OutputState& saved() const { return m_saved; }

private:
    OutputState m_saved;
};

}

/*
 * Checks that the window record keeps a fixed binary layout. Sizes, alignment and copyability are
 * tested while compiling, so a wrong one stops the build; field offsets are compared when the test
 * runs, so one wrong offset doesn't hide the next. The second test writes through one view of the
 * record and reads through another that starts at the same offset.
 */
#include "model/WindowControlBlock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

namespace {

TEST(WindowControlBlock, KeepsTheRecordSizeAndOffsets)
{
    // The document part starts at offset 60 and fills the record to its end: 60 + 4320 = 4380.
    // Growing DocumentWindowInfo therefore breaks both of these sizes.
    static_assert(sizeof(WindowControlBlock) == 4380);
    static_assert(sizeof(DocumentWindowInfo) == 4320);
    static_assert(sizeof(ZQPrintingData) == 28);
    // Two-byte alignment lets these types stand at offsets that aren't multiples of four. With an
    // alignment of four the compiler could insert padding and move the fields after it.
    static_assert(alignof(Handle) == 2 && alignof(ObjectRecHandle) == 2 && alignof(Ref32<void>) == 2);
    static_assert(std::is_trivially_copyable_v<WindowControlBlock>);
    struct Expect {
        std::size_t actual, expected;
    };
    // An offset counts from the struct named in its row, not from the start of the record.
    // wPrintingData at 2792 plus its 28 bytes gives wUndoRecord at 2820.
    for (Expect e : {
             Expect { offsetof(WindowControlBlock, wSavedWindow), 4 },
             Expect { offsetof(WindowControlBlock, wFileType), 12 },
             Expect { offsetof(WindowControlBlock, wOverlayBounds), 20 },
             Expect { offsetof(WindowControlBlock, wDrawingScale), 36 },
             Expect { offsetof(WindowControlBlock, wWindowKind), 40 },
             Expect { offsetof(WindowControlBlock, wOverlayHideCount), 42 },
             Expect { offsetof(WindowControlBlock, wReservedRect), 44 },
             Expect { offsetof(WindowControlBlock, wReservedAlias), 52 },
             Expect { offsetof(WindowControlBlock, wChangeCount), 56 },
             Expect { offsetof(WindowControlBlock, wDocumentWindow), 60 },
             Expect { offsetof(DocumentWindowInfo, wOrigFileToDeleteFSRef), 960 },
             Expect { offsetof(DocumentWindowInfo, wDocumentName), 1040 },
             Expect { offsetof(DocumentWindowInfo, wBackgroundName), 1104 },
             Expect { offsetof(DocumentWindowInfo, wBackgroundFSSpec), 1168 },
             Expect { offsetof(DocumentWindowInfo, wDocumentState), 1238 },
             Expect { offsetof(DocumentWindowInfo, wDocTemplate), 1448 },
             Expect { offsetof(DocumentWindowInfo, wDocBundleDictionaryURL), 2780 },
             Expect { offsetof(DocumentWindowInfo, wScalingScrollerData), 2788 },
             Expect { offsetof(DocumentWindowInfo, wPrintingData), 2792 },
             Expect { offsetof(DocumentWindowInfo, wUndoRecord), 2820 },
             Expect { offsetof(DocumentWindowInfo, wVisualizerSettings), 3994 },
             Expect { offsetof(DocumentState, wCurKernTable), 12 },
             Expect { offsetof(DocumentState, wJustSetting), 32 },
             Expect { offsetof(DocumentState, wSelectionRect), 36 },
             Expect { offsetof(DocumentState, wFileIsDirty), 44 },
             Expect { offsetof(DocumentState, wCurTrackingLines), 48 },
             Expect { offsetof(DocumentState, wActualRulerOriginOffset), 56 },
             Expect { offsetof(DocumentState, wHorGuides), 62 },
             Expect { offsetof(DocumentState, wVertGuides), 134 },
             Expect { offsetof(DocumentState, wGuidesAreLocked), 208 },
             Expect { offsetof(ZQPrintingData, cgRect), 12 },
         })
        EXPECT_EQ(e.actual, e.expected);
}

TEST(WindowControlBlock, TemplateOnlyKindsShareTheTemplateSlot)
{
    // The braces zero the record, so a version that still reads as 0 below was not reached by the
    // write.
    WindowControlBlock block {};
    block.wWorkshopWindow.wDocTemplate.version = 822;
    EXPECT_EQ(block.wDocumentWindow.wDocTemplate.version, 0) << "the document info starts with file references";
    EXPECT_EQ(offsetof(WindowControlBlock, wWorkshopWindow), offsetof(WindowControlBlock, wDocumentWindow));
}

}

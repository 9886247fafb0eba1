// Text containers shaped by a container panel: each line is cut into the horizontal runs
// of the panel's region over the line's height, and goes on across holes of the shape
// through the remaining rect. The shape lives in one of two container-info blocks (the
// drawing text system's and the editor's); every container reads the current one.
#pragma once

#include "foundation/geometry/RegionBandFragments.h"
#include "model/ObjectRecords.h"
#include "platform/appkit/TextContainer.h"

// A container-info block: the panel (in the first slot), the region in container
// coordinates (its bounding box's top left at 0, 0) and the runs of the band last
// computed (every run counted, the first 128 stored).
using ContainerInfoBlock = RegionFragments;

extern ContainerInfoBlock gDrawingContainerInfo;
extern ContainerInfoBlock gEditorContainerInfo;
extern ContainerInfoBlock* gCurrentContainerInfo;
// Distance from the top of the shape to the first line, and the line fragment padding,
// of the text being poured.
extern SInt32 gContainerTopMargin;
extern float gContainerLinePadding;
// The text object whose text the text system lays out now.
extern ObjectRecHandle gContainerTextObject;

ObjectRecHandle ContainerInfoPanel(const ContainerInfoBlock& block);
void SetContainerInfoPanel(ContainerInfoBlock& block, ObjectRecHandle panel);
// 0 selects the drawing block, any other value the editor block.
void SelectContainerInfoBlock(UInt8 editor);
// Disposes both regions and clears both panels (quitting).
void DisposeContainerInfoBlocks();

class ZQTextContainer : public NSTextContainer {
public:
    ZQTextContainer() : NSTextContainer({ 1000000, 1000000 }) { }

    bool isSimpleRectangularTextContainer() const override { return false; }
    ObjectRecHandle textContainerPanelObject() const { return ContainerInfoPanel(*gCurrentContainerInfo); }
    RgnHandle textContainerRegion() const { return gCurrentContainerInfo->region; }
    // Takes a copy of `region` for the current block; false (only the panel set) when the
    // block already holds an equal region.
    Boolean changeTextContainerRegion(ObjectRecHandle panel, RgnHandle region);
    NSRect lineFragmentRectForProposedRect(NSRect proposed, NSRect* remaining) override;
    // The run to use for the proposed rect, or -1; the rect is moved down as the search goes.
    SInt32 findIndexOfFirstZQTextContainerSuitableFragmentRect(NSRect* proposed, bool* isStartOfLine);

    // Both do nothing while the editor is closed.
    static void syncEditorContainerInfoToDrawingContainerInfo();
    static void syncDrawingContainerInfoWithEditor();
};

// Colour information of pictures and pixel maps, with the program's octree colour reducer:
// while a colour-information record is open, every 32-bit pixel map recorded also feeds the
// reducer, and the table RetrievePictureInfo returns starts with the reducer's palette.
#pragma once

#include "platform/quickdraw/PictUtils.h"

#pragma pack(push, 2)
struct ReducerNode {
    UInt16 childCount;   // child slots filled; 0xFFFF marks a node freed by a reduction
    SInt16 parent;       // node index, −32768 for the root
    SInt16 children[8];  // −32768 empty, ≥ 0 a node, other negatives ~leaf index
};
struct ReducerLeaf {
    UInt32 pixelCount;
    UInt64 redSum, greenSum, blueSum; // sums of 16-bit channel values
    SInt16 depth;        // 8 for a new leaf
    SInt16 nextInLevel;  // next leaf of the same depth, or −32768
    SInt16 parent;       // node index, −32768 while detached
};
struct ColorReducer {
    SInt16 maxNodes;     // colours × 5 + 78 (the block grows if a tree ever needs more)
    SInt16 nodeCount;
    ReducerNode* nodes;
    SInt16 maxLeaves;    // colours + 1
    SInt16 leafCount;
    ReducerLeaf* leaves;
    SInt16 levelLists[9];
};
#pragma pack(pop)

constexpr SInt16 kReducerNone = -32768;

extern Handle gColorReducer;

OSErr GetPictureInfo(PicHandle pic, PictInfo* info, SInt16 verb, SInt16 colorsRequested, SInt16 colorPickMethod, SInt16 version);
OSErr GetPixMapPictureInfo(PixMapHandle pm, PictInfo* info, SInt16 verb, SInt16 colorsRequested, SInt16 colorPickMethod, SInt16 version);
OSErr RecordPictureInfo(PictInfoID id, PicHandle pic);
OSErr NewPictureInfo(PictInfoID* id, SInt16 verb, SInt16 colorsRequested, SInt16 colorPickMethod, SInt16 version);
OSErr RecordPixMapColors(PictInfoID id, PixMapHandle pm);
OSErr RetrievePictureInfo(PictInfoID id, PictInfo* info, SInt16 colorsRequested);
OSErr DisposePictureInfo(PictInfoID id);

OSErr NewColorReducer(SInt16 colorCount, Handle* reducer);
void AddColorsToReducer(Handle reducer, const RGBColor* colors, SInt32 count, SInt32* leafCountOut);
void DisposeColorReducer(Handle reducer);
void ReducerPalette(Handle reducer, SInt32 count, ColorSpec* out);

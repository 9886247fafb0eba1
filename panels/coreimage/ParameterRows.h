// What a row of the filter parameter panel shows, worked out from a filter's attribute
// dictionary: the kind of row, its label, the readout's number format and the unit it
// shows, the four rows of an affine transform and the size of an image well's thumbnail.
// The rows' controls (EffectWindow.cpp) are built from these.
#pragma once

#include "platform/coreimage/CoreImage.h"

#include <functional>
#include <string>

namespace lv {

enum class ParameterRowKind { none, slider, transform, offset, vector, imageWell, colorWell, checkBox };

// The row a filter input gets: numbers a slider (a boolean a check box), two-component
// positions an offset, other vectors four fields, transforms four sliders, images a well,
// colours a well; an input of another class ("NSData") none.
ParameterRowKind RowKindForAttribute(const CIAttribute& attribute);

// One space before every capital and every digit but the first character: "Point0" gives
// "Point 0", "BackgroundImage" "Background Image".
std::string SplitKeyIntoWords(const std::string& key);
// The attribute's display name, or its key without "input", split into words.
std::string LabelForAttribute(const CIAttribute& attribute);
// False for a key without the "input" prefix (the row is built all the same).
bool KeyHasInputPrefix(const std::string& key);

// The string as it fits `width` points in a font that `measure` measures (its width in
// points, truncated): the string itself when it fits width − 5, else shortened from the
// end with "..." until it does.
std::string EllipsizeField(double width, const std::function<double(const std::string&)>& measure,
    const std::string& text);

// The readout's unit: 0 scalar (and any other type), 1 angle (shown in degrees), 2 time
// (shown in percent), 3 distance.
int DataTypeForAttributeType(const std::string& type);
struct ReadoutFormat {
    int beforeDecimal, afterDecimal;
};
ReadoutFormat ReadoutFormatFor(int dataType);
double ValueToReadout(double value, int dataType);
double ReadoutToValue(double shown, int dataType);
// The readout's text: the shown value printed "%<before>.<after>f".
std::string FormatReadout(double value, int dataType);

// A transform's four rows: scale, angle (radians, 0 … 2π), stretch and skew.
struct TransformRows {
    double scale = 1, angle = 0, stretch = 1, skew = 0;
};
TransformRows DecomposeTransform(const CIAffine& t);
// The transform of the four rows, keeping `t`'s translation.
CIAffine ComposeTransform(const TransformRows& rows, const CIAffine& t);

// The thumbnail of an image of extent w × h: 64 on the longer side, at least 1 on the other.
void ThumbnailSize(double w, double h, int& width, int& height);

// "Change to <filter's display name> <key without input, split into words>".
std::string ActionNameForFilter(const CIFilter& filter, const std::string& key);

}

#include "postscript/IllustratorGradients.h"

#include "postscript/ObjectPostScript.h"

void WriteGradientDefinitions() {}

void WriteGradientPaint(SInt32 paintKind, Boolean shadowPass, Boolean closed)
{
    WriteIllustratorPaintOperator(paintKind, shadowPass, closed);
}

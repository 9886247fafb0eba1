// The Cocoa drawing context over a Quartz context: the engine draws into the current
// one. A flipped context has y growing downwards, as text containers do.
#pragma once

#include "platform/quartz/CGContext.h"

class NSGraphicsContext {
public:
    NSGraphicsContext(CGContextRef context, bool flipped) : m_cg(context), m_flipped(flipped) { }
    // Null for a null Quartz context.
    static NSGraphicsContext* graphicsContextWithGraphicsPort(CGContextRef context, bool flipped);
    static NSGraphicsContext* currentContext();
    static void setCurrentContext(NSGraphicsContext* context);

    CGContextRef graphicsPort() const { return m_cg; }
    bool isFlipped() const { return m_flipped; }
    void saveGraphicsState() { CGContextSaveGState(m_cg); }
    void restoreGraphicsState() { CGContextRestoreGState(m_cg); }

private:
    CGContextRef m_cg;
    bool m_flipped;
};

// Makes a context current for a scope and puts the previous one back.
class CurrentGraphicsContext {
public:
    explicit CurrentGraphicsContext(NSGraphicsContext* context) : m_previous(NSGraphicsContext::currentContext())
    {
        NSGraphicsContext::setCurrentContext(context);
    }
    ~CurrentGraphicsContext() { NSGraphicsContext::setCurrentContext(m_previous); }

private:
    NSGraphicsContext* m_previous;
};

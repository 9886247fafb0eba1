/*
 * Moves the numeric inputs of compositions to and from property-list dictionaries nested as title,
 * input key, number. A view for one composition keeps only an unowned pointer and the indexes of
 * the ports that have a row; values are read from and written to the composition itself, so there
 * is no copy to go stale. The list of boxes hands each view the inner dictionary under its title.
 * Because the pointers are raw, a composition has to outlive its box or be removed first. Created
 * dictionaries belong to the caller, while looked-up ones are borrowed from their parent.
 */
#include "visualizer/CompositionParameters.h"

#include "foundation/ResetRegistry.h"
#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "visualizer/MediaAssignment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr const char* kSettingsKey = "settings";

CFStringRef make_string(const std::string& text)
{
    return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

// The result is borrowed: it lives only as long as the dictionary holds it and must not be
// released. The type is checked because stored preferences can hold any property-list type where a
// dictionary is expected.
CFTypeRef value_for(CFDictionaryRef dictionary, const std::string& key)
{
    if (!dictionary || CFGetTypeID(dictionary) != CFDictionaryGetTypeID())
        return nullptr;
    CFStringRef k = make_string(key);
    const void* value = k ? CFDictionaryGetValue(dictionary, k) : nullptr;
    if (k)
        CFRelease(k);
    return CFTypeRef(value);
}

bool number_of(CFTypeRef value, double* out)
{
    // A Boolean is a CF type of its own, not a CFNumber, so a stored true or false would be
    // refused by the number test below. Here it becomes 1 or 0.
    if (value && CFGetTypeID(value) == CFBooleanGetTypeID()) {
        *out = CFBooleanGetValue(CFBooleanRef(value)) ? 1 : 0;
        return true;
    }
    return value && CFGetTypeID(value) == CFNumberGetTypeID()
        && CFNumberGetValue(CFNumberRef(value), kCFNumberDoubleType, out);
}

CFDictionaryRef as_dictionary(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? CFDictionaryRef(value) : nullptr;
}

// The dictionary retains what it is given, so the caller still releases its own reference. A null
// value adds no entry.
void set_entry(CFMutableDictionaryRef dictionary, const std::string& key, CFTypeRef value)
{
    CFStringRef k = make_string(key);
    if (k && value)
        CFDictionarySetValue(dictionary, k, value);
    if (k)
        CFRelease(k);
}

CFMutableDictionaryRef new_dictionary()
{
    return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

}

// ---- one composition's rows ----

CompositionParametersView::CompositionParametersView(Composition* renderer) : m_renderer(renderer)
{
    if (!renderer)
        return;
    const std::vector<CompositionPort>& ports = renderer->inputPorts();
    // A row number is thus not a port number. ZQMixer starts with two image ports, so its row 0 is
    // port 2, SourceMix.
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (ports[i].type != CompositionPortType::image)
            m_rows.push_back(int(i));
}

// Without a renderer the dictionary comes back empty rather than null; null means it could not be
// created.
CFMutableDictionaryRef CompositionParametersView::parameters(bool) const
{
    CFMutableDictionaryRef d = new_dictionary();
    if (!d || !m_renderer)
        return d;
    for (int i : m_rows) {
        const std::string& key = m_renderer->inputPorts()[std::size_t(i)].name;
        const double value = m_renderer->valueForInputKey(key);
        CFNumberRef number = CFNumberCreate(nullptr, kCFNumberDoubleType, &value);
        set_entry(d, key, number);
        if (number)
            CFRelease(number);
    }
    return d;
}

void CompositionParametersView::setParameters(CFDictionaryRef parameters)
{
    if (!m_renderer)
        return;
    // Goes by the rows and not by the dictionary's entries, so stale or foreign keys are ignored
    // and an input with no stored number keeps its value.
    for (int i : m_rows) {
        const std::string& key = m_renderer->inputPorts()[std::size_t(i)].name;
        double value = 0;
        if (number_of(value_for(parameters, key), &value))
            (void)m_renderer->setValueForInputKey(key, value); // out of range is clamped, NaN refused
    }
}

double CompositionParametersView::controlAction(int row, double value)
{
    if (!m_renderer || row < 0 || row >= int(m_rows.size()))
        return 0;
    // The row is turned into a port index first. Hue asked for 400 is clamped, so the caller gets
    // 360 back.
    const std::string& key = m_renderer->inputPorts()[std::size_t(m_rows[std::size_t(row)])].name;
    (void)m_renderer->setValueForInputKey(key, value); // a refused value leaves the input as it was
    return m_renderer->valueForInputKey(key);
}

// ---- the boxes ----

bool RenderParametersView::addRenderer(Composition* renderer, const std::string& title)
{
    if (!renderer || title.empty())
        return false;
    // One box per composition, but two compositions may share a title; in the dictionary the later
    // box would then replace the earlier one's entry.
    for (const Box& b : m_boxes)
        if (b.view.renderer() == renderer)
            return false;
    m_boxes.push_back({ title, CompositionParametersView(renderer) });
    return true;
}

void RenderParametersView::removeRenderer(Composition* renderer)
{
    m_boxes.erase(std::remove_if(m_boxes.begin(), m_boxes.end(),
                                 [renderer](const Box& b) { return b.view.renderer() == renderer; }),
                  m_boxes.end());
}

std::vector<Composition*> RenderParametersView::renderers() const
{
    std::vector<Composition*> list;
    for (const Box& b : m_boxes)
        list.push_back(b.view.renderer());
    return list;
}

CFMutableDictionaryRef RenderParametersView::parameters(bool propertyList) const
{
    CFMutableDictionaryRef all = new_dictionary();
    if (!all)
        return nullptr;
    for (const Box& b : m_boxes) {
        CFMutableDictionaryRef own = b.view.parameters(propertyList);
        if (own && CFDictionaryGetCount(own) > 0)
            set_entry(all, b.title, own);
        if (own)
            CFRelease(own);
    }
    return all;
}

void RenderParametersView::setParameters(CFDictionaryRef parameters)
{
    for (Box& b : m_boxes) {
        CFDictionaryRef own = as_dictionary(value_for(parameters, b.title));
        if (own && CFDictionaryGetCount(own) > 0)
            b.view.setParameters(own);
    }
}

void ApplyStoredCompositionParameters(Composition& composition)
{
    CFStringRef key = make_string(kSettingsKey);
    CFPropertyListRef stored = key ? CFPreferencesCopyAppValue(key, kCFPreferencesCurrentApplication) : nullptr;
    if (key)
        CFRelease(key);
    if (!stored)
        return;
    // Looked up by the composition's name, while the boxes store by title, so the two must agree
    // for values to return. `own` is borrowed from `stored`, which is why `stored` is released
    // last.
    CFDictionaryRef own = as_dictionary(value_for(as_dictionary(stored), composition.name()));
    if (own)
        CompositionParametersView(&composition).setParameters(own);
    CFRelease(stored);
}

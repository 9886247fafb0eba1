/*
 * Asks for a colour in a modal dialog and converts between 16-bit and 8-bit components. A preset
 * answer takes precedence over the dialog, and without one a scripted or hostless run counts as
 * cancelled.
 */
#include "platform/toolbox/ColorPicker.h"

#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/SessionEnding_p.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/WindowLevels_p.h"

#include <QColorDialog>

#include <optional>
#include <string>

namespace {

struct Answer {
    bool chosen;
    RGBColor color;
};
// Stays in force for every call until it is cleared; empty means that the dialog is used.
std::optional<Answer> g_answer;
std::string g_prompt;

}

Boolean GetColor(Point, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor)
{
    // The first byte of a Pascal string is its length. The prompt is recorded before any early
    // return, so it is known even when no dialog appears.
    g_prompt = prompt ? std::string(reinterpret_cast<const char*>(prompt + 1), prompt[0]) : std::string();
    if (g_answer) {
        if (g_answer->chosen && outColor)
            *outColor = g_answer->color;
        return g_answer->chosen;
    }
    // Scripted input has no one to answer a dialog.
    if (lv::input::scripted() || !lv::host_available())
        return false;
    const QColor start = inColor ? QColor::fromRgb(inColor->red >> 8, inColor->green >> 8, inColor->blue >> 8) : QColor(Qt::white);
    QColorDialog picker(start);
    picker.setWindowTitle(QString::fromUtf8(g_prompt.c_str()));
    lv::host_keep_above_all(&picker);
    // Goes through QDialog because done is protected in QColorDialog.
    lv::end_with_session(picker, [&picker] { static_cast<QDialog&>(picker).done(QDialog::Rejected); });
    if (picker.exec() != QDialog::Accepted)
        return false;
    const QColor chosen = picker.selectedColor();
    if (!chosen.isValid())
        return false;
    // Multiplying by 257 spreads 8 bits over the full 16: 255 becomes 65535 and 128 becomes 32896.
    if (outColor)
        *outColor = { UInt16(chosen.red() * 257), UInt16(chosen.green() * 257), UInt16(chosen.blue() * 257) };
    return true;
}

namespace lv {

void set_color_picker_answer(bool chosen, RGBColor color) { g_answer = Answer { chosen, color }; }
void clear_color_picker_answer() { g_answer.reset(); }
std::string last_color_picker_prompt() { return g_prompt; }

}

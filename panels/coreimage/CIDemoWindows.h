// Two small windows that show the image filters at work outside the document, opened from
// the View menu's Developer submenu:
// - the Core Image window (command 'CIT1'): a view drawn through filters (a glowing title
//   over a sepia-toned texture, an embossed ribbon) with a slider that changes the
//   texture's gamma live;
// - the bevel view: a polyline the user drags by its four points, turned into an embossed,
//   lit ribbon that wobbles gently while the window is open.
#pragma once

#include "panels/PanelServices.h" // what other folders call here is declared there
#include "platform/coreimage/CoreImage.h"
#include "platform/toolbox/MacWindows.h"

#include <array>
#include <cstdint>
#include <memory>

// Opens the window of the bevel view (or brings it forward).
void OpenBevelViewWindow();

namespace lv {

// The gamma power of the Core Image window's texture, in hundredths (the slider's value).
constexpr SInt32 kCICarbonGammaInitial = 75;
constexpr SInt32 kCICarbonGammaMinimum = 10;
constexpr SInt32 kCICarbonGammaMaximum = 300;

// The Core Image window's scene for a view of W × H, drawn top-down into 32-bit world words.
void DrawCICarbonScene(std::uint32_t* words, int width, int height, std::size_t rowBytes);
// The scene's gamma power in hundredths, and the slider's action that sets it.
SInt32 ci_carbon_gamma_power();
void set_ci_carbon_gamma_power(SInt32 hundredths);
// A picture turned in a twirl and shifted in hue, for a rectangle of W × H.
CIImageRef TwirlAndHueShift(const CIImageRef& image, double width, double height);

// The bevel view's picture and its four draggable points, in the view's y-up coordinates.
class CIBevelView {
public:
    struct Point2 {
        double x = 0, y = 0;
    };
    CIBevelView(double width, double height, CIImageRef shadingImage);

    // A timer tick of `interval` seconds: the twirl turns, the picture is rebuilt.
    void changeTwirlAngle(double interval);
    // Picks the point nearest a press (within 100 points), then drags it there.
    void mouseDown(double x, double y);
    // Moves the chosen point; the line is drawn again at the next tick.
    void mouseDragged(double x, double y);
    void updateImage();

    CIImageRef image() const { return m_image; }
    unsigned currentPoint() const { return m_currentPoint; }
    const std::array<Point2, 4>& points() const { return m_points; }
    bool hasLineImage() const { return m_lineImage != nullptr; }
    double twirlAngle() const;
    double width() const { return m_width; }
    double height() const { return m_height; }

private:
    double m_width, m_height;
    unsigned m_currentPoint = 0;
    std::array<Point2, 4> m_points {};
    double m_angleTime = 0;
    CIImageRef m_lineImage;
    std::unique_ptr<CIFilter> m_twirlFilter, m_heightFieldFilter, m_shadedFilter;
    CIImageRef m_image;
};

// The open bevel window's view, for tests and the scenario; null without one.
CIBevelView* bevel_view();
WindowRef bevel_view_window();
void close_bevel_view_window();
WindowRef ci_carbon_window();
void close_ci_carbon_window();

}

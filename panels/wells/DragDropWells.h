// Two plain image wells and the window that shows them (the View menu's Developer
// submenu, "Image Wells"):
// - ZQDragDropImageView takes any image dragged onto it and shows it whole; the window's
//   title becomes the address of the file it came from, or "(no name)" for image data.
//   A drag that started in the well itself is left alone. Like the series wells it can be
//   dragged out as TIFF and PDF;
// - CustomImageWell draws its image as a well does, shifted 100 points to the left.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class ZQDragDropImageView {
public:
    // Dropped images are kept at most this large on their longer side.
    static constexpr std::size_t kShownSide = 2048;
    static constexpr const char* kNoName = "(no name)";

    ZQDragDropImageView() = default;
    ~ZQDragDropImageView();
    ZQDragDropImageView(const ZQDragDropImageView&) = delete;
    ZQDragDropImageView& operator=(const ZQDragDropImageView&) = delete;

    // Copy (1) with the grey frame on when the drag carries an image; none (0) otherwise.
    UInt32 draggingEntered(bool carriesImage);
    void draggingExited();
    bool highlight() const { return m_highlight; }
    // A drop: ignored (true) when it started here; else the first file or the image data
    // is shown, and the title becomes the file's address, or "(no name)". False when it
    // offered neither.
    bool performDrop(bool fromSelf, const std::vector<std::string>& paths, const std::vector<std::uint8_t>& data);
    // The window title the last drop asked for (empty before any).
    const std::string& title() const { return m_title; }
    CGImageRef image() const { return m_image; }
    // Retains the image; null clears the well.
    void setImage(CGImageRef image);

    void draw(CGContextRef context, CGRect bounds) const;
    std::vector<std::uint8_t> tiffData() const;
    std::vector<std::uint8_t> pdfData(CGSize bounds) const;

private:
    bool m_highlight = false;
    CGImageRef m_image = nullptr;
    std::string m_title;
};

class CustomImageWell {
public:
    CustomImageWell() = default;
    ~CustomImageWell();
    CustomImageWell(const CustomImageWell&) = delete;
    CustomImageWell& operator=(const CustomImageWell&) = delete;

    // Retains the image; null clears the well.
    void setImage(CGImageRef image);
    CGImageRef image() const { return m_image; }
    // The image fitted into the bounds as a well shows it, 100 points to the left, within
    // the bounds.
    void draw(CGContextRef context, CGRect bounds) const;

private:
    CGImageRef m_image = nullptr;
};

namespace lv {
// The address of a file as the window title names it: "file://" and the absolute path,
// with the bytes an address cannot carry escaped as %XX.
std::string file_url_string(const std::string& path);
// The Image Wells window (made on first use) brought to the front; null when it cannot be
// made.
WindowRef open_image_wells_window();
WindowRef image_wells_window();
ZQDragDropImageView* image_wells_drop_well();
CustomImageWell* image_wells_custom_well();
}

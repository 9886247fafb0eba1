// Sole ownership of an object made by a C library, released by that library's own
// destroy call when the owner goes out of scope, so an early return cannot leak it.
// Each platform layer names its owners in its private header:
//     using SurfaceOwner = lv::LibraryOwner<cairo_surface_t, cairo_surface_destroy>;
#pragma once

#include <memory>

namespace lv {

template<auto Destroy>
struct LibraryDeleter {
    template<typename T>
    void operator()(T* object) const noexcept
    {
        // Some destroy calls answer a status; there is nothing to do with it here.
        if (object)
            static_cast<void>(Destroy(object));
    }
};

template<typename T, auto Destroy>
using LibraryOwner = std::unique_ptr<T, LibraryDeleter<Destroy>>;

}

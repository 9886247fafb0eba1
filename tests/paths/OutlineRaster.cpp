/*
 * Turns the working path into forms that tests can compare: filled images, PostScript and text.
 * One route flattens the node list into polygons and fills them with a simple scan-line sampler;
 * the other writes the same nodes as PostScript and lets Ghostscript draw them, so both end in an
 * Image. The flattening, PostScript and dump functions read the global node list through
 * FirstPathNode and PathNodeNext, so the path must be loaded before they are called. The two
 * rendering functions work from their arguments alone.
 */
#include "OutlineRaster.h"

#include "paths/PathNodeList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace lv::test {

namespace {

// Coordinates are 16.16 fixed point, so a raw 98304 becomes 1.5.
double x_of(const PathNode& n) { return n.h / 65536.0; }
double y_of(const PathNode& n) { return n.v / 65536.0; }

}

// Walks the list with a pen position in current. Control points are only remembered until their
// curve end arrives, and drawing nodes that come before the first move add no points because there
// is no polygon to take them.
std::vector<Polygon> flatten_working_path(int steps)
{
    std::vector<Polygon> out;
    PolyPoint current {}, c1 {}, c2 {}, start {};
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode& n = *GetPathNode(i);
        PolyPoint p { x_of(n), y_of(n) };
        switch (n.kind) {
        case kPathMove:
            out.push_back({ p });
            current = start = p;
            break;
        case kPathLine:
            if (!out.empty())
                out.back().push_back(p);
            current = p;
            break;
        case kPathControl1:
            c1 = p;
            break;
        case kPathControl2:
            c2 = p;
            break;
        case kPathCurveEnd:
            // Starts at k = 1 because the curve's start point is already in the polygon; k = steps
            // gives t = 1, which lands on the end point.
            for (int k = 1; k <= steps; ++k) {
                double t = double(k) / steps, u = 1 - t;
                double x = u * u * u * current.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p.x;
                double y = u * u * u * current.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p.y;
                if (!out.empty())
                    out.back().push_back({ x, y });
            }
            current = p;
            break;
        case kPathClose:
            // Closing goes back to the remembered move position and ignores the close node's own
            // coordinates.
            if (!out.empty())
                out.back().push_back(start);
            current = start;
            break;
        default:
            break;
        }
    }
    return out;
}

Image rasterize(const std::vector<Polygon>& polygons, int width, int height, int samples, bool nonZero)
{
    std::vector<int> coverage(std::size_t(width) * height, 0);
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    for (int sy = 0; sy < height * samples; ++sy) {
        // Rows are sampled at their centres: with 4 samples per pixel, row 0 lies at y = 0.125.
        double y = (sy + 0.5) / samples;
        crossings.clear();
        for (const Polygon& poly : polygons) {
            std::size_t n = poly.size();
            for (std::size_t k = 0; k < n; ++k) {
                // The last point is joined to the first, so an open subpath is filled as if
                // closed. Where the start is already repeated at the end, this edge has no length
                // and crosses nothing.
                PolyPoint a = poly[k], b = poly[(k + 1) % n];
                // Each edge includes its upper end and excludes its lower one, so a vertex shared
                // by two edges running the same way counts once. Horizontal edges never pass,
                // which also keeps the division below from dividing by zero.
                if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
                    double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                    crossings.push_back({ x, b.y > a.y ? 1 : -1 });
                }
            }
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].dir;
            // For even-odd, the span after crossing k has k + 1 crossings to its left, so even k
            // means inside.
            bool inside = nonZero ? winding != 0 : (k % 2 == 0);
            if (!inside)
                continue;
            // Picks the first sample whose centre is at or right of the crossing: x = 1.3 with 4
            // samples gives ceil(4.7) = 5, whose centre is 5.5 against 5.2. The end is exclusive,
            // so neighbouring spans never count a sample twice and coverage stays within samples
            // squared.
            int from = int(std::ceil(crossings[k].x * samples - 0.5));
            int to = int(std::ceil(crossings[k + 1].x * samples - 0.5));
            for (int sx = std::max(from, 0); sx < std::min(to, width * samples); ++sx)
                ++coverage[std::size_t(sy / samples) * width + sx / samples];
        }
    }
    Image image(width, height);
    int full = samples * samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int c = coverage[std::size_t(y) * width + x];
            // Rounds to nearest: 8 of 16 samples covered gives 255 - 128 = 127.
            std::uint32_t g = std::uint32_t(255 - (255 * c + full / 2) / full);
            image.at(x, y) = 0xFF000000u | (g << 16) | (g << 8) | g;
        }
    }
    return image;
}

std::string working_path_postscript(int width, int height, bool nonZero)
{
    std::ostringstream ps;
    // The classic locale guarantees a decimal point and no digit grouping, whatever locale the
    // program runs in.
    ps.imbue(std::locale::classic());
    ps << "%!PS\n<< /PageSize [" << width << " " << height << "] >> setpagedevice\n";
    // Fill adjustment off: a pixel is set when its centre is inside, as in our fills.
    ps << "0 0 .setfilladjust2\n0 " << height << " translate 1 -1 scale\nnewpath\n";
    ps.precision(10);
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode& n = *GetPathNode(i);
        double x = x_of(n), y = y_of(n);
        switch (n.kind) {
        case kPathMove:
            ps << x << " " << y << " moveto\n";
            break;
        case kPathLine:
            ps << x << " " << y << " lineto\n";
            break;
        case kPathControl1:
        case kPathControl2:
            // Control points are left as operands for the curveto written at the curve end, which
            // takes all six numbers in list order.
            ps << x << " " << y << " ";
            break;
        case kPathCurveEnd:
            ps << x << " " << y << " curveto\n";
            break;
        case kPathClose:
            ps << "closepath\n";
            break;
        default:
            break;
        }
    }
    ps << "0 setgray " << (nonZero ? "fill" : "eofill") << "\nshowpage\n";
    return ps.str();
}

bool render_with_ghostscript(const std::string& postscript, int width, int height, int alphaBits, Image& out)
{
    std::string dir = test_output_dir();
    std::string in = dir + "/gs-input.ps";
    std::string png = dir + "/gs-output.png";
    {
        // The inner block closes the stream, so the whole file is on disk before Ghostscript opens
        // it.
        std::ofstream f(in);
        f << postscript;
    }
    std::string size = "-g" + std::to_string(width) + "x" + std::to_string(height);
    std::string alpha = "-dGraphicsAlphaBits=" + std::to_string(alphaBits);
    std::string output = "-sOutputFile=" + png;
    pid_t pid = fork();
    if (pid == 0) {
        // At 72 dpi one PostScript point is one pixel, so the -g size matches the page size in
        // points.
        execlp("gs", "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r72", size.c_str(),
            alpha.c_str(), output.c_str(), in.c_str(), static_cast<char*>(nullptr));
        // Reached only when gs could not be started. _exit leaves the parent's copied stream
        // buffers unflushed, and the parent sees 127 as a failure.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    return read_png(png, out);
}

std::string dump_working_path()
{
    std::ostringstream out;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode& n = *GetPathNode(i);
        char line[80];
        std::snprintf(line, sizeof line, "%u %04x %d %d\n", unsigned(n.kind), unsigned(n.flags), int(n.v), int(n.h));
        out << line;
    }
    return out.str();
}

}

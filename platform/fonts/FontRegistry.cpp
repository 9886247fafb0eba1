// Families come from fontconfig, faces from FreeType, shaping from HarfBuzz. Faces
// are opened unscaled (outlines and advances in font units) and scaled by us, so
// nothing depends on a resolution or on hinting.
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/fonts/FontCoverage.h"
#include "platform/fonts/FontLibraries_p.h"
#include "platform/fonts/FontOutlines_p.h"
#include "platform/fonts/Fonts.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace lv {

namespace {

// Makes the key under which families are stored and looked up. The cast to UInt8 matters:
// std::tolower is undefined for negative values, which a signed char would give for the UTF-8
// bytes above 127.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(UInt8(c)));
    return out;
}

// The classic Mac families: their numbers and the installed families that stand in.
struct MacFamily {
    SInt16 number;
    const char* name;
    // In order of preference: load() and resolve_family() both take the first one that is
    // installed and look no further.
    std::vector<const char*> substitutes;
};

// The order of the rows counts too: load() walks them from the top, and a family that stands in
// for several Mac families keeps the number of the first row that claims it.
const std::vector<MacFamily>& mac_families()
{
    static const std::vector<MacFamily> table = {
        { 0, "Lucida Grande", { "DejaVu Sans", "Liberation Sans", "Nimbus Sans" } },
        { 2, "New York", { "DejaVu Serif", "Nimbus Roman", "Liberation Serif" } },
        { 3, "Geneva", { "DejaVu Sans", "Liberation Sans", "Nimbus Sans" } },
        { 4, "Monaco", { "DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS" } },
        { 13, "Zapf Dingbats", { "D050000L" } },
        { 14, "Bookman", { "URW Bookman" } },
        { 15, "Helvetica Narrow", { "Nimbus Sans Narrow" } },
        { 16, "Palatino", { "P052" } },
        { 18, "Zapf Chancery", { "Z003" } },
        { 20, "Times", { "Nimbus Roman", "Liberation Serif", "DejaVu Serif" } },
        { 21, "Helvetica", { "Nimbus Sans", "Liberation Sans", "DejaVu Sans" } },
        { 22, "Courier", { "Nimbus Mono PS", "Liberation Mono", "DejaVu Sans Mono" } },
        { 23, "Symbol", { "Standard Symbols PS" } },
        { 33, "Avant Garde", { "URW Gothic" } },
        { 34, "New Century Schlbk", { "C059" } },
        { 100, "Chicago", { "DejaVu Sans", "Liberation Sans" } },
        { 101, "Charcoal", { "DejaVu Sans", "Liberation Sans" } },
        { 102, "Times New Roman", { "Liberation Serif", "Nimbus Roman" } },
        { 103, "Arial", { "Liberation Sans", "Nimbus Sans" } },
        { 104, "Courier New", { "Liberation Mono", "Nimbus Mono PS" } },
    };
    return table;
}

// Ignores case and returns a pointer into the static table, or null for a name outside it. The
// full spelling of the Schoolbook family is turned into the shortened one the table holds, so both
// reach number 34.
const MacFamily* mac_family_named(std::string_view name)
{
    std::string key = lower(name);
    if (key == "new century schoolbook")
        key = "new century schlbk";
    for (auto& f : mac_families())
        if (lower(f.name) == key)
            return &f;
    return nullptr;
}

// applFont is answered with the Geneva row, so the number in the returned row can differ from the
// one asked for. Null means the number is not a Mac family's; font_name() then tries the other
// installed families.
const MacFamily* mac_family_numbered(SInt16 number)
{
    if (number == applFont)
        number = kFontIDGeneva;
    for (auto& f : mac_families())
        if (f.number == number)
            return &f;
    return nullptr;
}

// FNV-1a: the same name gives the same number on every machine.
uint32_t name_hash(std::string_view s)
{
    uint32_t h = 2166136261u;
    for (char c : lower(s)) {
        h ^= UInt8(c);
        h *= 16777619u;
    }
    return h;
}

// What is installed and which faces are open. The name and number maps are filled once by load()
// and not changed afterwards, so they are read without the lock once registry() has returned.
// byRequest and varied grow with use and must be touched only with the mutex held, as the two open
// functions do. That lock also covers opening faces from ft, since FreeType wants one thread at a
// time there.
struct Registry {
    std::mutex mutex;
    bool loaded = false;
    std::vector<std::string> families;        // sorted
    // Two installed names that differ only in case share one key, and the later one in sorted
    // order wins.
    std::map<std::string, std::string> byLower; // lower-case name -> installed family
    // Families that stand in for a Mac family are left out: their number leads back to the Mac
    // name through mac_family_numbered().
    std::map<SInt16, std::string> numbered;   // numbers of the other installed families
    std::map<std::string, SInt16> numberOf;   // lower-case installed family -> number
    FT_Library ft = nullptr;
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> faces;
    // Keyed by lower-case family name and the bold and italic bits of the style. Only faces that
    // opened are entered, so a request that failed is tried afresh the next time.
    std::map<std::tuple<std::string, int>, std::shared_ptr<const Font>> byRequest;
    // Varied faces by file, face index, synthetic bold and italic and axis values in
    // 16.16 units (the precision a style keeps them in).
    std::map<std::tuple<std::string, long, bool, bool, std::vector<long long>>, std::shared_ptr<const Font>> varied;

    void load();
};

// Gives the registry without loading it, so that start_loading_fonts() can have the object made
// early without waiting for the fontconfig scan.
Registry& registry_object()
{
    static Registry r;
    return r;
}

// The first caller loads with the lock held, so other threads wait until the maps are complete.
// The lock is released on return and is not recursive: code that needs r.mutex must call this
// first and lock afterwards, and load() must not call back in here.
Registry& registry()
{
    Registry& r = registry_object();
    std::lock_guard lock(r.mutex);
    if (!r.loaded)
        r.load();
    return r;
}

// The thread that loads the fonts ahead of their first use. The program's exit paths stop
// it before static data is destroyed: the thread reads tables (the Mac families, the
// faces, fontconfig's set-up) that are made on first use and so may be destroyed before
// a plain static holding the thread would join it.
struct FontLoader {
    std::mutex mutex; // guards `thread` between the start and a stop on another thread
    std::thread thread;
    std::atomic<bool> stop { false };

    // Sets stop under the mutex that start_loading_fonts() holds while it checks stop and assigns
    // the thread, so either the thread is not started at all or it is seen here and joined. Work
    // run on the loading thread must not take this mutex, or the join would wait for ever.
    void join()
    {
        std::lock_guard lock(mutex);
        stop = true;
        // Joining oneself throws, so a call from the loading thread only sets the flag. A second
        // call finds nothing left to join.
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
            thread.join();
    }
    ~FontLoader() { join(); }
};

FontLoader& font_loader()
{
    static FontLoader loader;
    return loader;
}

void Registry::load()
{
    loaded = true;
    FcInit();
    // Fontconfig keeps its configuration until told to let go; nothing uses it after exit.
    std::atexit(FcFini);
    FcPatternOwner pattern(FcPatternCreate());
    FcObjectSetOwner objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    FcFontSetOwner set(FcFontList(nullptr, pattern.get(), objects.get()));
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // The first family name of a face is its own; later ones are localised aliases.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families.emplace_back(reinterpret_cast<const char*>(family));
    }
    std::sort(families.begin(), families.end());
    // Faces with the same first name but different later ones can be listed separately, so
    // duplicates are dropped. std::unique only removes neighbours and needs the sort before it;
    // the sorted order also makes the numbering below repeatable.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    for (auto& f : families)
        byLower[lower(f)] = f;

    // Mac numbers first: the installed substitute of a Mac family shares its number.
    for (auto& mac : mac_families())
        for (auto* sub : mac.substitutes)
            if (byLower.count(lower(sub))) {
                // With DejaVu Sans installed, Lucida Grande claims it first and records
                // kFontIDGeneva in place of its own 0; try_emplace then leaves the entry alone
                // when Geneva reaches the same family. font_number("DejaVu Sans") therefore gives
                // Geneva's number.
                numberOf.try_emplace(lower(sub), mac.number == 0 ? SInt16(kFontIDGeneva) : mac.number);
                break;
            }
    for (auto& f : families) {
        if (numberOf.count(lower(f)))
            continue;
        // The remainder is 0 to 30999, so numbers run from 1024 to 32023: above the Mac table,
        // whose highest is 104, and within SInt16. A taken number moves on by one, with 32023
        // wrapping to 1024. As the families are sorted, the same installed set gets the same
        // numbers each time, clashes included.
        SInt16 n = SInt16(1024 + name_hash(f) % 31000);
        while (numbered.count(n))
            n = SInt16(n == 32023 ? 1024 : n + 1);
        numbered[n] = f;
        numberOf[lower(f)] = n;
    }
    FT_Init_FreeType(&ft);
}

// The last resort of resolve_family(). Fontconfig picks the nearest font it has, so the family
// returned may bear no likeness to the name; it is empty when nothing matches. Fontconfig owns the
// matched string through the pattern, so it is copied before the pattern is released.
std::string fontconfig_match(std::string_view name)
{
    FcPatternOwner p(FcPatternCreate());
    FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(name).c_str()));
    FcConfigSubstitute(nullptr, p.get(), FcMatchPattern);
    FcDefaultSubstitute(p.get());
    FcResult result;
    FcPatternOwner m(FcFontMatch(nullptr, p.get(), &result));
    std::string family;
    FcChar8* f = nullptr;
    if (m && FcPatternGetString(m.get(), FC_FAMILY, 0, &f) == FcResultMatch)
        family = reinterpret_cast<const char*>(f);
    return family;
}

// ---- Faces -------------------------------------------------------------------------------

// What loading a glyph in font units gives, kept by its font for the face's life: a text's
// layout and its outline ask for the same few glyphs again and again, and each load parses
// the glyph anew. The outline is kept as FreeType walks it, after the synthetic bold.
struct OutlinePiece {
    enum Kind : UInt8 { Move, Line, Conic, Cubic } kind;
    // In font units. Move and Line use the first point, Conic the first two (control, end) and
    // Cubic all three; points not used stay zero.
    FT_Vector points[3];
};
struct LoadedGlyph {
    // Stays false when FreeType could not load the glyph. The entry is kept all the same, so the
    // failure is remembered too.
    bool loaded = false;
    FT_Glyph_Metrics metrics {};
    std::vector<OutlinePiece> outline;
};

class FtFont final : public Font {
public:
    // A face of a variable font is drawn at the axis values FreeType opened or set it at.
    FtFont(FtFaceOwner owned, std::string file, long index, bool synthBold, bool synthItalic)
        : m_faceOwner(std::move(owned))
        , m_face(m_faceOwner.get())
        , m_file(std::move(file))
        , m_index(index)
        , m_synthBold(synthBold)
        , m_synthItalic(synthItalic)
    {
        FT_Face face = m_face;
        m_family = face->family_name ? face->family_name : "";
        m_style = face->style_name ? face->style_name : "";
        const char* ps = FT_Get_Postscript_Name(face);
        m_postscript = ps ? ps : m_family;
        // Every scale factor in this class divides by the em, so a face that reports 0 is given
        // 1000.
        m_metrics.unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
        m_metrics.ascent = face->ascender;
        m_metrics.descent = face->descender;
        // FreeType's height is the distance between baselines and its descender is negative. With
        // height 1200, ascender 800 and descender -200 the gap is 1200 - 800 - 200 = 200; a height
        // smaller than ascent plus descent gives 0.
        m_metrics.lineGap = std::max(0, face->height - face->ascender + face->descender);
        m_metrics.maxAdvance = face->max_advance_width;
        m_metrics.underlinePosition = face->underline_position;
        m_metrics.underlineThickness = face->underline_thickness;
        // The two heights exist only from version 2 of the OS/2 table. When the table is older or
        // absent, or holds zero, the tops of H and x are measured below instead.
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version >= 2) {
            m_metrics.capHeight = os2->sCapHeight;
            m_metrics.xHeight = os2->sxHeight;
        }
        if (m_metrics.capHeight == 0)
            m_metrics.capHeight = glyph_top('H');
        if (m_metrics.xHeight == 0)
            m_metrics.xHeight = glyph_top('x');
        // The HarfBuzz objects count references: the font takes its own on hbFace, which can then
        // be let go at the end of the constructor, and hbFace holds one on the FreeType face. With
        // the scale set to the em, positions come back in font units. m_hb must exist before
        // share_design_coordinates() sets the axis values on it.
        HbFaceOwner hbFace(hb_ft_face_create_referenced(face));
        m_hb.reset(hb_font_create(hbFace.get()));
        hb_ot_font_set_funcs(m_hb.get());
        hb_font_set_scale(m_hb.get(), m_metrics.unitsPerEm, m_metrics.unitsPerEm);
        share_design_coordinates(hbFace.get());
    }

    const std::string& family() const override { return m_family; }
    const std::string& postscript_name() const override { return m_postscript; }
    const std::string& file() const override { return m_file; }
    long index() const { return m_index; }
    const std::string& style_name() const override { return m_style; }
    std::vector<SfntName> names() const override;
    const FontMetrics& metrics() const override { return m_metrics; }
    bool synthetic_bold() const override { return m_synthBold; }
    bool synthetic_italic() const override { return m_synthItalic; }
    UInt32 glyph_for(char32_t ch) const override { return FT_Get_Char_Index(m_face, ch); }
    UInt32 glyph_named(std::string_view name) const override
    {
        return FT_Get_Name_Index(m_face, std::string(name).c_str());
    }
    UInt32 glyph_count() const override { return UInt32(m_face->num_glyphs); }

    // In font units, and 0 for a glyph that cannot be loaded. Synthetic bold widens the advance by
    // a fiftieth of the em, 20 units for an em of 1000, which is also the strength the outline is
    // emboldened by and what shape() adds.
    int advance(UInt32 glyph) const override
    {
        std::lock_guard lock(m_mutex);
        const LoadedGlyph& g = loaded_glyph(glyph);
        if (!g.loaded)
            return 0;
        return int(g.metrics.horiAdvance) + (m_synthBold ? m_metrics.unitsPerEm / 50 : 0);
    }

    // The vertical bearing is the top of the glyph above the baseline, so the bottom is bearing
    // minus height. At size 10 with an em of 1000, a bearing of 700 and a height of 720 give y =
    // -0.2 and a height of 7.2. A glyph that cannot be loaded gives CGRectNull, not an empty box
    // at the origin.
    CGRect glyph_bounds(UInt32 glyph, double size) const override
    {
        std::lock_guard lock(m_mutex);
        const LoadedGlyph& g = loaded_glyph(glyph);
        if (!g.loaded)
            return CGRectNull;
        const FT_Glyph_Metrics& gm = g.metrics;
        double k = size / m_metrics.unitsPerEm;
        return CGRectMake(gm.horiBearingX * k, (gm.horiBearingY - gm.height) * k, gm.width * k, gm.height * k);
    }

    void append_outline(UInt32 glyph, double size, double x, double y, CGMutablePathRef path) const override;
    std::vector<OutlineElement> native_outline(UInt32 glyph, double size) const;
    bool quadratic_outlines() const
    {
        std::lock_guard lock(m_mutex);
        // With no buffer and a length of 0, FreeType only reports the table's size, so success
        // means that the face has the table and no outline data is copied.
        FT_ULong length = 0;
        return FT_IS_SFNT(m_face)
            && FT_Load_Sfnt_Table(m_face, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &length) == 0;
    }
    bool sfnt_table(UInt32 tag, std::vector<UInt8>& bytes) const;
    std::vector<ShapedGlyph> shape(std::u16string_view text, double size, bool kerning,
        const std::vector<FeatureSetting>& features) const override;
    std::vector<UInt32> feature_tags() const override;
    UInt16 feature_name_id(UInt32 tag) const override;
    std::vector<VariationAxis> variation_axes() const override;
    std::vector<NamedInstance> named_instances() const override;
    std::vector<double> design_coordinates() const override { return m_coordinates; }
    int pair_kerning(char32_t left, char32_t right) const override;

    // The characters the face's character map reaches, worked out once: a browser asks
    // at every redraw and the Font menu sorts faces by the languages it covers.
    const FcCharSet* character_set() const
    {
        std::lock_guard lock(m_mutex);
        // The flag is separate from the pointer so that a null result is remembered as well. The
        // set stays the font's: callers must not destroy it or use it beyond the font's life.
        if (!m_charsetKnown) {
            m_charset.reset(FcFreeTypeCharSet(m_face, nullptr));
            m_charsetKnown = true;
        }
        return m_charset.get();
    }

private:
    // HarfBuzz shapes at the axis values FreeType draws the outlines at (a named
    // instance, or the values a varied face was set to), so advances and ink agree.
    void share_design_coordinates(hb_face_t* face)
    {
        const unsigned count = hb_ot_var_get_axis_count(face);
        std::vector<FT_Fixed> fixed(count);
        // A face without axes, or whose values FreeType cannot give, leaves m_coordinates empty.
        // font_with_variations() sees the sizes differ and returns such a face unchanged.
        if (count == 0 || FT_Get_Var_Design_Coordinates(m_face, count, fixed.data()) != 0)
            return;
        std::vector<float> design(count);
        for (unsigned i = 0; i < count; ++i) {
            // FreeType's values are 16.16 fixed point: 98304 / 65536 = 1.5. HarfBuzz takes floats,
            // while m_coordinates keeps doubles, from which in_fixed_units() gets the exact fixed
            // value back.
            design[i] = float(fixed[i] / 65536.0);
            m_coordinates.push_back(fixed[i] / 65536.0);
        }
        hb_font_set_var_coords_design(m_hb.get(), design.data(), count);
    }

    // What loading a glyph gives, kept for the face's life (with m_mutex held).
    const LoadedGlyph& loaded_glyph(UInt32 glyph) const;

    // Takes no lock although it loads into the face's glyph slot, so it belongs to the
    // constructor, before the font is shared. A character the face lacks gives glyph 0, whose top
    // is then measured; a failed load gives 0.
    int glyph_top(char32_t ch)
    {
        if (FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, ch), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
            return 0;
        return int(m_face->glyph->metrics.horiBearingY);
    }

    // Declared first, released last: the HarfBuzz font holds a reference to the face.
    FtFaceOwner m_faceOwner;
    // Borrowed from m_faceOwner and initialised from it, so it must stay declared after it.
    FT_Face m_face;
    HbFontOwner m_hb;
    std::string m_family, m_style, m_postscript, m_file;
    long m_index;
    std::vector<double> m_coordinates;
    FontMetrics m_metrics;
    bool m_synthBold, m_synthItalic;
    // Guards the face's single glyph slot, which each load overwrites, and the two caches below.
    // It is not recursive: a method that holds it must not call another that takes it.
    mutable std::mutex m_mutex;
    struct CharSetRelease {
        void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
    };
    mutable std::unique_ptr<FcCharSet, CharSetRelease> m_charset;
    mutable bool m_charsetKnown = false;
    mutable std::unordered_map<UInt32, LoadedGlyph> m_glyphs;
};

std::vector<SfntName> FtFont::names() const
{
    std::lock_guard lock(m_mutex);
    std::vector<SfntName> out;
    FT_UInt count = FT_Get_Sfnt_Name_Count(m_face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(m_face, i, &n) != 0)
            continue;
        out.push_back({ n.platform_id, n.encoding_id, n.language_id, n.name_id,
            std::string(reinterpret_cast<const char*>(n.string), n.string_len) });
    }
    // A named instance of a variable font (the high half of its face index, from 1) is
    // styled by its instance's name: the file's own style name is that of its default.
    if (const unsigned instance = unsigned(m_index >> 16); instance > 0) {
        // HarfBuzz counts instances from 0, the face index from 1. The instance's names are copied
        // out under ID 2 before IDs 2 and 17 are erased, as the name wanted may itself be stored
        // under one of those. If the table has no name for the instance, the list is left as it
        // was.
        hb_face_t* face = hb_font_get_face(m_hb.get());
        const hb_ot_name_id_t style = hb_ot_var_named_instance_get_subfamily_name_id(face, instance - 1);
        std::vector<SfntName> styled;
        for (const SfntName& n : out)
            if (n.nameID == style)
                styled.push_back({ n.platform, n.encoding, n.language, 2, n.bytes });
        if (!styled.empty()) {
            std::erase_if(out, [](const SfntName& n) { return n.nameID == 2 || n.nameID == 17; });
            out.insert(out.end(), styled.begin(), styled.end());
        }
    }
    if (count == 0) {
        // Type 1 faces carry their names in the font dictionary instead.
        auto roman = [&](UInt16 id, const std::string& text) {
            if (!text.empty())
                out.push_back({ 1, 0, 0, id, text });
        };
        // The IDs are those of the name table: 1 family, 2 style, 4 full name and 6 PostScript
        // name. The full name joins the first two, so "Courier" and "Bold" give "Courier Bold"; an
        // empty text adds no entry.
        roman(1, m_family);
        roman(2, m_style);
        roman(4, m_style.empty() ? m_family : m_family + " " + m_style);
        roman(6, m_postscript);
    }
    return out;
}

// The state of drawing one glyph into a path. The matrix takes font units to the path's
// coordinates, but last stays in font units because sink_conic() does its sums before the
// transform. The open flag tells whether a contour still has to be closed.
struct OutlineSink {
    CGMutablePathRef path;
    CGAffineTransform m;
    FT_Vector last {};
    bool open = false;
};

CGPoint map(const OutlineSink& s, const FT_Vector* v) { return CGPointApplyAffineTransform({ double(v->x), double(v->y) }, s.m); }

int sink_move(const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    // The kept pieces have no closing piece, so a move closes the contour before it, and
    // append_outline() closes the last one.
    if (s->open)
        CGPathCloseSubpath(s->path);
    CGPoint p = map(*s, to);
    CGPathMoveToPoint(s->path, nullptr, p.x, p.y);
    s->last = *to;
    s->open = true;
    return 0;
}

int sink_line(const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    CGPoint p = map(*s, to);
    CGPathAddLineToPoint(s->path, nullptr, p.x, p.y);
    s->last = *to;
    return 0;
}

// Quadratic (conic) segments are raised to cubics: c1 = p0 + 2/3 (q - p0), c2 = p + 2/3 (q - p).
int sink_conic(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    // From (0, 0) with the control at (30, 60) to (60, 0), the cubic's controls are (20, 40) and
    // (40, 40). The start point is not passed in, which is why each sink function must record
    // where it ended.
    FT_Vector p0 = s->last;
    double c1x = p0.x + 2.0 / 3 * (control->x - p0.x), c1y = p0.y + 2.0 / 3 * (control->y - p0.y);
    double c2x = to->x + 2.0 / 3 * (control->x - to->x), c2y = to->y + 2.0 / 3 * (control->y - to->y);
    CGPoint a = CGPointApplyAffineTransform({ c1x, c1y }, s->m);
    CGPoint b = CGPointApplyAffineTransform({ c2x, c2y }, s->m);
    CGPoint p = map(*s, to);
    CGPathAddCurveToPoint(s->path, nullptr, a.x, a.y, b.x, b.y, p.x, p.y);
    s->last = *to;
    return 0;
}

int sink_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* s = static_cast<OutlineSink*>(user);
    CGPoint a = map(*s, c1), b = map(*s, c2), p = map(*s, to);
    CGPathAddCurveToPoint(s->path, nullptr, a.x, a.y, b.x, b.y, p.x, p.y);
    s->last = *to;
    return 0;
}

// Copies the points, as FreeType's pointers are good only during the callback. The 0 passed back
// tells FT_Outline_Decompose to go on; another value would stop the walk.
int keep_piece(std::vector<OutlinePiece>* out, OutlinePiece::Kind kind,
    std::initializer_list<const FT_Vector*> points)
{
    OutlinePiece piece { kind, {} };
    std::size_t i = 0;
    for (const FT_Vector* p : points)
        piece.points[i++] = *p;
    out->push_back(piece);
    return 0;
}

int keep_move(const FT_Vector* to, void* user)
{
    return keep_piece(static_cast<std::vector<OutlinePiece>*>(user), OutlinePiece::Move, { to });
}

int keep_line(const FT_Vector* to, void* user)
{
    return keep_piece(static_cast<std::vector<OutlinePiece>*>(user), OutlinePiece::Line, { to });
}

int keep_conic(const FT_Vector* control, const FT_Vector* to, void* user)
{
    return keep_piece(
        static_cast<std::vector<OutlinePiece>*>(user), OutlinePiece::Conic, { control, to });
}

int keep_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    return keep_piece(
        static_cast<std::vector<OutlinePiece>*>(user), OutlinePiece::Cubic, { c1, c2, to });
}

// The entry is made before the load, so FreeType is asked once for each glyph, whether or not it
// succeeds. The map does not move its elements when it grows, so a returned reference outlives
// later insertions, but it must be read with m_mutex held.
const LoadedGlyph& FtFont::loaded_glyph(UInt32 glyph) const
{
    auto [it, added] = m_glyphs.try_emplace(glyph);
    LoadedGlyph& g = it->second;
    if (!added || FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return g;
    g.loaded = true;
    // These describe the face's own glyph, without the synthetic bold; advance() adds the extra
    // width itself. A glyph that is not an outline keeps its metrics and has no pieces.
    g.metrics = m_face->glyph->metrics;
    if (m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return g;
    FT_Outline* outline = &m_face->glyph->outline;
    // Changes the outline in the face's glyph slot, which the next load overwrites, so the weight
    // is not added twice.
    if (m_synthBold)
        FT_Outline_Embolden(outline, m_metrics.unitsPerEm / 50);
    // The two zeros are the shift and delta, which leave the points in plain font units. The kept
    // pieces therefore serve every size.
    FT_Outline_Funcs funcs = { keep_move, keep_line, keep_conic, keep_cubic, 0, 0 };
    FT_Outline_Decompose(outline, &funcs, &g.outline);
    return g;
}

// Draws from the kept pieces, so a glyph that could not be loaded or has no outline adds nothing
// to the path. Size, position and slant are applied here and not stored.
void FtFont::append_outline(UInt32 glyph, double size, double x, double y, CGMutablePathRef path) const
{
    if (!path)
        return;
    std::lock_guard lock(m_mutex);
    const LoadedGlyph& g = loaded_glyph(glyph);
    // With size 10, an em of 1000 and synthetic italic, the point (100, 400) lands at x + 1 + 1
    // and y + 4: the shear moves it right by a quarter of its height, while points on the baseline
    // keep their place.
    double k = size / m_metrics.unitsPerEm;
    // Synthetic italic: the classic 0.25 shear.
    OutlineSink sink { path, { k, 0, m_synthItalic ? 0.25 * k : 0, k, x, y } };
    for (const OutlinePiece& piece : g.outline) {
        const FT_Vector* p = piece.points;
        switch (piece.kind) {
        case OutlinePiece::Move:
            sink_move(&p[0], &sink);
            break;
        case OutlinePiece::Line:
            sink_line(&p[0], &sink);
            break;
        case OutlinePiece::Conic:
            sink_conic(&p[0], &p[1], &sink);
            break;
        case OutlinePiece::Cubic:
            sink_cubic(&p[0], &p[1], &p[2], &sink);
            break;
        }
    }
    if (sink.open)
        CGPathCloseSubpath(path);
}

// The pieces of an outline as FreeType walks it, kept in the font's own order and kind.
struct NativeSink {
    std::vector<OutlineElement>* out;
    CGAffineTransform m;
};

CGPoint native_point(const NativeSink& s, const FT_Vector* v)
{
    return CGPointApplyAffineTransform({ double(v->x), double(v->y) }, s.m);
}

int native_move(const FT_Vector* to, void* user)
{
    auto* s = static_cast<NativeSink*>(user);
    // Nothing comes before the first contour. Each later move closes the one it follows, and
    // native_outline() closes the last, so moves and closes pair up.
    if (!s->out->empty())
        s->out->push_back({ OutlineElement::Close, {} });
    s->out->push_back({ OutlineElement::Move, { native_point(*s, to) } });
    return 0;
}

int native_line(const FT_Vector* to, void* user)
{
    auto* s = static_cast<NativeSink*>(user);
    s->out->push_back({ OutlineElement::Line, { native_point(*s, to) } });
    return 0;
}

int native_conic(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* s = static_cast<NativeSink*>(user);
    s->out->push_back({ OutlineElement::Quadratic, { native_point(*s, control), native_point(*s, to) } });
    return 0;
}

int native_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* s = static_cast<NativeSink*>(user);
    s->out->push_back({ OutlineElement::Cubic, { native_point(*s, c1), native_point(*s, c2), native_point(*s, to) } });
    return 0;
}

// Loads the glyph itself instead of using m_glyphs, but applies the same emboldening and shear as
// append_outline(), so both give the same shape. Here quadratic pieces are not raised to cubics,
// and the points are relative to the glyph's own origin. Any failure gives an empty list.
std::vector<OutlineElement> FtFont::native_outline(UInt32 glyph, double size) const
{
    std::vector<OutlineElement> out;
    std::lock_guard lock(m_mutex);
    if (FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0
        || m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return out;
    FT_Outline* outline = &m_face->glyph->outline;
    if (m_synthBold)
        FT_Outline_Embolden(outline, m_metrics.unitsPerEm / 50);
    const double k = size / m_metrics.unitsPerEm;
    NativeSink sink{ &out, { k, 0, m_synthItalic ? 0.25 * k : 0, k, 0, 0 } };
    FT_Outline_Funcs funcs = { native_move, native_line, native_conic, native_cubic, 0, 0 };
    FT_Outline_Decompose(outline, &funcs, &sink);
    if (!out.empty())
        out.push_back({ OutlineElement::Close, {} });
    return out;
}

// Asks twice: first with no buffer for the length, then for the bytes. A table of length 0 counts
// as present and returns true with no bytes; on failure the vector is left empty, whatever the
// caller had in it.
bool FtFont::sfnt_table(UInt32 tag, std::vector<UInt8>& bytes) const
{
    bytes.clear();
    std::lock_guard lock(m_mutex);
    FT_ULong length = 0;
    if (!FT_IS_SFNT(m_face) || FT_Load_Sfnt_Table(m_face, tag, 0, nullptr, &length) != 0)
        return false;
    bytes.resize(length);
    if (length && FT_Load_Sfnt_Table(m_face, tag, 0, bytes.data(), &length) != 0) {
        bytes.clear();
        return false;
    }
    return true;
}

std::vector<ShapedGlyph> FtFont::shape(std::u16string_view text, double size, bool kerning,
    const std::vector<FeatureSetting>& settings) const
{
    std::lock_guard lock(m_mutex);
    HbBufferOwner owned(hb_buffer_create());
    hb_buffer_t* buffer = owned.get();
    // The whole text is passed as one item, so each cluster in the result is an offset into it in
    // UTF-16 units.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0, int(text.size()));
    // Script and direction come from the text itself, one for the whole run. Text that runs right
    // to left comes back in visual order, with its clusters falling.
    hb_buffer_guess_segment_properties(buffer);
    std::vector<hb_feature_t> features;
    features.reserve(settings.size() + 1);
    // HarfBuzz kerns by default, so only turning it off needs a feature entry; the reserve above
    // leaves room for it.
    if (!kerning)
        features.push_back({ HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END });
    for (const FeatureSetting& f : settings)
        features.push_back({ hb_tag_t(f.tag), f.value, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END });
    hb_shape(m_hb.get(), buffer, features.data(), unsigned(features.size()));
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    double k = size / m_metrics.unitsPerEm;
    // Added in font units before scaling: at size 12 with an em of 1000, an advance of 500 becomes
    // (500 + 20) * 0.012 = 6.24 points instead of 6.
    double bolden = m_synthBold ? m_metrics.unitsPerEm / 50 : 0;
    std::vector<ShapedGlyph> out;
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        out.push_back({ info[i].codepoint, info[i].cluster, (pos[i].x_advance + bolden) * k, pos[i].y_advance * k,
            pos[i].x_offset * k, pos[i].y_offset * k });
    return out;
}

// The feature list of a GSUB or GPOS table in order: a feature's index is its place there.
std::vector<hb_tag_t> table_feature_tags(hb_face_t* face, hb_tag_t table)
{
    // The first call has no room to fill and returns the total; the second fills the vector and
    // sets count to the number written.
    unsigned count = hb_ot_layout_table_get_feature_tags(face, table, 0, nullptr, nullptr);
    std::vector<hb_tag_t> tags(count);
    hb_ot_layout_table_get_feature_tags(face, table, 0, &count, tags.data());
    tags.resize(count);
    return tags;
}

std::vector<UInt32> FtFont::feature_tags() const
{
    std::lock_guard lock(m_mutex);
    hb_face_t* face = hb_font_get_face(m_hb.get());
    std::vector<UInt32> out;
    // Tags keep the order in which they are first met, substitution features before positioning
    // ones. A tag in both tables is listed once.
    for (hb_tag_t table : { HB_OT_TAG_GSUB, HB_OT_TAG_GPOS }) {
        // A table lists a feature once for each script and language that uses it.
        for (hb_tag_t tag : table_feature_tags(face, table))
            if (std::find(out.begin(), out.end(), tag) == out.end())
                out.push_back(tag);
    }
    return out;
}

UInt16 FtFont::feature_name_id(UInt32 tag) const
{
    std::lock_guard lock(m_mutex);
    hb_face_t* face = hb_font_get_face(m_hb.get());
    for (hb_tag_t table : { HB_OT_TAG_GSUB, HB_OT_TAG_GPOS }) {
        const std::vector<hb_tag_t> tags = table_feature_tags(face, table);
        // The same tag can stand at several places in a table, and not every one need carry a
        // name, so the search goes on past those without a label and into the second table before
        // giving up.
        for (unsigned index = 0; index < tags.size(); ++index) {
            hb_ot_name_id_t label = HB_OT_NAME_ID_INVALID;
            if (tags[index] == tag
                && hb_ot_layout_feature_get_name_ids(face, table, index, &label, nullptr, nullptr, nullptr, nullptr)
                && label != HB_OT_NAME_ID_INVALID)
                return UInt16(label);
        }
    }
    return kNoFontNameID;
}

std::vector<VariationAxis> FtFont::variation_axes() const
{
    std::lock_guard lock(m_mutex);
    hb_face_t* face = hb_font_get_face(m_hb.get());
    unsigned count = hb_ot_var_get_axis_count(face);
    std::vector<hb_ot_var_axis_info_t> infos(count);
    hb_ot_var_get_axis_infos(face, 0, &count, infos.data());
    // Kept in the font's own order, since font_with_variations() pairs these axes with
    // design_coordinates() by position.
    std::vector<VariationAxis> out;
    for (unsigned i = 0; i < count; ++i)
        out.push_back({ infos[i].tag, UInt16(infos[i].name_id), infos[i].min_value, infos[i].default_value,
            infos[i].max_value });
    return out;
}

std::vector<NamedInstance> FtFont::named_instances() const
{
    std::lock_guard lock(m_mutex);
    hb_face_t* face = hb_font_get_face(m_hb.get());
    const unsigned count = hb_ot_var_get_named_instance_count(face);
    std::vector<NamedInstance> out;
    for (unsigned i = 0; i < count; ++i) {
        unsigned axes = hb_ot_var_get_axis_count(face);
        std::vector<float> coords(axes);
        // axes goes in as the room in coords and comes out as the number written; only that many
        // values are passed on.
        hb_ot_var_named_instance_get_design_coords(face, i, &axes, coords.data());
        out.push_back({ UInt16(hb_ot_var_named_instance_get_subfamily_name_id(face, i)),
            std::vector<double>(coords.begin(), coords.begin() + axes) });
    }
    return out;
}

// Shapes the pair with and without kerning and returns the difference. The size equals the em, so
// the scale is 1 and the result is in font units: a first advance of 580 kerned and 620 plain
// gives -40. The second glyph's offset is counted because a font may move that glyph instead. A
// pair that does not give two glyphs, such as a ligature, gives 0. Takes no lock, as shape() does.
int FtFont::pair_kerning(char32_t left, char32_t right) const
{
    std::u16string pair;
    pair += char16_t(left);
    pair += char16_t(right);
    auto kerned = shape(pair, m_metrics.unitsPerEm, true, {});
    auto plain = shape(pair, m_metrics.unitsPerEm, false, {});
    if (kerned.size() != 2 || plain.size() != 2)
        return 0;
    return int(std::lround((kerned[0].xAdvance + kerned[1].xOffset) - (plain[0].xAdvance + plain[1].xOffset)));
}

// Opens the best face of a family for the asked weight and slant.
std::shared_ptr<const Font> open_face(const std::string& family, Style face)
{
    // registry() takes and releases the same mutex, so it has to come before the lock.
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Only bold and italic choose a face. Other style bits are dropped from the key, so an
    // underlined request shares the plain face.
    auto key = std::make_tuple(lower(family), int(face & (bold | italic)));
    if (auto it = r.byRequest.find(key); it != r.byRequest.end())
        return it->second;
    FcPatternOwner p(FcPatternCreate());
    FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(p.get(), FC_WEIGHT, (face & bold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p.get(), FC_SLANT, (face & italic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, p.get(), FcMatchPattern);
    FcDefaultSubstitute(p.get());
    FcResult result;
    FcPatternOwner m(FcFontMatch(nullptr, p.get(), &result));
    if (!m)
        return nullptr;
    FcChar8* file = nullptr;
    // These hold when the match lacks a value: a face that states no weight or slant counts as
    // regular and upright, and is emboldened or slanted if the request asks for it.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetString(m.get(), FC_FILE, 0, &file);
    FcPatternGetInteger(m.get(), FC_INDEX, 0, &index);
    FcPatternGetInteger(m.get(), FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(m.get(), FC_SLANT, 0, &slant);
    std::string path = file ? reinterpret_cast<const char*>(file) : "";
    FT_Face opened = nullptr;
    if (path.empty() || FT_New_Face(r.ft, path.c_str(), index, &opened) != 0)
        return nullptr;
    FtFaceOwner ftFace(opened);
    // Synthesis fills in only what the matched face lacks. A medium face found for a bold request
    // is emboldened, a demibold one is used as it is, and an oblique face already counts as
    // slanted.
    bool synthBold = (face & bold) && weight < FC_WEIGHT_DEMIBOLD;
    bool synthItalic = (face & italic) && slant == FC_SLANT_ROMAN;
    auto font = std::make_shared<FtFont>(std::move(ftFace), path, index, synthBold, synthItalic);
    r.byRequest[key] = font;
    return font;
}

// Rounds to the nearest 1/65536, so 1.5 becomes 98304. Whole numbers can be compared and used as
// map keys without the trouble of nearly equal doubles.
long long in_fixed_units(double value) { return std::llround(value * 65536.0); }

// Opens the face's file again (the variable face itself, not a named instance) at the
// given axis values.
std::shared_ptr<const Font> open_varied_face(const FtFont& base, const std::vector<long long>& fixed)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Drops the named instance held in the high half: 0x30000, instance 3 of face 0, becomes 0.
    // Nothing is lost, as the instance's axis values are already part of the given ones.
    const long index = base.index() & 0xFFFF;
    auto key = std::make_tuple(base.file(), index, base.synthetic_bold(), base.synthetic_italic(), fixed);
    if (auto it = r.varied.find(key); it != r.varied.end())
        return it->second;
    FT_Face opened = nullptr;
    if (FT_New_Face(r.ft, base.file().c_str(), index, &opened) != 0)
        return nullptr;
    FtFaceOwner ftFace(opened);
    std::vector<FT_Fixed> coords(fixed.begin(), fixed.end());
    // Must come before the FtFont is made: its constructor reads the axis values from the face to
    // hand them to HarfBuzz.
    if (FT_Set_Var_Design_Coordinates(opened, FT_UInt(coords.size()), coords.data()) != 0)
        return nullptr;
    auto font = std::make_shared<FtFont>(std::move(ftFace), base.file(), index, base.synthetic_bold(),
        base.synthetic_italic());
    r.varied[key] = font;
    return font;
}

}

void start_loading_fonts()
{
    // Statics are destroyed in the reverse of the order they were made in. Making the registry and
    // the Mac table before the loader means that its destructor joins the thread while both still
    // exist.
    registry_object();
    (void)mac_families();
    FontLoader& loader = font_loader();
    static std::once_flag started;
    std::call_once(started, [&loader] {
        std::lock_guard lock(loader.mutex);
        // A stop may come before the start; then no thread is made, as nobody would be left to
        // join it.
        if (loader.stop)
            return;
        loader.thread = std::thread([&loader] {
            registry();
            if (loader.stop)
                return;
            // The face every window's labels use, plain and bold, opened ready.
            font_for_number(kFontIDGeneva, 0);
            font_for_number(kFontIDGeneva, bold);
            // Every family's faces, which the Font menu lists at the end of start-up:
            // opening them all is the longest single step of start-up, and here it runs
            // beside the windows being made instead of before the first page.
            prepare_installed_font_list([] { return font_loader().stop.load(); });
        });
    });
}

// The flag is looked at between steps and does not cut one short, so this can wait for a step in
// progress, such as the first scan of the installed families.
void stop_loading_fonts() { font_loader().join(); }

std::vector<std::string> installed_families() { return registry().families; }

std::string resolve_family(std::string_view name)
{
    Registry& r = registry();
    if (auto it = r.byLower.find(lower(name)); it != r.byLower.end())
        return it->second;
    if (auto* mac = mac_family_named(name))
        for (auto* sub : mac->substitutes)
            if (auto it = r.byLower.find(lower(sub)); it != r.byLower.end())
                return it->second;
    // A PostScript-style name ("Helvetica-Bold") resolves through its family part.
    if (auto dash = name.find('-'); dash != std::string_view::npos && dash > 0)
        return resolve_family(name.substr(0, dash));
    return fontconfig_match(name);
}

SInt16 font_number(std::string_view name)
{
    if (auto* mac = mac_family_named(name))
        return mac->number;
    Registry& r = registry();
    if (auto it = r.numberOf.find(lower(name)); it != r.numberOf.end())
        return it->second;
    return kInvalidFontFamily;
}

std::string font_name(SInt16 number)
{
    if (number == applFont)
        number = kFontIDGeneva;
    if (auto* mac = mac_family_numbered(number))
        return mac->name;
    Registry& r = registry();
    if (auto it = r.numbered.find(number); it != r.numbered.end())
        return it->second;
    return {};
}

std::shared_ptr<const Font> font_for_number(SInt16 number, Style face)
{
    // An unknown number falls back to the system font, so null comes back only when no face can be
    // opened.
    std::string name = font_name(number);
    if (name.empty())
        name = font_name(systemFont);
    return open_face(resolve_family(name), face);
}

std::shared_ptr<const Font> font_for_name(std::string_view name, Style face)
{
    // "Family-Bold", "Family-Italic", "Family-BoldItalic" ask for the face.
    if (auto dash = name.find('-'); dash != std::string_view::npos) {
        // Searches everything after the first hyphen, so "SemiBold" also counts as bold and
        // "BoldOblique" sets both bits. The bits are added to those the caller passed; none are
        // taken away.
        std::string style = lower(name.substr(dash + 1));
        if (style.find("bold") != std::string::npos)
            face |= bold;
        if (style.find("italic") != std::string::npos || style.find("oblique") != std::string::npos)
            face |= italic;
    }
    std::string family = resolve_family(name);
    return family.empty() ? nullptr : open_face(family, face);
}

std::shared_ptr<const Font> font_covering(char32_t ch, Style face)
{
    // Separate from the registry's mutex and held only for the search. The family found is
    // remembered for each character, including the empty answer, so the costly sort runs once for
    // a character.
    static std::mutex mutex;
    static std::map<char32_t, std::string> families; // "" when nothing covers it
    std::string family;
    {
        registry(); // fontconfig is initialised there
        std::lock_guard lock(mutex);
        auto it = families.find(ch);
        if (it != families.end()) {
            family = it->second;
        } else {
            FcPatternOwner p(FcPatternCreate());
            FcCharSetOwner set(FcCharSetCreate());
            FcCharSetAddChar(set.get(), FcChar32(ch));
            FcPatternAddCharSet(p.get(), FC_CHARSET, set.get());
            FcConfigSubstitute(nullptr, p.get(), FcMatchPattern);
            FcDefaultSubstitute(p.get());
            FcResult result;
            // Gives the fonts by closeness to the request, and the first ones need not have the
            // character, so each one's own set is checked. Its strings belong to the set and are
            // copied before it is released.
            FcFontSetOwner sorted(FcFontSort(nullptr, p.get(), FcFalse, nullptr, &result));
            for (int i = 0; sorted && i < sorted->nfont; ++i) {
                FcCharSet* has = nullptr;
                FcChar8* name = nullptr;
                if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch
                    && FcCharSetHasChar(has, FcChar32(ch))
                    && FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch) {
                    family = reinterpret_cast<const char*>(name);
                    break;
                }
            }
            families[ch] = family;
        }
    }
    if (family.empty())
        return nullptr;
    auto font = open_face(family, face);
    // The face opened for the family must really hold the glyph (a family's faces can
    // differ in coverage).
    if (font && font->glyph_for(ch) == 0)
        font = open_face(family, 0);
    return font && font->glyph_for(ch) != 0 ? font : nullptr;
}

std::shared_ptr<const Font> font_with_variations(const std::shared_ptr<const Font>& font,
    const std::vector<VariationSetting>& settings)
{
    const auto* base = dynamic_cast<const FtFont*>(font.get());
    if (!base || settings.empty())
        return font;
    // Both lists follow the font's axis order and are paired by position, which is why differing
    // sizes end the attempt.
    const std::vector<VariationAxis> axes = base->variation_axes();
    const std::vector<double> own = base->design_coordinates();
    if (axes.empty() || own.size() != axes.size())
        return font;
    std::vector<long long> fixed, ownFixed;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        // An axis that is not mentioned keeps the value the face has now. When a tag is given
        // twice the last finite value counts, held to the axis's range: 950 on an axis from 100 to
        // 900 becomes 900.
        double value = own[i];
        for (const VariationSetting& s : settings)
            if (s.tag == axes[i].tag && std::isfinite(s.value))
                value = std::clamp(s.value, axes[i].minimum, axes[i].maximum);
        fixed.push_back(in_fixed_units(value));
        ownFixed.push_back(in_fixed_units(own[i]));
    }
    // Compared in 16.16 units, so settings that change nothing give back the caller's own font and
    // no second face is opened.
    if (fixed == ownFixed)
        return font;
    auto varied = open_varied_face(*base, fixed);
    // A face that cannot be opened again is still better drawn at its own values than not at all.
    return varied ? varied : font;
}

double text_width(const Font& font, std::u16string_view text, double size, bool kerning)
{
    double w = 0;
    for (auto& g : font.shape(text, size, kerning))
        w += g.xAdvance;
    return w;
}

// The pen moves by each glyph's advance, while the offsets shift only that glyph and are not
// carried on to the next one.
void append_text_outline(const Font& font, std::u16string_view text, double size, double x, double y,
    CGMutablePathRef path, bool kerning)
{
    for (auto& g : font.shape(text, size, kerning)) {
        font.append_outline(g.glyph, size, x + g.xOffset, y + g.yOffset, path);
        x += g.xAdvance;
        y += g.yAdvance;
    }
}

// Only fonts made in this file have a character set to count; any other kind of Font gives 0, as
// does a face whose set could not be worked out.
UInt32 mapped_character_count(const Font& font)
{
    const auto* face = dynamic_cast<const FtFont*>(&font);
    const FcCharSet* set = face ? face->character_set() : nullptr;
    return set ? UInt32(FcCharSetCount(set)) : 0;
}

// Counts the characters of the language's set that the face has. Set against language_size() it
// gives the share covered: 50 out of 200 is a quarter. A language fontconfig does not know gives 0
// in both, so a caller has to check before dividing.
UInt32 language_coverage(const Font& font, std::string_view language)
{
    const auto* face = dynamic_cast<const FtFont*>(&font);
    const FcCharSet* set = face ? face->character_set() : nullptr;
    const FcCharSet* wanted = FcLangGetCharSet(reinterpret_cast<const FcChar8*>(std::string(language).c_str()));
    return set && wanted ? UInt32(FcCharSetIntersectCount(set, wanted)) : 0;
}

UInt32 language_size(std::string_view language)
{
    // The copy gives fontconfig a string that ends in a null, which a string_view need not have.
    // The set returned is fontconfig's own and is not released here.
    const FcCharSet* wanted = FcLangGetCharSet(reinterpret_cast<const FcChar8*>(std::string(language).c_str()));
    return wanted ? UInt32(FcCharSetCount(wanted)) : 0;
}

std::vector<OutlineElement> native_outline(const Font& font, UInt32 glyph, double size)
{
    const auto* ft = dynamic_cast<const FtFont*>(&font);
    return ft ? ft->native_outline(glyph, size) : std::vector<OutlineElement>{};
}

bool quadratic_outlines(const Font& font)
{
    const auto* ft = dynamic_cast<const FtFont*>(&font);
    return ft && ft->quadratic_outlines();
}

// Clears the bytes before anything else, so a font of another kind also leaves the caller with an
// empty vector and not with old data.
bool sfnt_table(const Font& font, UInt32 tag, std::vector<UInt8>& bytes)
{
    const auto* ft = dynamic_cast<const FtFont*>(&font);
    bytes.clear();
    return ft && ft->sfnt_table(tag, bytes);
}
}

// Colours, fonts, pens, brushes and the canvas over QPainter; the bitmap with its own BMP reader
// and writer (so that bit count, palette and header survive a round trip), icons, and the picture
// class with its registry of graphic formats by extension and clipboard format.
#include "ui/graphics/Graphics.h"
#include "rtl/TypInfo.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "rtl/Exceptions.h"
#include "rtl/FileNames.h"
#include "rtl/Streams.h"
#include "ui/graphics/BmpFile.h"
#include "ui/graphics/Resources.h"
#include "ui/kernel/Controls_p.h"

namespace {

// The classic Windows colour scheme, indexed by COLOR_xxx.
constexpr TColor kSystemColors[] = {
    0xC0C0C0, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xE1FFFF,
};

// Resolves a system colour reference first, then builds a Qt value whose alpha is always fully
// opaque.
QRgb ToRgb(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Drops the alpha channel; the red, green and blue bytes carry over unchanged.
TColor FromRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// TRect keeps Right and Bottom as exclusive edges, so its width and height map straight onto the
// QRect size.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Reads from the current position to the end of the stream, so it consumes everything that
// follows; at the end of the stream it returns an empty vector without reading.
std::vector<std::uint8_t> ReadRest(TStream* stream)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream->Size() - stream->Position()));
    if (!bytes.empty())
        stream->ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

// An empty vector writes nothing and leaves the stream as it is.
void WriteAll(TStream* stream, const std::vector<std::uint8_t>& bytes)
{
    if (!bytes.empty())
        stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

// A negative colour is a reference into the system scheme whose low byte is the index, so it is
// resolved through GetSysColor; non-negative colours are already RGB and pass through unchanged.
TColor ColorToRGB(TColor color)
{
    if (color < 0)
        return GetSysColor(color & 0xFF);
    return color;
}

// An index outside the table yields 0 rather than reading past its end.
int GetSysColor(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kSystemColors)))
        return 0;
    return kSystemColors[index];
}

// ---------------------------------------------------------------------------------------------

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}

TFont::TFont() = default;

// An identical source returns early, so listeners get no change notification for an assign that
// alters nothing; a source that is not a font goes to the base class, which decides whether it can
// be assigned.
void TFont::Assign(TPersistent* Source)
{
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        if (*this == *f)
            return;
        FName = f->FName;
        FSize = f->FSize;
        FStyle = f->FStyle;
        FColor = f->FColor;
        FCharset = f->FCharset;
        FPitch = f->FPitch;
        FOrientation = f->FOrientation;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TFont::SetOrientation(int v)
{
    if (v == FOrientation)
        return;
    FOrientation = v;
    Changed();
}

// Compares the same seven fields Assign copies; two fonts that differ only in a field outside this
// list compare equal.
bool TFont::operator==(const TFont& o) const
{
    return FName == o.FName && FSize == o.FSize && FStyle == o.FStyle && FColor == o.FColor &&
           FCharset == o.FCharset && FPitch == o.FPitch && FOrientation == o.FOrientation;
}

// Each generated setter leaves the object untouched and fires no OnChange when the value is
// already the same, so callers can set values freely without flooding listeners.
#define VT_SETTER(Class, Name, Type, Field) \
    void Class::Set##Name(Type v)           \
    {                                       \
        if (Field == v)                     \
            return;                         \
        Field = v;                          \
        Changed();                          \
    }

VT_SETTER(TFont, Name, const String&, FName)
VT_SETTER(TFont, Size, int, FSize)
VT_SETTER(TFont, Style, TFontStyles, FStyle)
VT_SETTER(TFont, Color, TColor, FColor)
VT_SETTER(TFont, Charset, TFontCharset, FCharset)
VT_SETTER(TFont, Pitch, TFontPitch, FPitch)
VT_SETTER(TPen, Color, TColor, FColor)
VT_SETTER(TPen, Width, int, FWidth)
VT_SETTER(TPen, Style, TPenStyle, FStyle)
VT_SETTER(TPen, Mode, TPenMode, FMode)
VT_SETTER(TBrush, Color, TColor, FColor)
VT_SETTER(TBrush, Style, TBrushStyle, FStyle)
#undef VT_SETTER

int TFont::Height() const { return -(FSize * FPixelsPerInch + 36) / 72; }

// Inverse of Height, rounding to the nearest point: at 96 pixels per inch, Size 9 gives Height
// -(864 + 36) / 72 = -12; SetHeight(-12) gives (12 * 72 + 48) / 96 = 9, and SetHeight(15) takes 15
// * 4 / 5 = 12 character pixels, which is again size 9.
void TFont::SetHeight(int v)
{
    // A negative height is the character height; a positive one includes the internal leading,
    // which we take as a fifth of the cell.
    const int chars = v < 0 ? -v : v * 4 / 5;
    SetSize((chars * 72 + FPixelsPerInch / 2) / FPixelsPerInch);
}

namespace {

// What makes one Qt font differ from another.
struct QtFontKey {
    // Only fields that change the QFont form the key; colour and orientation are applied when
    // drawing, so fonts that differ only in those share one cached QFont.
    String name;
    int size;
    TFontStyles style;
    TFontPitch pitch;
    bool operator==(const QtFontKey&) const = default;
};

// A point size of zero or below is raised to 1. Fixed pitch is forced only for fpFixed; the other
// pitches leave Qt's default as it is.
QFont MakeQFont(const QtFontKey& key)
{
    QFont f(vt::ToQString(key.name));
    f.setPointSize(std::max(key.size, 1));
    f.setBold(key.style.Contains(fsBold));
    f.setItalic(key.style.Contains(fsItalic));
    f.setUnderline(key.style.Contains(fsUnderline));
    f.setStrikeOut(key.style.Contains(fsStrikeOut));
    if (key.pitch == fpFixed)
        f.setFixedPitch(true);
    return f;
}

}  // namespace

// The program draws in a handful of fonts: each is made once per thread (Qt's fonts are
// resolved per thread), so that Qt finds its face and metrics once, not for every text that
// is measured or drawn.
QFont TFont::ToQFont() const
{
    // When the cache is full it is emptied wholesale rather than trimmed, and the next distinct
    // fonts refill it from scratch.
    constexpr std::size_t kMostKept = 64;
    thread_local std::vector<std::pair<QtFontKey, QFont>> made;
    const QtFontKey key{FName, FSize, FStyle, FPitch};
    // Lookup is a linear scan by key; a hit returns a copy of the stored QFont, which Qt shares
    // implicitly.
    for (const auto& [madeKey, font] : made)
        if (madeKey == key)
            return font;
    if (made.size() == kMostKept)
        made.clear();
    made.emplace_back(key, MakeQFont(key));
    return made.back().second;
}

// Unlike TFont::Assign, this notifies even when the source already holds the same values.
void TPen::Assign(TPersistent* Source)
{
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// The brush owns its bitmap, which is always a private copy made by SetBitmap.
TBrush::~TBrush() { delete FBitmap; }

void TBrush::Assign(TPersistent* Source)
{
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        FColor = b->FColor;
        FStyle = b->FStyle;
        // The bitmap goes through SetBitmap so this brush gets its own copy rather than sharing
        // the source's.
        SetBitmap(b->FBitmap);
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// Passing null clears the pattern; otherwise the brush keeps a copy, so the caller keeps ownership
// of v.
void TBrush::SetBitmap(TBitmap* v)
{
    delete FBitmap;
    FBitmap = nullptr;
    if (v) {
        FBitmap = new TBitmap;
        FBitmap->Assign(v);
    }
    Changed();
}

// ---------------------------------------------------------------------------------------------
// TCanvas

TCanvas::TCanvas() : FFont(new TFont), FPen(new TPen), FBrush(new TBrush) {}

// The canvas owns its font, pen and brush, which are created in the constructor.
TCanvas::~TCanvas()
{
    delete FFont;
    delete FPen;
    delete FBrush;
}

// The canvas does not own a bound painter; binding null makes the next drawing call ask
// CreateHandle for one.
void TCanvas::BindPainter(QPainter* painter) { FPainter = painter; }

// Asks for a painter on demand, but it can still return null when CreateHandle makes none, so
// callers check the result.
HDC TCanvas::Handle()
{
    RequirePainter();
    return FPainter;
}

// CreateHandle is the hook that derived canvases override; it runs only while no painter is bound.
void TCanvas::RequirePainter()
{
    if (!FPainter)
        CreateHandle();
}

// Without a painter or device the clip is the empty rectangle. An unclipped painter reports its
// whole device, so a 640 x 480 target gives (0, 0, 640, 480), with Right and Bottom exclusive.
TRect TCanvas::ClipRect() const
{
    if (!FPainter || !FPainter->device())
        return TRect{};
    QRect r = FPainter->hasClipping() ? FPainter->clipBoundingRect().toRect()
                                      : QRect(0, 0, FPainter->device()->width(), FPainter->device()->height());
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// Saves the painter state before narrowing the clip, so each call must be paired with
// RestoreClipRect, which pops that state again; an unmatched call leaves the painter clipped.
void TCanvas::IntersectClipRect(const TRect& r)
{
    if (QPainter* p = Handle()) {
        p->save();
        p->setClipRect(ToQRect(r), Qt::IntersectClip);
    }
}

void TCanvas::RestoreClipRect()
{
    if (QPainter* p = Handle())
        p->restore();
}

void TCanvas::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange(this);
}

// The styles table is indexed by the pen's style value, so its order must follow that enumeration.
// A width of 0 or 1 becomes Qt's cosmetic width 0, one device pixel whatever the transform.
void TCanvas::ApplyPen()
{
    if (FPen->Style() == psClear) {
        FPainter->setPen(Qt::NoPen);
    } else {
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
        QPen pen(vt::ToQColor(FPen->Color()));
        pen.setWidth(FPen->Width() <= 1 ? 0 : FPen->Width());
        pen.setStyle(styles[FPen->Style()]);
        FPainter->setPen(pen);
    }
    // Three pen modes map onto Qt raster operations; every other mode paints normally over the
    // target.
    switch (FPen->Mode()) {
    case pmXor: FPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case pmNot: FPainter->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case pmNotXor: FPainter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    default: FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    }
}

// A non-empty bitmap takes precedence over colour and style and is tiled as a texture brush;
// otherwise the styles table, indexed by the brush style value, picks the pattern.
void TCanvas::ApplyBrush()
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern,
                                            Qt::DiagCrossPattern};
    if (FBrush->Bitmap() && !FBrush->Bitmap()->Empty())
        FPainter->setBrush(QBrush(FBrush->Bitmap()->Image()));
    else
        FPainter->setBrush(QBrush(vt::ToQColor(FBrush->Color()), styles[FBrush->Style()]));
}

void TCanvas::ApplyFont() const
{
    FPainter->setFont(FFont->ToQFont());
}

// A clear brush fills nothing. Changing fires before the pixels change and Changed fires after, so
// listeners can act on both sides of the drawing.
void TCanvas::FillRect(const TRect& r)
{
    RequirePainter();
    if (!FPainter || FBrush->Style() == bsClear)
        return;
    Changing();
    ApplyBrush();
    FPainter->fillRect(ToQRect(r), FPainter->brush());
    Changed();
}

// Draws a one-pixel frame in the brush colour, not the pen's, along the inside of r: for r = (0,
// 0, 10, 5) the right column is x = 9 and the bottom row is y = 4. Empty or inverted rectangles
// draw nothing.
void TCanvas::FrameRect(const TRect& r)
{
    RequirePainter();
    if (!FPainter || r.Width() <= 0 || r.Height() <= 0)
        return;
    Changing();
    const QColor c = vt::ToQColor(FBrush->Color());
    FPainter->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    FPainter->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    FPainter->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    FPainter->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
    Changed();
}

// The class library's shapes exclude the right and bottom edge of their bounding box.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    RequirePainter();
    if (!FPainter)
        return;
    Changing();
    ApplyPen();
    ApplyBrush();
    // QPainter's one-pixel outline covers x to x + w inclusive, so the size is reduced by one:
    // Rectangle(0, 0, 10, 10) calls drawRect(0, 0, 9, 9), which touches pixels 0 to 9 but not
    // column or row 10.
    FPainter->drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    RequirePainter();
    if (!FPainter)
        return;
    ApplyPen();
    ApplyBrush();
    // The corner arguments are the full size of the corner ellipse, while Qt wants its radii,
    // hence the halving: x3 = 8 becomes a radius of 4.
    FPainter->drawRoundedRect(QRectF(x1, y1, x2 - x1 - 1, y2 - y1 - 1), x3 / 2.0, y3 / 2.0);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    RequirePainter();
    if (!FPainter)
        return;
    ApplyPen();
    ApplyBrush();
    // The same one-pixel reduction as Rectangle keeps the right and bottom edge out of the
    // ellipse.
    FPainter->drawEllipse(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    Changed();
}

namespace {
QPolygon ToPolygon(const std::vector<TPoint>& points)
{
    QPolygon poly;
    for (const TPoint& p : points)
        poly << QPoint(p.X, p.Y);
    return poly;
}
}  // namespace

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    RequirePainter();
    if (!FPainter)
        return;
    ApplyPen();
    ApplyBrush();
    // The polygon is closed and filled with the brush; the pen position is left where it was.
    FPainter->drawPolygon(ToPolygon(points));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    RequirePainter();
    if (!FPainter)
        return;
    ApplyPen();
    // Only the outline is drawn. The pen position then moves to the last point, so a following
    // LineTo continues from it; an empty list leaves the position alone.
    FPainter->drawPolyline(ToPolygon(points));
    if (!points.empty())
        FPenPos = points.back();
    Changed();
}

void TCanvas::MoveTo(int x, int y) { FPenPos = Point(x, y); }

// Like the class library, the end point itself is not drawn.
void TCanvas::LineTo(int x, int y)
{
    RequirePainter();
    if (FPainter) {
        ApplyPen();
        // To leave out the end point, the line stops one step short along its longer axis: from
        // (0, 0) to (10, 4) there are 10 steps, so it ends at (9, 3.6). A zero-length line draws
        // nothing, and the pen position moves to (x, y) even without a painter.
        const int dx = x - FPenPos.X, dy = y - FPenPos.Y;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        if (steps > 0) {
            const double ex = x - static_cast<double>(dx) / steps;
            const double ey = y - static_cast<double>(dy) / steps;
            FPainter->drawLine(QPointF(FPenPos.X, FPenPos.Y), QPointF(ex, ey));
        }
        Changed();
    }
    FPenPos = Point(x, y);
}

TColor TCanvas::Pixels(int x, int y) const
{
    // Reads only from the canvas's own image and never through a painter; no image or a point
    // outside it gives -1.
    QImage* image = TargetImage();
    if (!image || !image->valid(x, y))
        return -1;
    return FromRgb(image->pixel(x, y));
}

void TCanvas::SetPixels(int x, int y, TColor c)
{
    // Writes straight into the image when the point lies inside it; otherwise it falls back to a
    // one-pixel fill through the painter.
    QImage* image = TargetImage();
    if (image && image->valid(x, y)) {
        image->setPixel(x, y, ToRgb(c));
        Changed();
        return;
    }
    RequirePainter();
    if (FPainter)
        FPainter->fillRect(x, y, 1, 1, vt::ToQColor(c));
}

void TCanvas::TextOut(int x, int y, const String& text)
{
    RequirePainter();
    if (FPainter) {
        ApplyFont();
        const QFontMetrics fm(FFont->ToQFont());
        const QString s = vt::ToQString(text);
        // A turned font turns the text about its top-left corner.
        FPainter->save();
        FPainter->translate(x, y);
        // Orientation is in tenths of a degree, counterclockwise, while Qt turns clockwise with y
        // growing down, hence the negation: 900 turns the text to run upward.
        FPainter->rotate(-FFont->Orientation() / 10.0);
        // The background box is the text's advance by the font's line height, drawn in the turned
        // frame so it turns with the text.
        if (FBrush->Style() != bsClear)
            FPainter->fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), vt::ToQColor(FBrush->Color()));
        FPainter->setPen(vt::ToQColor(FFont->Color()));
        // Qt places text on its baseline, so adding the ascent makes y the top of the text.
        FPainter->drawText(0, fm.ascent(), s);
        FPainter->restore();
        Changed();
    }
    // The pen position moves past the text horizontally, even when nothing could be drawn.
    FPenPos = Point(x + TextWidth(text), y);
}

void TCanvas::TextRect(const TRect& r, int x, int y, const String& text)
{
    RequirePainter();
    if (!FPainter)
        return;
    // The fill covers all of r, not just the text, and both the fill and the text are clipped to r
    // until the restore.
    FPainter->save();
    FPainter->setClipRect(ToQRect(r), Qt::IntersectClip);
    if (FBrush->Style() != bsClear)
        FPainter->fillRect(ToQRect(r), vt::ToQColor(FBrush->Color()));
    ApplyFont();
    const QFontMetrics fm(FFont->ToQFont());
    FPainter->setPen(vt::ToQColor(FFont->Color()));
    FPainter->drawText(x, y + fm.ascent(), vt::ToQString(text));
    FPainter->restore();
    Changed();
}

int TCanvas::TextWidth(const String& text) const { return TextExtent(text).cx; }
int TCanvas::TextHeight(const String& text) const { return TextExtent(text).cy; }

TSize TCanvas::TextExtent(const String& text) const
{
    const QFontMetrics fm(FFont->ToQFont());
    // The height is the font's line height whatever the text, so an empty string still measures
    // one line high.
    return TSize{fm.horizontalAdvance(vt::ToQString(text)), fm.height()};
}

namespace {

// "&x" marks an accelerator: the ampersand is dropped (and "&&" is one literal ampersand).
QString StripPrefix(const QString& s, bool keep)
{
    // With keep set the string is returned as it is.
    if (keep)
        return s;
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An ampersand followed by anything is skipped and the next character kept, so "&File"
        // gives "File" and "A&&B" gives "A&B"; a trailing ampersand stays.
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

}  // namespace

// Turns the flags into Qt alignment and options. DT_CALCRECT draws nothing and instead resizes r
// to fit the text; otherwise the text is drawn in r and the height of the area used is returned.
int TCanvas::DrawText(const String& text, TRect& r, unsigned flags)
{
    const QFont font = FFont->ToQFont();
    const QFontMetrics fm(font);
    QString s = StripPrefix(vt::ToQString(text), flags & DT_NOPREFIX);
    if (flags & DT_EXPANDTABS)
        s.replace('\t', QString(8, ' '));
    int qtFlags = (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (flags & DT_SINGLELINE)
        qtFlags |= (flags & DT_VCENTER) ? Qt::AlignVCenter : (flags & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        qtFlags |= Qt::AlignTop;
    if (flags & DT_WORDBREAK && !(flags & DT_SINGLELINE))
        qtFlags |= Qt::TextWordWrap;
    // A single line has its line breaks turned into spaces, so Qt lays it out on one line.
    if (flags & DT_SINGLELINE)
        s.replace('\n', ' ');
    // Eliding measures against the full width of r, after prefixes and tabs have already been
    // handled.
    if (flags & DT_END_ELLIPSIS)
        s = fm.elidedText(s, Qt::ElideRight, r.Width());
    const QRect bounds = ToQRect(r);
    if (flags & DT_CALCRECT) {
        // Without word wrap the measuring box is effectively unbounded, so the width found is that
        // of the longest line; with it, the current width of r (at least 1) is the wrap width.
        // Vertical alignment is dropped so the box is measured from its top.
        const int width = (flags & DT_WORDBREAK) ? std::max(bounds.width(), 1) : 100000;
        const QRect need = fm.boundingRect(QRect(bounds.left(), bounds.top(), width, 100000),
                                           (qtFlags & ~(Qt::AlignVCenter | Qt::AlignBottom)) | Qt::AlignTop, s);
        // Only Right and Bottom change: empty text gives zero width but one line of height, so r =
        // (10, 10, 10, 10) with a 15-pixel font becomes (10, 10, 10, 25) and 15 is returned.
        r.Right = r.Left + (s.isEmpty() ? 0 : need.width());
        r.Bottom = r.Top + (s.isEmpty() ? fm.height() : need.height());
        return r.Height();
    }
    RequirePainter();
    // Without a painter nothing is drawn and one line height is returned.
    if (!FPainter)
        return fm.height();
    ApplyFont();
    FPainter->setPen(vt::ToQColor(FFont->Color()));
    QRect used;
    // DT_NOCLIP lets text spill outside r; otherwise a clip is pushed and popped around the
    // drawing.
    if (flags & DT_NOCLIP)
        FPainter->drawText(bounds, qtFlags | Qt::TextDontClip, s, &used);
    else {
        FPainter->save();
        FPainter->setClipRect(bounds, Qt::IntersectClip);
        FPainter->drawText(bounds, qtFlags, s, &used);
        FPainter->restore();
    }
    Changed();
    return used.height();
}

TSize TCanvas::TabbedTextOut(int x, int y, const String& text, const std::vector<int>& tabStops, int tabOrigin)
{
    RequirePainter();
    // The font is applied to the painter here, since TabbedText itself only sets the pen colour
    // for each piece.
    if (FPainter)
        ApplyFont();
    return TabbedText(x, y, text, tabStops, tabOrigin, FPainter);
}

TSize TCanvas::TabbedTextExtent(const String& text, const std::vector<int>& tabStops) const
{
    // Measuring passes no painter, so TabbedText only advances the position without drawing.
    return TabbedText(0, 0, text, tabStops, 0, nullptr);
}

TSize TCanvas::TabbedText(int x, int y, const String& text, const std::vector<int>& tabStops, int tabOrigin,
                          QPainter* painter) const
{
    // Walks the text piece by piece between tabs: each piece is drawn at pos when there is a
    // painter, pos advances by the piece's width, and a tab moves pos to the next stop. Several
    // stops are used in order, relative to tabOrigin, and once they run out the default spacing of
    // eight average characters takes over. The result is the width covered from x and the line
    // height.
    const QFontMetrics fm(FFont->ToQFont());
    // One stop repeats at its own distance, as the system's tabbed text does.
    const int interval = tabStops.size() == 1 && tabStops[0] > 0 ? tabStops[0] : 8 * fm.averageCharWidth();
    int pos = x;
    std::size_t stop = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = text.find('\t', start);
        const String piece = text.substr(start, tab == String::npos ? String::npos : tab - start);
        if (painter) {
            painter->setPen(vt::ToQColor(FFont->Color()));
            painter->drawText(pos, y + fm.ascent(), vt::ToQString(piece));
        }
        pos += fm.horizontalAdvance(vt::ToQString(piece));
        if (tab == String::npos)
            break;
        int next;
        if (tabStops.size() > 1 && stop < tabStops.size())
            next = tabOrigin + tabStops[stop++];
        else
            next = tabOrigin + ((pos - tabOrigin) / interval + 1) * interval;
        // A stop already behind the text never moves pos backwards; the next piece then starts
        // right after the previous one.
        pos = std::max(next, pos);
        start = tab + 1;
    }
    return TSize{pos - x, fm.height()};
}

// Draws with XOR and no fill, so drawing the same rectangle twice removes it again; the painter
// state is saved and restored around the drawing.
void TCanvas::DrawFocusRect(const TRect& r)
{
    RequirePainter();
    if (!FPainter)
        return;
    FPainter->save();
    QPen pen(Qt::black, 0, Qt::DotLine);
    FPainter->setPen(pen);
    FPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    FPainter->restore();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    // A null or empty graphic draws nothing and reports nothing. The graphic is drawn at its
    // natural size with its top-left at (x, y).
    if (!graphic || graphic->Empty())
        return;
    RequirePainter();
    if (!FPainter)
        return;
    graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    RequirePainter();
    if (!FPainter)
        return;
    // The graphic is scaled into r; each graphic's Draw decides how that is done.
    graphic->Draw(this, r);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    RequirePainter();
    // Pixels are copied only when the source canvas has an image of its own; a canvas without one
    // is no source and nothing happens.
    QImage* from = source ? source->TargetImage() : nullptr;
    if (!FPainter || !from)
        return;
    // A different, active painter of the source is ended and begun again on the same image before
    // its pixels are read.
    if (source->FPainter && source->FPainter != FPainter && source->FPainter->isActive())
        source->FPainter->end(), source->FPainter->begin(from);
    FPainter->drawImage(ToQRect(dest), *from, ToQRect(sourceRect));
    Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* source, const TRect& sourceRect, TColor transparentColor)
{
    RequirePainter();
    if (!FPainter || !source)
        return;
    // Works on an ARGB copy of the source part: every pixel equal to transparentColor, compared
    // without alpha, is replaced by the brush colour, and the result is drawn scaled into dest.
    // The source bitmap itself is not changed.
    QImage part = source->Image().copy(ToQRect(sourceRect)).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToRgb(transparentColor) | 0xFF000000u;
    const QRgb fill = ToRgb(FBrush->Color());
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if ((part.pixel(x, y) | 0xFF000000u) == key)
                part.setPixel(x, y, fill | 0xFF000000u);
    FPainter->drawImage(ToQRect(dest), part);
    Changed();
}

// ---------------------------------------------------------------------------------------------
// TGraphic

void TGraphic::SetTransparent(bool v)
{
    if (FTransparent == v)
        return;
    FTransparent = v;
    Changed();
}

void TGraphic::SetModified(bool v)
{
    // Setting true goes through Changed, so OnChange fires as well; setting false only clears the
    // flag, without notification.
    if (v)
        Changed();
    else
        FModified = false;
}

void TGraphic::Changed()
{
    // Every change marks the graphic modified before listeners run, so a handler already sees
    // Modified as true.
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::LoadFromFile(const String& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& fileName)
{
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

void TGraphic::LoadFromClipboardFormat(unsigned format, const std::vector<std::uint8_t>& data)
{
    // The bytes are copied into a memory stream and rewound, so LoadFromStream sees them from the
    // first byte; the format value is not looked at here.
    TMemoryStream stream;
    WriteAll(&stream, data);
    stream.SetPosition(0);
    LoadFromStream(&stream);
}

std::vector<std::uint8_t> TGraphic::SaveToClipboardFormat(unsigned& format)
{
    TMemoryStream stream;
    SaveToStream(&stream);
    stream.SetPosition(0);
    return ReadRest(&stream);
}

// ---------------------------------------------------------------------------------------------
// TBitmap and the BMP format

namespace {

constexpr char kInvalidBitmap[] = "Bitmap image is not valid";

// Pixels of that size, or the resource error when the memory for them cannot be had.
QImage NewImage(int width, int height)
{
    // Negative sizes are clamped to 0. A zero width or height gives a null image without an error,
    // whereas a null image for a positive size means the pixels could not be allocated.
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    if (image.isNull() && width > 0 && height > 0)
        throw EOutOfResources("Out of system resources");
    return image;
}

int BitCount(TPixelFormat f)
{
    // Bits per pixel for each format; pf24bit and any format not listed count as 24.
    switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: return 15;
    case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;
    }
}

// Formats above 8 bits get no palette. pf1bit is black and white, and pf4bit has 16 fixed colours.
std::vector<TColor> DefaultPalette(TPixelFormat f)
{
    std::vector<TColor> pal;
    if (f == pf1bit)
        return {clBlack, clWhite};
    if (f == pf4bit)
        return {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,
                clGray, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite};
    // The cube gives 6 * 6 * 6 = 216 colours in steps of 51 from 0 to 255; the ramp fills the
    // remaining 40 entries with greys 8, 14, and so on up to 242, making 256.
    if (f == pf8bit) {
        // A 6 x 6 x 6 colour cube followed by a grey ramp.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    pal.push_back(RGB(r * 51, g * 51, b * 51));
        for (int i = 0; static_cast<int>(pal.size()) < 256; ++i)
            pal.push_back(RGB(i * 6 + 8, i * 6 + 8, i * 6 + 8));
    }
    return pal;
}

// Reads values at absolute offsets with a bounds check, so a truncated file raises the
// invalid-bitmap error instead of reading past the end.
struct ByteReader {
    const std::vector<std::uint8_t>& b;
    std::size_t pos;
    std::uint32_t U32(std::size_t at) const
    {
        if (at + 4 > b.size())
            throw EInvalidGraphic(kInvalidBitmap);
        return vt::GetU32(&b[at]);
    }
    std::uint16_t U16(std::size_t at) const
    {
        if (at + 2 > b.size())
            throw EInvalidGraphic(kInvalidBitmap);
        return vt::GetU16(&b[at]);
    }
};

// Rows are padded to whole 32-bit words: a 5-pixel 1-bit row takes 4 bytes, a 3-pixel 24-bit row
// (72 bits) takes 12, and a 5-pixel 24-bit row (120 bits) takes 16.
int RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Picks the palette entry with the smallest squared RGB distance, ties going to the lower index.
// Answers are memoised per colour in the cache the caller passes in, so one cache must only be
// used with one palette.
int NearestIndex(const std::vector<TColor>& pal, QRgb c, std::map<QRgb, int>& cache)
{
    auto it = cache.find(c);
    if (it != cache.end())
        return it->second;
    int best = 0;
    long bestDist = -1;
    for (std::size_t i = 0; i < pal.size(); ++i) {
        const long dr = GetRValue(pal[i]) - qRed(c), dg = GetGValue(pal[i]) - qGreen(c), db = GetBValue(pal[i]) - qBlue(c);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    cache[c] = best;
    return best;
}

}  // namespace

TBitmap::TBitmap() : FImage(new QImage) {}

// The canvas goes first, because its destructor releases the painter that draws on FImage.
TBitmap::~TBitmap()
{
    delete FCanvas;
    delete FImage;
}

namespace {
// A canvas that draws on its bitmap's image with a painter it creates and owns. The painter is
// made only when drawing needs one, and Release ends it so the image can be replaced.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override { Release(); }
    // Gives Pixels, SetPixels and CopyRect direct access to the bitmap's image.
    QImage* TargetImage() const override { return &FBitmap->Image(); }
    void Release()
    {
        // Only a painter this canvas made is ended, and the binding is cleared first so no call
        // reaches a deleted painter.
        if (!FOwn)
            return;
        BindPainter(nullptr);
        delete FOwn;
        FOwn = nullptr;
    }

protected:
    void CreateHandle() override
    {
        // An empty bitmap gets no painter, so drawing on its canvas does nothing until the bitmap
        // has a size.
        if (FBitmap->Empty())
            return;
        FOwn = new QPainter(&FBitmap->Image());
        BindPainter(FOwn);
    }

private:
    TBitmap* FBitmap;
    QPainter* FOwn = nullptr;
};
}  // namespace

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas) {
        FCanvas = new TBitmapCanvas(this);
        // The canvas's OnChange marks this bitmap modified and notifies the bitmap's own
        // listeners, so drawing on it counts as a change.
        FCanvas->OnChange = [this](TObject*) { TGraphic::Changed(); };
    }
    return FCanvas;
}

QImage& TBitmap::Image() { return *FImage; }
const QImage& TBitmap::Image() const { return *FImage; }

// For callers that edit Image() directly, which fires nothing by itself.
void TBitmap::ImageChanged() { Changed(); }

bool TBitmap::Empty() const { return FImage->isNull() || FImage->width() == 0 || FImage->height() == 0; }
// A null image keeps the size asked for in FEmptyWidth and FEmptyHeight: SetWidth(10) on an empty
// bitmap records width 10 on a null 10 x 0 image, and a later SetHeight(5) then makes the real 10
// x 5 image.
int TBitmap::Width() const { return FImage->isNull() ? FEmptyWidth : FImage->width(); }
int TBitmap::Height() const { return FImage->isNull() ? FEmptyHeight : FImage->height(); }
void TBitmap::SetWidth(int v) { SetSize(v, Height()); }
void TBitmap::SetHeight(int v) { SetSize(Width(), v); }

void TBitmap::SetSize(int w, int h)
{
    // The same size is a no-op that sends no notification.
    if (w == Width() && h == Height())
        return;
    Resize(w, h);
    Changed();
}

// Painters keep the old image alive; the canvas lets go of its painter before the pixels change.
void TBitmap::Resize(int w, int h)
{
    if (FCanvas)
        static_cast<TBitmapCanvas*>(FCanvas)->Release();
    QImage next = NewImage(w, h);
    // The new image starts white and the old pixels are drawn at its top-left, so growing keeps
    // the picture and pads it with white, while shrinking crops from the right and bottom.
    next.fill(Qt::white);
    if (!FImage->isNull() && !next.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, *FImage);
    }
    *FImage = next;
    // A null result remembers the size asked for; a real image carries its own size, so both
    // fields go back to 0.
    FEmptyWidth = next.isNull() ? std::max(w, 0) : 0;
    FEmptyHeight = next.isNull() ? std::max(h, 0) : 0;
}

void TBitmap::SetPixelFormat(TPixelFormat v)
{
    if (FPixelFormat == v)
        return;
    FPixelFormat = v;
    // Changing the format replaces the palette with the default one and, for paletted formats,
    // moves each pixel to its nearest palette colour while the image itself stays 32-bit. Formats
    // above 8 bits leave the pixels as they are.
    FPalette = DefaultPalette(v);
    if (!FPalette.empty() && !Empty()) {
        std::map<QRgb, int> cache;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                FImage->setPixel(x, y, ToRgb(FPalette[NearestIndex(FPalette, FImage->pixel(x, y), cache)]));
    }
    Changed();
}

void TBitmap::SetMonochrome(bool v)
{
    if (v != Monochrome())
        SetPixelFormat(v ? pf1bit : pfDevice);
}

void TBitmap::SetPalette(const std::vector<TColor>& colors)
{
    // The palette is stored as given and the pixels are not requantised; SaveToBytes maps the
    // pixels onto it when writing a paletted format.
    FPalette = colors;
    Changed();
}

TColor TBitmap::TransparentColor() const
{
    // In automatic mode, or when no colour was set, the bottom-left pixel is the transparent
    // colour. The result always carries PaletteRelativeFlag, so callers that want the plain colour
    // mask it off.
    TColor c = FTransparentColor;
    if (FTransparentMode == tmAuto || c == clDefault)
        c = Empty() ? clDefault : FromRgb(FImage->pixel(0, Height() - 1));
    return ColorToRGB(c) | PaletteRelativeFlag;
}

void TBitmap::SetTransparentColor(TColor v)
{
    FTransparentColor = v;
    // Setting clDefault switches back to automatic mode; any other colour fixes it.
    FTransparentMode = v == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode v)
{
    // Switching to fixed mode without a colour freezes the one automatic mode would pick now;
    // switching to automatic forgets the fixed colour.
    if (v == tmAuto)
        FTransparentColor = clDefault;
    else if (FTransparentColor == clDefault)
        FTransparentColor = TransparentColor() & ~PaletteRelativeFlag;
    FTransparentMode = v;
    Changed();
}

void TBitmap::Assign(TPersistent* Source)
{
    // A bitmap source is deep-copied with all its settings. Another graphic is drawn at the
    // top-left of this bitmap once it is resized to the graphic's size, and a null source empties
    // the bitmap. Anything else goes to the base class.
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (FCanvas)
            static_cast<TBitmapCanvas*>(FCanvas)->Release();
        *FImage = b->FImage->copy();
        FEmptyWidth = b->FEmptyWidth;
        FEmptyHeight = b->FEmptyHeight;
        FPixelFormat = b->FPixelFormat;
        FPalette = b->FPalette;
        FTransparentColor = b->FTransparentColor;
        FTransparentMode = b->FTransparentMode;
        // Going through SetTransparent means the flag's own notification fires only when the flag
        // actually changes.
        SetTransparent(b->Transparent());
        Changed();
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        Resize(g->Width(), g->Height());
        Canvas()->Draw(0, 0, g);
        Changed();
        return;
    }
    if (!Source) {
        Resize(0, 0);
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

// Reads a DIB (BITMAPINFOHEADER or a later version, or the old BITMAPCOREHEADER) with its
// colour table; uncompressed or bit-field pixels; bottom-up or top-down rows.
void TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& bytes)
{
    // Accepts the data with or without the 14-byte file header; only when that header is present
    // is the pixel offset read from it, at byte 10.
    ByteReader r{bytes, 0};
    std::size_t info = 0;
    std::size_t pixelsAt = 0;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        info = 14;
        pixelsAt = r.U32(10);
    }
    // The header size tells the versions apart: 12 is the old core header with 16-bit fields and
    // 3-byte palette entries, while 40 or more is the info header and its later versions.
    const std::uint32_t headerSize = r.U32(info);
    int width, height, bits;
    std::uint32_t compression = 0, colorsUsed = 0;
    int paletteEntrySize = 4;
    if (headerSize == 12) {
        width = r.U16(info + 4);
        height = static_cast<std::int16_t>(r.U16(info + 6));
        bits = r.U16(info + 10);
        paletteEntrySize = 3;
    } else if (headerSize >= 40) {
        width = static_cast<std::int32_t>(r.U32(info + 4));
        height = static_cast<std::int32_t>(r.U32(info + 8));
        bits = r.U16(info + 14);
        compression = r.U32(info + 16);
        colorsUsed = r.U32(info + 32);
    } else {
        throw EInvalidGraphic(kInvalidBitmap);
    }
    // A negative height means the rows are stored top-down.
    const bool topDown = height < 0;
    height = std::abs(height);
    // Only uncompressed data (0) and bit fields (3) are read; run-length compressed data is
    // rejected.
    if (width <= 0 || height <= 0 || (compression != 0 && compression != 3))
        throw EInvalidGraphic(kInvalidBitmap);
    // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8; these defaults apply
    // until masks are read.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    std::size_t tableAt = info + headerSize;
    if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (compression == 3) {
        // Headers of 52 bytes or more carry the masks inside them, after the first 40 bytes; a
        // plain 40-byte header is followed by the three masks, which push the colour table 12
        // bytes further.
        const std::size_t maskAt = headerSize >= 52 ? info + 40 : tableAt;
        for (int i = 0; i < 3; ++i)
            masks[i] = r.U32(maskAt + 4 * i);
        if (headerSize < 52)
            tableAt += 12;
    }
    std::vector<TColor> palette;
    if (bits <= 8) {
        // A colorsUsed of 0 means a full table of 2 to the power of the bit count, so 256 entries
        // for 8 bits.
        const std::uint32_t count = colorsUsed ? colorsUsed : (1u << bits);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = tableAt + i * paletteEntrySize;
            if (at + 3 > bytes.size())
                throw EInvalidGraphic(kInvalidBitmap);
            // Table entries are stored in the order blue, green, red.
            palette.push_back(RGB(bytes[at + 2], bytes[at + 1], bytes[at]));
        }
        tableAt += count * paletteEntrySize;
    }
    // Without a file header the pixels start right after the colour table.
    if (!pixelsAt)
        pixelsAt = tableAt;
    const int stride = RowBytes(width, bits);
    // The whole pixel area is checked to fit before decoding, so the per-pixel reads below need no
    // bounds checks of their own.
    if (pixelsAt + static_cast<std::size_t>(stride) * height > bytes.size())
        throw EInvalidGraphic(kInvalidBitmap);

    // Scales a masked channel to 0..255: for mask 0x7C00 the shift is 10 and the maximum 31, so a
    // field of 31 gives 255 and 16 gives 16 * 255 / 31 = 131. A zero mask reads as 0.
    auto channel = [](std::uint32_t value, std::uint32_t mask) {
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const std::uint32_t max = mask >> shift;
        return static_cast<int>(((value & mask) >> shift) * 255 / max);
    };
    QImage image = NewImage(width, height);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* src = bytes.data() + pixelsAt + static_cast<std::size_t>(stride) * row;
        // Row 0 of the data is the bottom image row unless the height was negative.
        const int y = topDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            QRgb c;
            if (bits <= 8) {
                const int perByte = 8 / bits;
                // Pixels fill each byte from its high bits: at 4 bits, x = 3 is the low nibble of
                // byte 1; at 1 bit, x = 0 is bit 7 of byte 0. An index beyond the palette gives
                // black.
                const int index = (src[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1 << bits) - 1);
                c = index < static_cast<int>(palette.size()) ? ToRgb(palette[index]) : qRgb(0, 0, 0);
            } else if (bits == 16) {
                const std::uint32_t v = vt::GetU16(src + 2 * x);
                c = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
            } else if (bits == 24) {
                // 24-bit pixels are stored in the order blue, green, red.
                c = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            } else if (bits == 32) {
                const std::uint32_t v = vt::GetU32(src + 4 * x);
                c = qRgb(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
            } else {
                throw EInvalidGraphic(kInvalidBitmap);
            }
            image.setPixel(x, y, c);
        }
    }
    // The current image, canvas and palette are touched only after the whole file has decoded, so
    // a bad file throws and leaves the bitmap as it was.
    if (FCanvas)
        static_cast<TBitmapCanvas*>(FCanvas)->Release();
    *FImage = image;
    FPalette = palette;
    switch (bits) {
    case 1: FPixelFormat = pf1bit; break;
    case 4: FPixelFormat = pf4bit; break;
    case 8: FPixelFormat = pf8bit; break;
    // A 16-bit image counts as pf16bit only when bit fields give a 6-bit green mask (5-6-5);
    // otherwise it is 5-5-5, which is pf15bit.
    case 16: FPixelFormat = (compression == 3 && masks[1] == 0x07E0) ? pf16bit : pf15bit; break;
    case 24: FPixelFormat = pf24bit; break;
    default: FPixelFormat = pf32bit; break;
    }
    Changed();
}

// The headers (masks for 16-bit 5-6-5), the colour table, then the rows bottom-up.
std::vector<std::uint8_t> TBitmap::SaveToBytes() const
{
    // pf15bit is written as 16 bits per pixel without masks, and only pf16bit writes 5-6-5 bit
    // fields. A paletted format with no palette of its own uses the default one.
    const int bits = BitCount(FPixelFormat) == 15 ? 16 : BitCount(FPixelFormat);
    const bool bitFields = FPixelFormat == pf16bit;
    const std::vector<TColor> palette = bits <= 8 ? (FPalette.empty() ? DefaultPalette(FPixelFormat) : FPalette)
                                                  : std::vector<TColor>{};
    const int w = Width(), h = Height();
    const int stride = RowBytes(w, bits);
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride) * h;
    std::vector<std::uint8_t> b = vt::BmpHeaders({.Width = w,
                                                  .Height = h,
                                                  .Bits = bits,
                                                  .ImageSize = imageSize,
                                                  .Palette = palette,
                                                  .ColorsUsed = static_cast<std::uint32_t>(palette.size()),
                                                  .BitFields565 = bitFields});
    std::map<QRgb, int> cache;
    // Rows are written bottom-up, starting from the last image row.
    for (int y = h - 1; y >= 0; --y) {
        // Each row starts zeroed, so padding bytes and the fourth byte of 32-bit pixels stay 0,
        // and paletted indices can be ORed in.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < w; ++x) {
            const QRgb c = FImage->pixel(x, y);
            if (bits <= 8) {
                const int perByte = 8 / bits;
                const int index = NearestIndex(palette, c, cache);
                row[x / perByte] |= static_cast<std::uint8_t>(index << ((perByte - 1 - x % perByte) * bits));
            } else if (bits == 16) {
                // Keeps the top bits of each channel: white (255, 255, 255) becomes 0xFFFF as
                // 5-6-5 and 0x7FFF as 5-5-5.
                const std::uint16_t v = bitFields
                    ? static_cast<std::uint16_t>(((qRed(c) >> 3) << 11) | ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3))
                    : static_cast<std::uint16_t>(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
                // The low byte is written first.
                row[2 * x] = static_cast<std::uint8_t>(v);
                row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            } else {
                // 24- and 32-bit pixels are written blue, green, red, with the fourth byte of
                // 32-bit pixels left at 0.
                const int n = bits / 8;
                row[n * x] = static_cast<std::uint8_t>(qBlue(c));
                row[n * x + 1] = static_cast<std::uint8_t>(qGreen(c));
                row[n * x + 2] = static_cast<std::uint8_t>(qRed(c));
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Reads the rest of the stream, so the bitmap must be the last thing in it.
void TBitmap::LoadFromStream(TStream* stream) { LoadFromBytes(ReadRest(stream)); }

void TBitmap::SaveToStream(TStream* stream) { WriteAll(stream, SaveToBytes()); }

void TBitmap::LoadFromResourceName(void* instance, const String& name)
{
    LoadFromBytes(vt::ResourceBytes(name, RT_BITMAP));
}

void TBitmap::LoadFromClipboardFormat(unsigned format, const std::vector<std::uint8_t>& data)
{
    // Clipboard data goes through the same reader as files, which takes it with or without the
    // file header.
    LoadFromBytes(data);
}

std::vector<std::uint8_t> TBitmap::SaveToClipboardFormat(unsigned& format)
{
    // The clipboard gets the same bytes a save to a stream writes.
    format = CF_BITMAP;
    return SaveToBytes();
}

// A transparent bitmap leaves out the pixels of its transparent colour.
namespace {
// The image with every pixel of the key colour made transparent.
QImage MaskedImage(const QImage& image, TColor keyColor)
{
    // Works on an ARGB copy and compares the key with alpha forced on, after PaletteRelativeFlag
    // is removed so the flag does not reach the RGB value. A matching pixel becomes 0, which is
    // fully transparent.
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToRgb(keyColor & ~PaletteRelativeFlag) | 0xFF000000u;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return masked;
}
}  // namespace

void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    // Draws scaled into rect. A transparent bitmap builds a masked copy on every draw, so the
    // image itself keeps its key colour.
    QPainter* p = canvas->Handle();
    if (!p)
        return;
    const QRect target = ToQRect(rect);
    if (!Transparent()) {
        p->drawImage(target, *FImage);
        return;
    }
    p->drawImage(target, MaskedImage(*FImage, TransparentColor()));
}

// ---------------------------------------------------------------------------------------------
// TIcon

TIcon::TIcon() : FImage(new QImage) {}
TIcon::~TIcon() { delete FImage; }

void TIcon::Assign(TPersistent* Source)
{
    if (auto* i = dynamic_cast<TIcon*>(Source)) {  // shared until either is changed
        *FImage = *i->FImage;
        FData = i->FData;
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {  // its transparent colour becomes the icon's mask
        *FImage = MaskedImage(b->Image(), b->TransparentColor());
        FData.reset();
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

bool TIcon::Empty() const { return FImage->isNull(); }
// The size comes only from what was loaded or assigned, and an empty icon measures 0 by 0.
int TIcon::Width() const { return FImage->isNull() ? 0 : FImage->width(); }
int TIcon::Height() const { return FImage->isNull() ? 0 : FImage->height(); }

void TIcon::SetWidth(int v)
{
    throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::SetHeight(int v)
{
    throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::LoadFromStream(TStream* stream)
{
    // The whole rest of the stream is read, so the icon must be the last thing in it. The bytes
    // are decoded through Qt's ICO reader and kept in FData, so saving writes them back unchanged.
    std::vector<std::uint8_t> data = ReadRest(stream);
    QImage image;
    if (!image.loadFromData(data.data(), static_cast<int>(data.size()), "ICO"))
        throw EInvalidGraphic("Icon image is not valid");
    *FImage = image.convertToFormat(QImage::Format_ARGB32);
    FData = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
    Changed();
}

void TIcon::SaveToStream(TStream* stream)
{
    // Encodes an ICO from the image only when no bytes are kept, and keeps the result for later
    // saves; an empty icon without bytes writes nothing.
    if (!FData && !FImage->isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        FImage->save(&buffer, "ICO");
        FData = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    }
    if (FData)
        WriteAll(stream, *FData);
}

void TIcon::LoadFromResourceName(void* instance, const String& name)
{
    // The resource's bytes go through the same path as a stream load.
    TMemoryStream stream;
    WriteAll(&stream, vt::ResourceBytes(name, RT_ICON));
    stream.SetPosition(0);
    LoadFromStream(&stream);
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect)
{
    // The icon is drawn scaled into rect with its own alpha; no key colour is applied here.
    if (QPainter* p = canvas->Handle())
        p->drawImage(ToQRect(rect), *FImage);
}

QImage& TIcon::Image() { return *FImage; }

// ---------------------------------------------------------------------------------------------
// TPicture and its format registry

namespace {

struct FileFormat {
    String extension;  // lower case, without the dot
    String description;
    // Factory that makes an empty graphic of the registered class.
    TGraphicClass graphicClass;
};

std::vector<FileFormat>& FileFormats()
{
    // Built on first use, so registrations made from other static initialisers find the list
    // ready; bitmaps and icons are registered from the start.
    static std::vector<FileFormat> formats = {
        {"bmp", "Bitmaps", &vt::CreateGraphic<TBitmap>},
        {"ico", "Icons", &vt::CreateGraphic<TIcon>},
    };
    return formats;
}

std::map<unsigned, TGraphicClass>& ClipboardFormats()
{
    // Each clipboard format maps to one graphic class; CF_BITMAP starts out mapped to bitmaps.
    static std::map<unsigned, TGraphicClass> formats = {{CF_BITMAP, &vt::CreateGraphic<TBitmap>}};
    return formats;
}

String ClassNameOf(TGraphicClass graphicClass)
{
    // Makes a throwaway instance only to ask its class name, since the factories carry no name of
    // their own.
    std::unique_ptr<TGraphic> sample(graphicClass());
    return sample->ClassName();
}

TGraphicClass ClassByName(const String& name)
{
    // File formats are searched before clipboard formats, and the first class whose name matches,
    // ignoring case, wins. Each check builds an instance, so a lookup costs one construction per
    // registration checked.
    for (const FileFormat& f : FileFormats())
        if (SameText(ClassNameOf(f.graphicClass), name))
            return f.graphicClass;
    for (const auto& [format, graphicClass] : ClipboardFormats())
        if (SameText(ClassNameOf(graphicClass), name))
            return graphicClass;
    return nullptr;
}

}  // namespace

String UnknownPictureExtensionMessage(const String& extension)
{
    return "Unknown picture file extension (." + extension + ")";
}

TPicture::~TPicture() { delete FGraphic; }

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPicture::Adopt(TGraphic* graphic)
{
    // Takes ownership of graphic, deleting the one held before, and forwards the new graphic's
    // changes to this picture's OnChange. Null leaves the picture empty, and the picture reports a
    // change in every case.
    delete FGraphic;
    FGraphic = graphic;
    if (FGraphic)
        FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::Assign(TPersistent* Source)
{
    if (!Source) {
        Adopt(nullptr);
        return;
    }
    // A picture or graphic source is copied through SetGraphic, so this picture never shares the
    // source's graphic object.
    if (auto* p = dynamic_cast<TPicture*>(Source)) {
        SetGraphic(p->Graphic());
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(g);
        return;
    }
    TPersistent::Assign(Source);
}

void TPicture::SetGraphic(TGraphic* v)
{
    if (!v) {
        Adopt(nullptr);
        return;
    }
    // The copy is made by the registered class of the same name and then assigned from v; a class
    // registered for no file or clipboard format cannot be copied and throws.
    TGraphicClass graphicClass = ClassByName(v->ClassName());
    TGraphic* copy = graphicClass ? graphicClass() : nullptr;
    if (!copy)
        throw EInvalidGraphic("Unknown picture format " + v->ClassName());
    copy->Assign(v);
    Adopt(copy);
}

TBitmap* TPicture::Bitmap()
{
    // Any graphic that is not a bitmap, icons included, is deleted and replaced by an empty
    // bitmap, so asking for Bitmap can discard the current picture.
    if (!dynamic_cast<TBitmap*>(FGraphic))
        Adopt(new TBitmap);
    return static_cast<TBitmap*>(FGraphic);
}

TIcon* TPicture::Icon()
{
    // As with Bitmap, any graphic that is not an icon is discarded for an empty icon.
    if (!dynamic_cast<TIcon*>(FGraphic))
        Adopt(new TIcon);
    return static_cast<TIcon*>(FGraphic);
}

void TPicture::LoadFromFile(const String& fileName)
{
    // Matching uses the lower-cased extension without its dot, so "Photo.BMP" looks up "bmp".
    String ext = LowerCase(ExtractFileExt(fileName));
    if (!ext.empty() && ext[0] == '.')
        ext.erase(0, 1);
    for (const FileFormat& f : FileFormats()) {
        if (f.extension == ext) {
            // The graphic is held by unique_ptr while it loads, so a failed load deletes it and
            // leaves the current graphic in place.
            std::unique_ptr<TGraphic> graphic(f.graphicClass());
            graphic->LoadFromFile(fileName);
            Adopt(graphic.release());
            return;
        }
    }
    throw EInvalidGraphic(UnknownPictureExtensionMessage(ext));
}

void TPicture::SaveToFile(const String& fileName)
{
    // An empty picture writes no file at all.
    if (FGraphic)
        FGraphic->SaveToFile(fileName);
}

void TPicture::LoadFromClipboardFormat(unsigned format, const std::vector<std::uint8_t>& data)
{
    // The format picks the class, and the data is handed to that class's own clipboard loader.
    auto it = ClipboardFormats().find(format);
    if (it == ClipboardFormats().end())
        throw EInvalidGraphic("Unsupported clipboard format");
    std::unique_ptr<TGraphic> graphic(it->second());
    graphic->LoadFromClipboardFormat(format, data);
    Adopt(graphic.release());
}

void TPicture::ReadData(TStream* stream)
{
    // Reads the form WriteData writes: one length byte, that many bytes of class name, then the
    // graphic's own data. An empty name means no graphic, and the graphic loads from the rest of
    // the stream.
    std::uint8_t length = 0;
    stream->ReadBuffer(&length, 1);
    String name(length, '\0');
    if (length)
        stream->ReadBuffer(name.data(), length);
    if (name.empty()) {
        Adopt(nullptr);
        return;
    }
    TGraphicClass graphicClass = ClassByName(name);
    if (!graphicClass)
        throw EInvalidGraphic("Unknown picture format " + name);
    std::unique_ptr<TGraphic> graphic(graphicClass());
    graphic->LoadFromStream(stream);
    Adopt(graphic.release());
}

void TPicture::WriteData(TStream* stream)
{
    const String name = FGraphic ? FGraphic->ClassName() : String();
    // The class name is written with a one-byte length, so it must fit in 255 bytes to be read
    // back.
    const auto length = static_cast<std::uint8_t>(name.size());
    stream->WriteBuffer(&length, 1);
    if (length)
        stream->WriteBuffer(name.data(), length);
    if (FGraphic)
        FGraphic->SaveToStream(stream);
}

void TPicture::RegisterFileFormat(const String& extension, const String& description, TGraphicClass graphicClass)
{
    // The extension is stored lower-cased and is expected without its dot. Registering an
    // extension again replaces the earlier entry, and the new one moves to the end of the list and
    // of the filter.
    String ext = LowerCase(extension);
    auto& formats = FileFormats();
    std::erase_if(formats, [&](const FileFormat& f) { return f.extension == ext; });
    formats.push_back({ext, description, graphicClass});
}

void TPicture::RegisterClipboardFormat(unsigned format, TGraphicClass graphicClass)
{
    // Replaces any class already mapped to that format.
    ClipboardFormats()[format] = graphicClass;
}

void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass)
{
    auto& formats = FileFormats();
    // Removes every file and clipboard registration that uses the class.
    std::erase_if(formats, [&](const FileFormat& f) { return f.graphicClass == graphicClass; });
    std::erase_if(ClipboardFormats(), [&](const auto& entry) { return entry.second == graphicClass; });
}

bool TPicture::SupportsClipboardFormat(unsigned format) { return ClipboardFormats().count(format) > 0; }

String TPicture::GraphicFilter()
{
    String all, each, masks;
    for (const FileFormat& f : FileFormats()) {
        const String mask = "*." + f.extension;
        masks += (masks.empty() ? "" : ";") + mask;
        each += "|" + f.description + " (" + mask + ")|" + mask;
    }
    // With the two built-in formats this gives "All (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps
    // (*.bmp)|*.bmp|Icons (*.ico)|*.ico": pairs of description and mask joined by bars, with the
    // combined entry first.
    return "All (" + masks + ")|" + masks + each;
}

// ---- Published properties ----

namespace {
const vt::EnumRegistration<TFontStyle> kFontStyle{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const vt::EnumRegistration<TFontPitch> kFontPitch{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};
const vt::ClassRegistration<TGraphicsObject, TPersistent> kGraphicsObject{"TGraphicsObject", {}};
// Height and Size are both published and both end in the same point size, with Height going
// through the pixel conversion.
const vt::ClassRegistration<TFont, TGraphicsObject> kFont{
    "TFont",
    {
        vt::Published("Charset", &TFont::Charset, &TFont::SetCharset),
        vt::Published("Color", &TFont::Color, &TFont::SetColor),
        vt::Published("Height", &TFont::Height, &TFont::SetHeight),
        vt::Published("Name", &TFont::Name, &TFont::SetName),
        vt::Published("Pitch", &TFont::Pitch, &TFont::SetPitch),
        vt::Published("Size", &TFont::Size, &TFont::SetSize),
        vt::Published("Style", &TFont::Style, &TFont::SetStyle),
    }};
}  // namespace

// Shrinks the canvas's font one pixel at a time until Text fits in Room, down to about half its
// height: from height 12 it tries 11 down to 6. The font stays changed afterwards, and the sign of
// Height is kept, so a character height stays a character height.
String FitText(TCanvas* Canvas, const String& Text, int Room)
{
    TFont* font = Canvas->Font();
    const int height = std::abs(font->Height());
    const int sign = font->Height() < 0 ? -1 : 1;
    for (int h = height - 1; Canvas->TextWidth(Text) > Room && h >= (height + 1) / 2; --h)
        font->SetHeight(sign * h);
    // If shrinking was enough, the text is returned whole.
    if (Canvas->TextWidth(Text) <= Room)
        return Text;
    const String mark = "\u2026";
    String cut = Text;
    // Otherwise bytes are dropped from the end until the text plus the ellipsis fits; if nothing
    // fits, only the ellipsis is returned.
    while (!cut.empty() && Canvas->TextWidth(cut + mark) > Room) {
        cut.pop_back();
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
            cut.pop_back();  // never half a character
    }
    return cut + mark;
}

// The shadowed label: text measuring and painting with margins and layout, auto-size that keeps
// the right edge of right-aligned text, the focus frame, accelerators and mouse tracking.
#include "components/edits/VtLabel.h"
#include "rtl/TypInfo.h"

#include <algorithm>

#include "components/common/vtGuiutils.h"

namespace {

// Wider than any screen; a larger margin would only overflow the sums of the text rectangle.
constexpr int kWidestMargin = 1 << 24;

// Gives the smallest rectangle that covers both, so DrawShadowText can report the area that the
// text and its shadow painted.
TRect UnionRect(const TRect& a, const TRect& b)
{
    return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
}

// Moves all four edges by the same amounts, so the width and height stay the same.
void OffsetRect(TRect& r, int dx, int dy)
{
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

// Any alignment other than centre or right maps to DT_LEFT.
unsigned AlignmentFlag(TAlignment alignment)
{
    switch (alignment) {
    case taCenter: return DT_CENTER;
    case taRightJustify: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

// Stands in for the screen device context: a canvas that can measure at any time.
TCanvas* MeasuringCanvas()
{
    // The bitmap is created on the first call and kept for the rest of the run; its 1x1 size gives
    // the canvas a surface, so AdjustBounds can measure before the label is ever painted.
    static TBitmap* bitmap = [] {
        auto* b = new TBitmap;
        b->SetSize(1, 1);
        return b;
    }();
    return bitmap->Canvas();
}

} // namespace

// Draws the shadow copy first and then the text on top of it in the caller's rectangle. It returns
// the height from the shadow's DrawText, plus ShadowSize when that height is positive. Rect comes
// back as the union of both rectangles. Example: ShadowSize 2, spRightBottom and Rect (0,0,100,20)
// give a shadow at (2,2,102,22) and a Rect of (0,0,102,22) when DrawText leaves both unchanged.
int DrawShadowText(TCanvas* Canvas, const String& Str, TRect& Rect, unsigned Format, int ShadowSize,
                   TColor ShadowRGB, TShadowPosition ShadowPos)
{
    TRect textRect = Rect;
    TRect shadowRect = Rect;
    const TColor textColor = Canvas->Font()->Color();
    // The caller's font colour is kept and restored before the text pass, so only the shadow uses
    // ShadowRGB.
    Canvas->Font()->SetColor(ShadowRGB);
    switch (ShadowPos) {
    case spLeftTop: OffsetRect(shadowRect, -ShadowSize, -ShadowSize); break;
    case spLeftBottom: OffsetRect(shadowRect, -ShadowSize, ShadowSize); break;
    case spRightBottom: OffsetRect(shadowRect, ShadowSize, ShadowSize); break;
    case spRightTop: OffsetRect(shadowRect, ShadowSize, -ShadowSize); break;
    }
    int result = Canvas->DrawText(Str, shadowRect, Format);
    // A zero result stays zero, so nothing measured is never reported as ShadowSize high.
    if (result > 0)
        result += ShadowSize;
    Canvas->Font()->SetColor(textColor);
    Canvas->DrawText(Str, textRect, Format);
    Rect = UnionRect(textRect, shadowRect);
    return result;
}

// ---- TVtCustomLabel -------------------------------------------------------------------------

TVtCustomLabel::TVtCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style << csOpaque << csReplicatable;
    SetControlStyle(style);
    // Sets the default size of 65x17 and keeps the current position.
    SetBounds(Left(), Top(), 65, 17);
}

void TVtCustomLabel::SetFocusControl(TWinControl* Value)
{
    FFocusControl = Value;
    // With FreeNotification, Notification can clear FFocusControl before the control it points to
    // is destroyed.
    if (Value)
        Value->FreeNotification(this);
    // The focus frame is drawn only when ShowFocus is set, so a repaint is needed only then.
    if (FShowFocus)
        Invalidate();
}

void TVtCustomLabel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
}

void TVtCustomLabel::SetAutoSize(bool Value)
{
    // There is no equality check: switching AutoSize on resizes at once, and AdjustBounds does
    // nothing while it is off.
    FAutoSize = Value;
    AdjustBounds();
}

void TVtCustomLabel::SetLayout(TTextLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    Invalidate();
}

void TVtCustomLabel::SetShadowColor(TColor Value)
{
    if (Value == FShadowColor)
        return;
    FShadowColor = Value;
    Invalidate();
}

void TVtCustomLabel::SetShadowSize(int Value)
{
    if (Value == FShadowSize)
        return;
    // Sizes outside 0..255 are stored as the nearest limit, so -3 becomes 0. The size changes the
    // measured text, so the bounds follow.
    FShadowSize = std::clamp(Value, 0, 255);
    AdjustBounds();
    Invalidate();
}

void TVtCustomLabel::SetShadowPos(TShadowPosition Value)
{
    if (Value == FShadowPos)
        return;
    FShadowPos = Value;
    Invalidate();
}

void TVtCustomLabel::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    AdjustBounds();
}

void TVtCustomLabel::SetShowAccelChar(bool Value)
{
    if (Value == FShowAccelChar)
        return;
    FShowAccelChar = Value;
    Invalidate();
}

void TVtCustomLabel::SetShowFocus(bool Value)
{
    if (Value == FShowFocus)
        return;
    FShowFocus = Value;
    Invalidate();
}

void TVtCustomLabel::SetLeftMargin(int Value)
{
    // The value is clamped before the comparison, so setting -5 on a margin of 0 changes nothing.
    Value = std::clamp(Value, 0, kWidestMargin);
    if (Value == FLeftMargin)
        return;
    FLeftMargin = Value;
    AdjustBounds();
    Invalidate();
}

void TVtCustomLabel::SetRightMargin(int Value)
{
    Value = std::clamp(Value, 0, kWidestMargin);
    if (Value == FRightMargin)
        return;
    FRightMargin = Value;
    AdjustBounds();
    Invalidate();
}

void TVtCustomLabel::SetTransparent(bool Value)
{
    // Transparency is not stored: a label is transparent exactly when csOpaque is not in its
    // style.
    if (Value == Transparent())
        return;
    TControlStyle style = ControlStyle();
    if (Value)
        style >> csOpaque;
    else
        style << csOpaque;
    SetControlStyle(style);
    Invalidate();
}

TColor TVtCustomLabel::GetDefaultFontColor() const { return Font()->Color(); }

String TVtCustomLabel::GetLabelCaption() const { return Caption(); }

unsigned TVtCustomLabel::WordWrapFlag() const { return FWordWrap ? DT_WORDBREAK : 0u; }

// Narrows the client rectangle by each margin plus one pixel. Example: a 65-wide client with
// margins 2 and 3 gives Left 3 and Right 61.
TRect TVtCustomLabel::TextRectWithMargins() const
{
    TRect r = ClientRect();
    r.Left += FLeftMargin + 1;
    r.Right -= FRightMargin + 1;
    return r;
}

void TVtCustomLabel::DoDrawText(TCanvas* Canvas, TRect& Rect, unsigned Flags)
{
    // A caption that is only "&" also gets a trailing space, so the prefix character has something
    // after it.
    String text = GetLabelCaption();
    // An empty label still measures one line high.
    if (((Flags & DT_CALCRECT) && text.empty()) || (FShowAccelChar && text == "&"))
        text += ' ';
    // Without accelerators, DT_NOPREFIX makes "&" print literally instead of underlining the next
    // letter.
    if (!FShowAccelChar)
        Flags |= DT_NOPREFIX;
    Canvas->SetFont(Font());
    Canvas->Font()->SetColor(GetDefaultFontColor());
    TShadowPosition shadowPos = FShadowPos;
    int shadowSize = FShadowSize;
    TColor shadowColor = FShadowColor;
    // A disabled label is drawn embossed. It gets at least a 1-pixel right-bottom shadow, but an
    // existing shadow size and position are kept.
    if (!Enabled()) {
        // Embossed: grey text over a highlight shadow.
        if (shadowSize == 0) {
            shadowPos = spRightBottom;
            shadowSize = 1;
        }
        Canvas->Font()->SetColor(clGrayText);
        shadowColor = clBtnHighlight;
    }
    // ColorToRGB turns system colours such as clBtnHighlight into a plain RGB value for the font.
    DrawShadowText(Canvas, text, Rect, Flags, shadowSize, ColorToRGB(shadowColor), shadowPos);
}

void TVtCustomLabel::Paint()
{
    const bool designing = ComponentState().Contains(csDesigning);
    // A disabled label cannot be mid-click at run time, so the drag flag is dropped and MouseLeave
    // can end tracking.
    if (!Enabled() && !designing)
        FDragClicking = false;
    TCanvas* canvas = Canvas();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(ClientRect());
    }
    // With a clear brush, the text cells do not paint over the fill above or over the parent when
    // the label is transparent.
    canvas->Brush()->SetStyle(bsClear);
    TRect r = TextRectWithMargins();
    const unsigned flags = DT_EXPANDTABS | WordWrapFlag() | AlignmentFlag(FAlignment);
    // For the centre and bottom layouts, the text is first measured with DT_CALCRECT and the
    // rectangle is then moved down by the free height.
    if (FLayout != tlTop) {
        DoDrawText(canvas, r, flags | DT_CALCRECT);
        // Measuring can shrink the rectangle horizontally, so its edges are set from the margins
        // again before drawing.
        r.Left = ClientRect().Left + FLeftMargin;
        r.Right = ClientRect().Right - FRightMargin;
        // Example: a label 40 high with measured text ending at 18 leaves a room of 22; tlBottom
        // shifts the text by 22 and tlCenter by 11.
        const int room = Height() - r.Bottom;
        OffsetRect(r, 0, FLayout == tlBottom ? room : room / 2);
    }
    DoDrawText(canvas, r, flags);
    // The frame is drawn only at run time while the focus control holds the focus, and it is one
    // pixel wider than the text on each side.
    if (FShowFocus && FFocusControl && FFocusActive && !designing) {
        r = Rect(r.Left - 1, r.Top, r.Right + 1, r.Bottom);
        canvas->Brush()->SetColor(Color());
        canvas->DrawFocusRect(r);
    }
}

void TVtCustomLabel::AdjustBounds()
{
    // Skipped while loading, since the properties that set the size may not all be read yet.
    if (!FAutoSize || ComponentState().Contains(csLoading))
        return;
    TRect r = TextRectWithMargins();
    // No alignment flag is passed here, because only the size of the text matters.
    DoDrawText(MeasuringCanvas(), r, DT_EXPANDTABS | WordWrapFlag() | DT_CALCRECT);
    // The margins are added back, so the new width covers margins and text. Example: text 50 wide
    // with margins 2 and 3 gives 57.
    r.Left -= FLeftMargin + 1;
    r.Right += FRightMargin + 1;
    int left = Left();
    // A right-aligned label keeps its right edge. Example: Left 10, Width 100 and a new width of
    // 60 move Left to 50, so the right edge stays at 110.
    if (FAlignment == taRightJustify)
        left += Width() - r.Width();
    SetBounds(left, Top(), r.Width(), r.Height());
}

void TVtCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    // Clears the pointer, so Paint and CMDialogChar never reach a destroyed control.
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

// ---- mouse tracking -------------------------------------------------------------------------

void TVtCustomLabel::SetTracking(bool Inside)
{
    // OnMouseEnter and OnMouseLeave fire only when the tracked state actually changes.
    if (Inside == FMouseInControl)
        return;
    FMouseInControl = Inside;
    if (Inside) {
        if (OnMouseEnter)
            OnMouseEnter(this);
    } else if (OnMouseLeave) {
        OnMouseLeave(this);
    }
}

void TVtCustomLabel::UpdateTracking()
{
    // Tracking holds only while the label is enabled, the cursor is over it and the application is
    // in the foreground.
    SetTracking(Enabled() && FCursorOver && IsForegroundTask());
}

void TVtCustomLabel::MouseEnter()
{
    FCursorOver = true;
    if (!FMouseInControl && Enabled() && IsForegroundTask())
        SetTracking(true);
}

void TVtCustomLabel::MouseLeave()
{
    FCursorOver = false;
    // During a left-button drag, leaving the label does not end tracking; MouseUp settles it from
    // the release point.
    if (FMouseInControl && Enabled() && !FDragClicking)
        SetTracking(false);
}

void TVtCustomLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft && Enabled())
        FDragClicking = true;
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbRight)
        UpdateTracking();
}

void TVtCustomLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft) {
        FDragClicking = false;
        // The release point is in client coordinates, so the cursor counts as over the label when
        // the point lies inside 0..Width and 0..Height.
        FCursorOver = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    }
    UpdateTracking();
}

void TVtCustomLabel::EnabledChanged()
{
    TGraphicControl::EnabledChanged();
    UpdateTracking();
    Invalidate();
}

void TVtCustomLabel::VisibleChanged()
{
    TGraphicControl::VisibleChanged();
    if (Visible())
        UpdateTracking();
}

void TVtCustomLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    // A new font changes the measured text, so auto-size runs before the repaint.
    AdjustBounds();
    Invalidate();
}

void TVtCustomLabel::TextChanged()
{
    TGraphicControl::TextChanged();
    AdjustBounds();
    Invalidate();
}

// ---- messages -------------------------------------------------------------------------------

void TVtCustomLabel::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_FOCUSCHANGED: CMFocusChanged(Message); break;
    // Once an accelerator has been handled, the key is not passed on to the base window procedure.
    case CM_DIALOGCHAR: CMDialogChar(Message); if (Message.Result) return; break;
    default: break;
    }
    TGraphicControl::WndProc(Message);
}

void TVtCustomLabel::CMFocusChanged(TMessage& Message)
{
    // The message's LParam carries the control that now has the focus.
    const auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
    const bool active = FFocusControl && FFocusControl == focused;
    if (active == FFocusActive)
        return;
    FFocusActive = active;
    if (FShowFocus)
        Invalidate();
}

void TVtCustomLabel::CMDialogChar(TMessage& Message)
{
    // An accelerator that matches the caption moves the focus to FocusControl, and Result 1 marks
    // the key as used.
    if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(static_cast<WORD>(Message.WParam), GetLabelCaption()) &&
        FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
    }
}

TVtLabel::TVtLabel(TComponent* AOwner) : TVtCustomLabel(AOwner)
{
    // A plain label takes its parent's colour by default.
    SetParentColor(true);
}

// ---- Published properties ----

namespace {
const vt::EnumRegistration<TShadowPosition> kShadowPosition{
    "TShadowPosition", {"spLeftTop", "spLeftBottom", "spRightBottom", "spRightTop"}};
// Registers the label's properties for streaming and the designer, each name paired with its
// getter and setter.
const vt::ClassRegistration<TVtCustomLabel, TGraphicControl> kVtCustomLabel{
    "TVtCustomLabel",
    {
        vt::Published("Alignment", &TVtCustomLabel::Alignment, &TVtCustomLabel::SetAlignment),
        vt::Published("AutoSize", &TVtCustomLabel::AutoSize, &TVtCustomLabel::SetAutoSize),
        vt::Published("Caption", &TVtCustomLabel::Caption, &TVtCustomLabel::SetCaption),
        vt::Published("FocusControl", &TVtCustomLabel::FocusControl, &TVtCustomLabel::SetFocusControl),
        vt::Published("Layout", &TVtCustomLabel::Layout, &TVtCustomLabel::SetLayout),
        vt::Published("ShadowColor", &TVtCustomLabel::ShadowColor, &TVtCustomLabel::SetShadowColor),
        vt::Published("ShadowSize", &TVtCustomLabel::ShadowSize, &TVtCustomLabel::SetShadowSize),
        vt::Published("ShadowPos", &TVtCustomLabel::ShadowPos, &TVtCustomLabel::SetShadowPos),
        vt::Published("ShowAccelChar", &TVtCustomLabel::ShowAccelChar, &TVtCustomLabel::SetShowAccelChar),
        vt::Published("ShowFocus", &TVtCustomLabel::ShowFocus, &TVtCustomLabel::SetShowFocus),
        vt::Published("Transparent", &TVtCustomLabel::Transparent, &TVtCustomLabel::SetTransparent),
        vt::Published("WordWrap", &TVtCustomLabel::WordWrap, &TVtCustomLabel::SetWordWrap),
    }};
// TVtLabel is registered without properties of its own; it inherits those of TVtCustomLabel.
const vt::ClassRegistration<TVtLabel, TVtCustomLabel> kVtLabel{"TVtLabel", {}};
}  // namespace

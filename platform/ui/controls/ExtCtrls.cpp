// Panels, bevels, paint boxes, images, radio groups and timers.
#include "ui/controls/ExtCtrls.h"
#include "rtl/TypInfo.h"

#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "ui/kernel/Controls_p.h"

// Each pass draws a one-pixel ring and then moves every edge in by one. For example, Rect
// 0,0,10,10 with Width 2 comes back as 2,2,8,8. The pen's colour and width are put back
// afterwards, so callers can chain frames.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
    TPen* pen = Canvas->Pen();
    const TColor saved = pen->Color();
    const int savedWidth = pen->Width();
    pen->SetWidth(1);
    Rect.Bottom -= 1;
    Rect.Right -= 1;
    for (int i = 0; i < Width; ++i) {
        pen->SetColor(TopColor);
        Canvas->Polyline({Point(Rect.Left, Rect.Bottom), Point(Rect.Left, Rect.Top), Point(Rect.Right, Rect.Top)});
        pen->SetColor(BottomColor);
        Canvas->Polyline({Point(Rect.Right, Rect.Top), Point(Rect.Right, Rect.Bottom), Point(Rect.Left - 1, Rect.Bottom)});
        Rect.Left += 1;
        Rect.Top += 1;
        Rect.Right -= 1;
        Rect.Bottom -= 1;
    }
    Rect.Bottom += 1;
    Rect.Right += 1;
    pen->SetColor(saved);
    pen->SetWidth(savedWidth);
}

// ---------------------------------------------------------------------------------------------
// TCustomPanel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    // The panel accepts child controls. By default it has the button-face colour, a filled
    // background and a 185 by 41 size.
    SetControlStyle(ControlStyle() << csAcceptsControls << csOpaque);
    SetColor(clBtnFace);
    Widget()->setAutoFillBackground(true);
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::BordersChanged()
{
    // Border and bevel settings change the inset that AdjustClientRect reports, so children are
    // realigned before the repaint.
    Realign();
    Invalidate();
}

// Each generated setter returns early on an equal value, which skips both the realign and the
// repaint.
#define VT_PANEL_SETTER(Name, Type, Field) \
    void TCustomPanel::Set##Name(Type v)   \
    {                                      \
        if (Field == v)                    \
            return;                        \
        Field = v;                         \
        BordersChanged();                  \
    }
VT_PANEL_SETTER(BevelInner, TBevelCut, FBevelInner)
VT_PANEL_SETTER(BevelOuter, TBevelCut, FBevelOuter)
VT_PANEL_SETTER(BevelWidth, TBevelWidth, FBevelWidth)
VT_PANEL_SETTER(BorderWidth, int, FBorderWidth)
VT_PANEL_SETTER(BorderStyle, TBorderStyle, FBorderStyle)
VT_PANEL_SETTER(Alignment, TAlignment, FAlignment)
#undef VT_PANEL_SETTER

void TCustomPanel::AdjustClientRect(TRect& Rect) const
{
    // The inset matches the layers Paint draws. For example, BorderWidth 2, bsSingle, both bevels
    // set and BevelWidth 1 give 2+1+1+1 = 5 pixels on every side.
    int inset = FBorderWidth + (FBorderStyle == bsSingle ? 1 : 0);
    if (FBevelOuter != bvNone)
        inset += FBevelWidth;
    if (FBevelInner != bvNone)
        inset += FBevelWidth;
    Rect.Left += inset;
    Rect.Top += inset;
    Rect.Right -= inset;
    Rect.Bottom -= inset;
}

void TCustomPanel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // The lambda captures r by reference, so each Frame3D call shrinks the rectangle that the next
    // layer is drawn in.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        const bool raised = cut == bvRaised;
        Frame3D(canvas, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, FBevelWidth);
    };
    // Layers are drawn from the outside in: the single frame, the outer bevel, the border in the
    // panel's own colour, and the inner bevel. Whatever is left is filled and holds the caption.
    if (FBorderStyle == bsSingle)
        Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
    bevel(FBevelOuter);
    Frame3D(canvas, r, Color(), Color(), FBorderWidth);
    bevel(FBevelInner);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    // The clear brush stops the caption text from painting a background box over the fill.
    canvas->Brush()->SetStyle(bsClear);
    const unsigned align = FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    canvas->DrawText(Caption(), r, align | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
}

// ---------------------------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetControlStyle(ControlStyle() << csReplicatable);
    SetBounds(0, 0, 50, 50);
}

// Unlike the panel setters, there is no equality check here, so every call repaints.
void TBevel::SetShape(TBevelShape v)
{
    FShape = v;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle v)
{
    FStyle = v;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas* canvas = Canvas();
    // Lowered puts the shadow on the first (top or left) side and the highlight on the second;
    // Raised swaps them.
    const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width(), h = Height();
    auto line = [&](TColor c, int x1, int y1, int x2, int y2) {
        canvas->Pen()->SetColor(c);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    switch (FShape) {
    case bsBox: {
        TRect r = ClientRect();
        Frame3D(canvas, r, first, second, 1);
        break;
    }
    case bsFrame: {
        // The two rings are offset by one pixel. For example, with w = 50 the first ring's right
        // edge is at x 48 and the second's at x 49, which gives a two-tone etched line.
        TRect r = Rect(0, 0, w - 1, h - 1);
        Frame3D(canvas, r, first, first, 1);
        r = Rect(1, 1, w, h);
        Frame3D(canvas, r, second, second, 1);
        break;
    }
    // Each line shape draws two adjacent one-pixel lines, with the first colour on the lower
    // coordinate. For example, bsBottomLine uses y h-2 and h-1.
    case bsTopLine: line(first, 0, 0, w, 0), line(second, 0, 1, w, 1); break;
    case bsBottomLine: line(first, 0, h - 2, w, h - 2), line(second, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(first, 0, 0, 0, h), line(second, 1, 0, 1, h); break;
    case bsRightLine: line(first, w - 2, 0, w - 2, h), line(second, w - 1, 0, w - 1, h); break;
    // A spacer only takes up room; it draws nothing.
    case bsSpacer: break;
    }
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetControlStyle(ControlStyle() << csReplicatable);
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint()
{
    // The box paints nothing of its own; with no OnPaint handler it stays blank.
    if (OnPaint)
        OnPaint(this);
}

// ---------------------------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(new TPicture)
{
    SetControlStyle(ControlStyle() << csReplicatable);
    // Every change to the picture goes through PictureChanged, which syncs transparency, applies
    // AutoSize and repaints.
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { delete FPicture; }

// This Canvas hides the control's own canvas. Paint explicitly uses TGraphicControl::Canvas for
// drawing on screen.
TCanvas* TImage::Canvas()
{
    TBitmap* bitmap = FPicture->Bitmap();
    // Only an empty bitmap is sized, to the control's size, so an existing picture keeps its
    // dimensions.
    if (bitmap->Empty())
        bitmap->SetSize(Width(), Height());
    return bitmap->Canvas();
}

void TImage::PictureChanged()
{
    if (TGraphic* g = FPicture->Graphic()) {
        // Transparency is pushed here only to graphics that are not bitmaps. SetTransparent pushes
        // it to any graphic.
        if (FTransparent != g->Transparent() && !dynamic_cast<TBitmap*>(g))
            g->SetTransparent(FTransparent);
        // AutoSize keeps the bounds when either dimension of the graphic is zero.
        if (FAutoSize && g->Width() > 0 && g->Height() > 0)
            SetBounds(Left(), Top(), g->Width(), g->Height());
    }
    Invalidate();
}

// These setters call PictureChanged, so turning AutoSize on resizes the control at once, and every
// change repaints.
#define VT_IMAGE_SETTER(Name, Field) \
    void TImage::Set##Name(bool v)   \
    {                                \
        if (Field == v)              \
            return;                  \
        Field = v;                   \
        PictureChanged();            \
    }
VT_IMAGE_SETTER(Stretch, FStretch)
VT_IMAGE_SETTER(Center, FCenter)
VT_IMAGE_SETTER(Proportional, FProportional)
VT_IMAGE_SETTER(AutoSize, FAutoSize)
#undef VT_IMAGE_SETTER

void TImage::SetTransparent(bool v)
{
    if (FTransparent == v)
        return;
    FTransparent = v;
    if (TGraphic* g = FPicture->Graphic())
        g->SetTransparent(v);
    Invalidate();
}

TRect TImage::DestRect() const
{
    // Example: a 200x100 picture in a 100x100 client with Proportional set. Because 200 > 100 it
    // scales; 100*100 is not greater than 100*200, so w = 100 and h = 100*100/200 = 50. Center
    // then sets Top to 25.
    const int pw = FPicture->Width(), ph = FPicture->Height();
    const int cw = ClientWidth(), ch = ClientHeight();
    int w = pw, h = ph;
    // Proportional on its own only shrinks a picture that is too large, while Stretch also
    // enlarges. Stretch without Proportional fills the client exactly.
    if (FStretch || (FProportional && (pw > cw || ph > ch))) {
        if (FProportional && pw > 0 && ph > 0) {
            if (static_cast<long>(cw) * ph > static_cast<long>(ch) * pw) {
                h = ch;
                w = ch * pw / ph;
            } else {
                w = cw;
                h = cw * ph / pw;
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r = Rect(0, 0, w, h);
    if (FCenter) {
        // When the picture is larger than the client, the offsets go negative, so the picture's
        // middle is what shows.
        r.Left = (cw - w) / 2;
        r.Top = (ch - h) / 2;
        r.Right = r.Left + w;
        r.Bottom = r.Top + h;
    }
    return r;
}

void TImage::Paint()
{
    // StretchDraw is used even when the picture is not scaled; DestRect then simply has the
    // picture's own size.
    if (TGraphic* g = FPicture->Graphic())
        TGraphicControl::Canvas()->StretchDraw(DestRect(), g);
}

// ---------------------------------------------------------------------------------------------
// TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), FItems(new TStringList)
{
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    // Buttons are created with no owner, so the group deletes them here, before the item list.
    for (TRadioButton* b : FButtons)
        delete b;
    delete FItems;
}

void TCustomRadioGroup::ItemsChanged()
{
    while (static_cast<int>(FButtons.size()) > FItems->Count()) {
        delete FButtons.back();
        FButtons.pop_back();
    }
    while (static_cast<int>(FButtons.size()) < FItems->Count()) {
        auto* button = new TRadioButton(nullptr);
        const int index = static_cast<int>(FButtons.size());
        // The captured index stays valid because buttons never move. A user's click sets
        // FItemIndex directly and fires Click, which SetItemIndex does not.
        button->OnClick = [this, index](TObject*) {
            FItemIndex = index;
            ApplyTabStop();
            Click();
        };
        button->SetParent(this);
        FButtons.push_back(button);
    }
    for (int i = 0; i < FItems->Count(); ++i)
        FButtons[i]->SetCaption(FItems->Strings(i));
    SetItemIndex(FItemIndex);  // an index past the items is dropped
    ArrangeButtons();
}

void TCustomRadioGroup::SetItemIndex(int v)
{
    // -1 means no selection; any value outside -1 to Count-1 becomes -1.
    if (v < -1 || v >= FItems->Count())
        v = -1;
    FItemIndex = v;
    for (int i = 0; i < ButtonCount(); ++i)
        FButtons[i]->SetChecked(i == v);
    ApplyTabStop();
}

// The group is one stop of the tab order, at its checked button (the first when none is):
// the arrow keys move between the buttons.
void TCustomRadioGroup::ApplyTabStop()
{
    // Example: with FItemIndex -1, button 0 carries the tab stop.
    const int stop = std::max(FItemIndex, 0);
    for (int i = 0; i < ButtonCount(); ++i)
        FButtons[i]->SetTabStop(i == stop);
}

void TCustomRadioGroup::SetColumns(int v)
{
    // Values are clamped to the range 1 to 16, so 0 becomes 1 and 20 becomes 16. An input that
    // clamps to the current value returns early.
    v = std::clamp(v, 1, 16);
    if (FColumns == v)
        return;
    FColumns = v;
    ArrangeButtons();
}

// Buttons fill the columns top to bottom, in equal cells below the caption.
void TCustomRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    const int count = ButtonCount();
    // Example: 5 buttons in 2 columns give perColumn 3. With Width 110, buttonWidth is 50. With
    // Height 100 and textHeight 13, room is 82, buttonHeight is 27 and topMargin is 14. Button 4
    // then lands at x 58, y 41.
    const int perColumn = (count + FColumns - 1) / FColumns;
    const int buttonWidth = (Width() - 10) / FColumns;
    const int textHeight = Canvas()->TextHeight("0");
    const int room = Height() - textHeight - 5;
    const int buttonHeight = room / perColumn;
    const int topMargin = textHeight + 1 + (room % perColumn) / 2;
    for (int i = 0; i < count; ++i)
        FButtons[i]->SetBounds((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin,
                               buttonWidth, buttonHeight);
}

void TCustomRadioGroup::WndProc(TMessage& Message)
{
    // The base class handles the message first, so the new size or font is in effect when the
    // buttons are arranged.
    TCustomGroupBox::WndProc(Message);
    if (Message.Msg == WM_SIZE || Message.Msg == CM_FONTCHANGED)
        ArrangeButtons();
}

// ---------------------------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    // A QTimer needs the Qt application to exist before it is created.
    vt::EnsureQtApplication();
    FTimer = new QTimer;
    // An exception thrown by OnTimer goes to Application->HandleException instead of leaving Qt's
    // event dispatch.
    QObject::connect(FTimer, &QTimer::timeout, [this] {
        try {
            if (OnTimer)
                OnTimer(this);
        } catch (...) {
            Application->HandleException(this);
        }
    });
    // A new timer runs at once with the defaults: enabled, every 1000 ms.
    UpdateTimer();
}

TTimer::~TTimer() { delete FTimer; }

void TTimer::SetEnabled(bool v)
{
    if (FEnabled == v)
        return;
    FEnabled = v;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned v)
{
    if (FInterval == v)
        return;
    FInterval = v;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // The timer is stopped first, so a changed interval restarts its count. A disabled timer or an
    // Interval of 0 leaves it stopped.
    FTimer->stop();
    if (FEnabled && FInterval > 0)
        FTimer->start(static_cast<int>(FInterval));
}

// ---- Published properties ----

namespace {
// The names follow the enum's declaration order.
const vt::EnumRegistration<TBevelCut> kBevelCut{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
// Each entry pairs a published property name with its getter and setter. The empty lists below add
// no properties of their own.
const vt::ClassRegistration<TCustomPanel, TCustomControl> kCustomPanel{
    "TCustomPanel",
    {
        vt::Published("Caption", &TCustomPanel::Caption, &TCustomPanel::SetCaption),
        vt::Published("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner),
        vt::Published("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter),
        vt::Published("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth),
        vt::Published("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth),
        vt::Published("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle),
        vt::Published("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment),
        vt::Published("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint),
    }};
const vt::ClassRegistration<TPanel, TCustomPanel> kPanel{"TPanel", {}};
const vt::ClassRegistration<TTimer, TComponent> kTimer{
    "TTimer",
    {
        vt::Published("Enabled", &TTimer::Enabled, &TTimer::SetEnabled),
        vt::Published("Interval", &TTimer::Interval, &TTimer::SetInterval),
    }};
}  // namespace

namespace {
const vt::EnumRegistration<TBevelShape> kBevelShape{
    "TBevelShape", {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}};
const vt::EnumRegistration<TBevelStyle> kBevelStyle{"TBevelStyle", {"bsLowered", "bsRaised"}};
const vt::ClassRegistration<TBevel, TGraphicControl> kBevel{
    "TBevel",
    {
        vt::Published("Shape", &TBevel::Shape, &TBevel::SetShape),
        vt::Published("Style", &TBevel::Style, &TBevel::SetStyle),
    }};
const vt::ClassRegistration<TPaintBox, TGraphicControl> kPaintBox{"TPaintBox", {}};
// Setting Picture copies the given picture into the owned one through Assign; it does not adopt
// the pointer.
const vt::ClassRegistration<TImage, TGraphicControl> kImage{
    "TImage",
    {
        vt::Published("Picture", &TImage::Picture, &TImage::SetPicture),
        vt::Published("Stretch", &TImage::Stretch, &TImage::SetStretch),
        vt::Published("Center", &TImage::Center, &TImage::SetCenter),
        vt::Published("Proportional", &TImage::Proportional, &TImage::SetProportional),
        vt::Published("Transparent", &TImage::Transparent, &TImage::SetTransparent),
        vt::Published("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize),
    }};
// SetItemIndex drops an ItemIndex that lies beyond the items present when it is set.
const vt::ClassRegistration<TCustomRadioGroup, TCustomGroupBox> kCustomRadioGroup{
    "TCustomRadioGroup",
    {
        vt::Published("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems),
        vt::Published("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex),
        vt::Published("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns),
    }};
const vt::ClassRegistration<TRadioGroup, TCustomRadioGroup> kRadioGroup{"TRadioGroup", {}};
}  // namespace

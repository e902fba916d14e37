// Unit ToolEdit: combo edit, its button and the drop-down window. The popup's life: hidden ->
// shown by the button or the click key -> hidden again, accepting on Enter, on a second
// button click or a left release inside it, cancelling on Esc, a release outside it, the
// loss of focus, a cancel-mode message from elsewhere or a left click in the edit.
#include "components/edits/ToolEdit.h"
#include "rtl/TypInfo.h"

#include "ui/forms/Forms.h"
#include "ui/kernel/WinApi.h"

#include <algorithm>

namespace vt {

// Computes the popup's top-left in screen coordinates: first below the edit, or above it when the
// bottom edge would pass the screen; then it shifts horizontally by the alignment, and finally it
// clamps X into the screen. Example: edit at (100,500), 80 x 21, popup 200 x 150, screen 1024 x
// 600, epaRight: y = 521, and 521 + 150 > 600 gives y = 350. X = 100 - 120 = -20 is negative, so
// it goes back to 100. The result is (100,350).
TPoint PopupOrigin(const TPoint& EditScreenPos, int EditWidth, int EditHeight, int PopupWidth,
                   int PopupHeight, int ScreenWidth, int ScreenHeight, TPopupAlign Align)
{
  TPoint p = EditScreenPos;
  int y = p.Y + EditHeight;
  if (y + PopupHeight > ScreenHeight)
    y = p.Y - PopupHeight;
  if (Align == epaRight) {
    // Right alignment lines up the popup's right edge with the edit's right edge, and undoes this
    // when it would start off screen.
    p.X -= PopupWidth - EditWidth;
    if (p.X < 0)
      p.X += PopupWidth - EditWidth;
  } else if (p.X + PopupWidth > ScreenWidth) {
    // Left alignment moves the popup left only when it would pass the screen's right edge.
    p.X -= PopupWidth - EditWidth;
  }
  // Only X is clamped; y keeps whichever of below or above was chosen.
  if (p.X < 0)
    p.X = 0;
  else if (p.X + PopupWidth > ScreenWidth)
    p.X = ScreenWidth - PopupWidth;
  return Point(p.X, y);
}

// Packs the key's low byte with one bit for each modifier, so the result can be compared with
// FClickKey. Example: VK_DOWN (0x28) with Alt gives 0x28 | 0x8000 = 0x8028.
Word ShortCutOf(WORD Key, TShiftState Shift)
{
  Word result = Key & 0xFF;
  if (Shift.Contains(ssShift))
    result |= 0x2000;
  if (Shift.Contains(ssCtrl))
    result |= 0x4000;
  if (Shift.Contains(ssAlt))
    result |= 0x8000;
  return result;
}

} // namespace vt

// ---- TPopupWindow ----

TPopupWindow::TPopupWindow(TComponent* AOwner)
    : TCustomControl(AOwner), FEditor(dynamic_cast<TWinControl*>(AOwner))
{
  TControlStyle style = ControlStyle();
  // csAcceptsControls lets a descendant place its own controls inside the popup.
  SetControlStyle(style << csNoDesignVisible << csReplicatable << csAcceptsControls);
  SetVisible(false);
  if (FEditor)
    SetParent(FEditor);
  // Each mouse release in the popup goes through PopupMouseUp, which decides between accept and
  // cancel.
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { PopupMouseUp(s, b, sh, x, y); };
}

void TPopupWindow::CreateParams(TCreateParams& Params)
{
  TCustomControl::CreateParams(Params);
  // The style is replaced rather than combined, so the base styles are dropped: the popup is a
  // bordered top-level window with no caption.
  Params.Style = WS_POPUP | WS_BORDER | WS_CLIPCHILDREN;
  Params.ExStyle = WS_EX_TOOLWINDOW;
  // CS_SAVEBITS has the system keep the pixels under the popup, so hiding it restores them without
  // repainting the windows beneath.
  Params.WindowClass.style |= CS_SAVEBITS;
}

void TPopupWindow::WndProc(TMessage& Message)
{
  // Answering MA_NOACTIVATE keeps a click in the popup from activating it, so the form and the
  // edit keep the focus.
  if (Message.Msg == WM_MOUSEACTIVATE) {
    Message.Result = MA_NOACTIVATE;
    return;
  }
  TCustomControl::WndProc(Message);
}

void TPopupWindow::Show(const TPoint& Origin)
{
  // A pop-up window's position is in screen coordinates.
  SetBounds(Origin.X, Origin.Y, Width(), Height());
  SetVisible(true);
  // Raises the popup above its sibling windows after it becomes visible.
  BringToFront();
}

void TPopupWindow::Hide() { SetVisible(false); }

void TPopupWindow::InvalidateEditor()
{
  if (FEditor) {
    // Update after Invalidate repaints the edit at once instead of waiting for the next paint
    // cycle.
    FEditor->Invalidate();
    FEditor->Update();
  }
}

void TPopupWindow::PopupMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
  // Coordinates are relative to the popup's client area, so a release at X = -5 or X =
  // ClientWidth() counts as outside and cancels.
  if (Button == mbLeft)
    CloseUp(X >= 0 && Y >= 0 && X < ClientWidth() && Y < ClientHeight());
}

void TPopupWindow::CloseUp(bool Accept)
{
  // Does nothing without a handler; FreePopup clears this handler before freeing the popup.
  if (OnCloseUp)
    OnCloseUp(this, Accept);
}

// ---- TEditButton ----

TEditButton::TEditButton(TComponent* AOwner) : TVtSpeedButton(AOwner)
{
  SetControlStyle(ControlStyle() << csReplicatable);
  SetParentShowHint(false);
}

void TEditButton::Paint()
{
  TVtSpeedButton::Paint();
  // A pressed button keeps the base look; otherwise the two leftmost columns are overdrawn in face
  // colour and highlight.
  if (FState == rbsDown)
    return;
  Canvas()->Pen()->SetColor(clBtnFace);
  Canvas()->MoveTo(0, 0);
  Canvas()->LineTo(0, Height() - 1);
  Canvas()->Pen()->SetColor(clBtnHighlight);
  Canvas()->MoveTo(1, 1);
  Canvas()->LineTo(1, Height() - 2);
}

void TEditButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbLeft) {
    if (auto* edit = dynamic_cast<TCustomComboEdit*>(Owner())) {
      // Remembers that the popup was open at the press, so the Click that follows this press does
      // not reopen it.
      FNoAction = edit->PopupVisible();
      if (edit->PopupVisible())
        edit->PopupCloseUp(edit->Popup(), true);
      else if (edit->TabStop() && edit->CanFocus() && !edit->Focused())
        edit->SetFocus();
    }
  }
  TVtSpeedButton::MouseDown(Button, Shift, X, Y);
}

void TEditButton::Click()
{
  // The flag swallows exactly one click and then resets.
  if (FNoAction) {
    FNoAction = false;
    return;
  }
  TVtSpeedButton::Click();
}

// ---- TCustomComboEdit ----

TCustomComboEdit::TCustomComboEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner)
{
  SetControlStyle(ControlStyle() << csCaptureMouse);
  // FBtnControl is a holder window between the edit and the button; UpdateBtnBounds positions the
  // holder, and the button always fills it.
  FBtnControl = new TWinControl(this);
  FBtnControl->SetControlStyle(FBtnControl->ControlStyle() << csReplicatable);
  FBtnControl->SetBounds(0, 0, 21, 17);
  FBtnControl->SetVisible(true);
  FBtnControl->SetParent(this);
  FButton = new TEditButton(this);
  FButton->SetBounds(0, 0, FBtnControl->Width(), FBtnControl->Height());
  FButton->SetVisible(true);
  FButton->SetParent(FBtnControl);
  // Button clicks go through EditButtonClick, which applies the read-only rule before ButtonClick.
  FButton->OnClick = [this](TObject* s) { EditButtonClick(s); };
  SetHeight(21);
  UpdateBtnBounds();
}

TCustomComboEdit::~TCustomComboEdit()
{
  // Unhooks the button's handler before the edit's members go away. FPaintCanvas is created lazily
  // by PaintComboEdit and owned here.
  FButton->OnClick = nullptr;
  delete FPaintCanvas;
}

bool TCustomComboEdit::WantsKey(WORD Key, TShiftState Shift) const
{
  // Enter and Esc are claimed here so that KeyPress can close the popup or send the dialog key
  // itself.
  return Key == VK_RETURN || Key == VK_ESCAPE || TCustomMaskEdit::WantsKey(Key, Shift);
}

// The text's offset inside the edit: the border and the edit's own left margin; vertically
// the text is centred as the native edit centres it.
TPoint TCustomComboEdit::EditorTextMargins()
{
  constexpr int kBorder = 1, kLeftMargin = 2;
  const int textHeight = FPaintCanvas ? FPaintCanvas->TextHeight("Wg") : 0;
  // Example: client height 17 and text height 13 give Y = max(1, 2) = 2. Before any custom paint
  // there is no canvas, so the text height counts as 0.
  return Point(kBorder + kLeftMargin, std::max(kBorder, (ClientHeight() - textHeight) / 2));
}

bool TCustomComboEdit::PaintComboEdit(TMessage&, const String& AText, TAlignment AAlignment, bool StandardPaint)
{
  // Standard painting goes to the edit's own painting, except while a copy is painted
  // (csPaintCopy).
  if (StandardPaint && !ControlState().Contains(csPaintCopy))
    return false;
  if (!FPaintCanvas) {
    FPaintCanvas = new TControlCanvas;
    FPaintCanvas->SetControl(this);
  }
  PaintWithCanvas(FPaintCanvas, [&] {
    TCanvas* canvas = FPaintCanvas;
    canvas->Font()->Assign(Font());
    // A disabled edit draws gray text, unless its background is already gray text colour.
    if (!Enabled() && Color() != clGrayText)
      canvas->Font()->SetColor(clGrayText);
    TRect r = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    canvas->Brush()->SetColor(clBtnShadow);
    // A one-pixel shadow frame, then the rectangle shrinks by one on each side so the text stays
    // clear of the frame.
    canvas->FrameRect(r);
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    canvas->Brush()->SetColor(Color());
    const TPoint margins = EditorTextMargins();
    // A figure too wide for the box is drawn smaller, never cut into another number.
    const String text = FitText(canvas, AText, ClientWidth() - ButtonWidth() - 2 * margins.X - 3);
    int left = margins.X;
    // While the popup is open the text always starts at the left margin, whatever the alignment.
    if (!PopupVisible()) {
      const int w = canvas->TextWidth(text) + (ButtonWidth() > 0 ? 1 : 0);
      if (AAlignment == taRightJustify)
        left = ClientWidth() - ButtonWidth() - w - margins.X - 2;
      else if (AAlignment == taCenter)
        left = (ClientWidth() - ButtonWidth() - w) / 2;
    }
    canvas->TextRect(r, left, margins.Y, text);
  });
  return true;
}

void TCustomComboEdit::CreateParams(TCreateParams& Params)
{
  TCustomMaskEdit::CreateParams(Params);
  static const DWORD alignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  // The table is indexed by FAlignment's ordinal, so its order must follow TAlignment.
  // ES_MULTILINE is needed because the edit rectangle set by EM_SETRECTNP takes effect only in a
  // multiline edit.
  Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN | alignments[FAlignment];
}

void TCustomComboEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  // The minimum height applies only once loading has finished and the holder exists; streamed
  // heights are taken as they are.
  if (FBtnControl && !ComponentState().Contains(csLoading))
    AHeight = std::max(AHeight, GetMinHeight());
  TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FBtnControl)
    UpdateBtnBounds();
}

int TCustomComboEdit::GetTextHeight()
{
  TBitmap measure;
  TFont systemFont;
  // Measures "Wg" on a scratch bitmap, first with a default TFont and then with the edit's font,
  // and keeps the smaller height.
  measure.Canvas()->SetFont(&systemFont);
  const int systemHeight = measure.Canvas()->TextHeight("Wg");
  measure.Canvas()->SetFont(Font());
  return std::min(systemHeight, measure.Canvas()->TextHeight("Wg"));
}

// Example: a text height of 13 with a one-pixel system border gives 13 + 4 + 1 = 18.
int TCustomComboEdit::GetMinHeight() { return GetTextHeight() + 4 * GetSystemMetrics(SM_CYBORDER) + 1; }

// The holder's place by border: a 3-D single border, a flat single border, or none. The
// positions are the edit's client coordinates, which start inside its frame.
void TCustomComboEdit::UpdateBtnBounds()
{
  const int w = FButton->Width();
  const bool single = BorderStyle() == bsSingle;
  const int frame = !single ? 0 : Ctl3D() ? 2 : 1;
  // Without a border, the holder sits at the right edge at full height.
  TRect holder = Bounds(Width() - w, 0, w, Height());
  if (single && Ctl3D())
    holder = Bounds(Width() - w - 4, 0, w, Height() - 4);
  else if (single)
    holder = Bounds(Width() - w - 2, 2, w, Height() - 4);
  // Example: width 100, button 21, height 21, 3-D single border: the holder is (75,0,21,17), and
  // adding frame 2 places it at (77,2), 17 high. A flat border gives (78,3), 17 high.
  FBtnControl->SetBounds(holder.Left + frame, holder.Top + frame, w, holder.Height());
  FButton->SetHeight(FBtnControl->Height());
  // The edit rectangle depends on the holder's width, so it is reset after every move.
  SetEditRect();
}

void TCustomComboEdit::SetEditRect()
{
  // The text area stops 2 pixels before the holder. Example: client 96 with holder 21 gives a
  // rectangle 73 wide. It is one pixel taller than the client.
  TRect r = Rect(0, 0, ClientWidth() - FBtnControl->Width() - 2, ClientHeight() + 1);
  // The NP variant sets the rectangle without redrawing the edit.
  Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TCustomComboEdit::SetShowCaret()
{
  // A new caret replaces whatever caret the window had, so this runs after each gain of focus and
  // after the popup closes.
  CreateCaret(Widget(), nullptr, Font()->Style().Contains(fsBold) ? 2 : 1, GetTextHeight());
  ShowCaret(Widget());
}

void TCustomComboEdit::SetButtonWidth(int Value)
{
  // An unchanged width does nothing, not even a glyph rebuild.
  if (Value == FButton->Width())
    return;
  // A width of 0 or 1 hides the button holder.
  FBtnControl->SetVisible(Value > 1);
  // Outside window creation, a width that is not narrower than the client only changes visibility.
  if (ControlState().Contains(csCreating) || Value < ClientWidth()) {
    FBtnControl->SetWidth(Value);
    FButton->SetWidth(Value);
    // Clears the fixed width; SetGlyphKind sets it again for gkDropDown after calling this.
    FButton->SetControlStyle(FButton->ControlStyle() >> csFixedWidth);
    UpdateBtnBounds();
    // The ellipsis glyph is drawn to the button's width, so it is rebuilt.
    RecreateGlyph();
  }
}

void TCustomComboEdit::SetGlyph(TBitmap* Value)
{
  FButton->SetGlyph(Value);
  // Setting a glyph switches the kind to custom without calling RecreateGlyph.
  FGlyphKind = gkCustom;
}

void TCustomComboEdit::SetNumGlyphs(TVtNumGlyphs Value)
{
  // Only gkCustom takes the given count. Generated glyphs have a single frame, and gkDefault uses
  // FDefNumGlyphs.
  if (FGlyphKind == gkDropDown || FGlyphKind == gkEllipsis)
    Value = 1;
  else if (FGlyphKind == gkDefault)
    Value = FDefNumGlyphs;
  FButton->SetNumGlyphs(Value);
}

void TCustomComboEdit::SetGlyphKind(TGlyphKind Value)
{
  if (Value == FGlyphKind)
    return;
  FGlyphKind = Value;
  // While the component is being read from a stream, switching to custom clears the button's
  // glyph.
  if (Value == gkCustom && ComponentState().Contains(csReading))
    FButton->SetGlyph(nullptr);
  RecreateGlyph();
  if (Value == gkDefault && !FButton->Glyph()->Empty())
    SetButtonWidth(std::max(FButton->Glyph()->Width() / FButton->NumGlyphs() + 6, ButtonWidth()));
  else if (Value == gkDropDown) {
    SetButtonWidth(GetSystemMetrics(SM_CXVSCROLL));
    FButton->SetControlStyle(FButton->ControlStyle() << csFixedWidth);
  }
}

TBitmap* TCustomComboEdit::GetDefaultBitmap(bool& DestroyNeeded)
{
  // The base supplies no bitmap, so gkDefault leaves the glyph as it is unless a descendant
  // overrides this.
  DestroyNeeded = false;
  return nullptr;
}

// The ellipsis glyph: three 2 x 2 dots centred in the button's width.
static TBitmap* EllipsisGlyph(int ButtonWidth)
{
  auto* glyph = new TBitmap;
  const int w = std::max(1, ButtonWidth - 6);
  glyph->SetSize(w, 4);
  glyph->Canvas()->Brush()->SetColor(clWhite);
  glyph->Canvas()->FillRect(Rect(0, 0, w, 4));
  // Example: button width 21 gives w = 15, gap = clamp(4, 1, 3) = 3 and first = (15 - 6 - 6) / 2 =
  // 1, so the dots sit at x = 1, 6 and 11.
  const int gap = std::clamp((w - 6) / 2, 1, 3);
  const int first = (w - 6 - 2 * gap) / 2;
  glyph->Canvas()->Brush()->SetColor(clBlack);
  for (int i = 0; i < 3; ++i)
    glyph->Canvas()->FillRect(Bounds(first + i * (gap + 2), 1, 2, 2));
  glyph->SetTransparentColor(clWhite);
  return glyph;
}

// The combo box arrow: a black triangle 7 pixels wide and 4 high on a fuchsia background.
static TBitmap* ComboArrowGlyph()
{
  auto* glyph = new TBitmap;
  glyph->SetSize(7, 4);
  glyph->Canvas()->Brush()->SetColor(clFuchsia);
  glyph->Canvas()->FillRect(Rect(0, 0, 7, 4));
  glyph->Canvas()->Brush()->SetColor(clBlack);
  for (int row = 0; row < 4; ++row)
    glyph->Canvas()->FillRect(Rect(row, row, 7 - row, row + 1));
  glyph->SetTransparentColor(clFuchsia);
  return glyph;
}

void TCustomComboEdit::RecreateGlyph()
{
  if (FGlyphKind == gkDefault) {
    bool destroy = false;
    TBitmap* bitmap = GetDefaultBitmap(destroy);
    if (bitmap) {
      FButton->SetGlyph(bitmap);
      FButton->SetNumGlyphs(FDefNumGlyphs);
      // The default bitmap is freed only when GetDefaultBitmap asked for it.
      if (destroy)
        delete bitmap;
    }
  } else if (FGlyphKind == gkDropDown || FGlyphKind == gkEllipsis) {
    TBitmap* glyph = FGlyphKind == gkDropDown ? ComboArrowGlyph() : EllipsisGlyph(ButtonWidth());
    FButton->SetGlyph(glyph);
    FButton->SetNumGlyphs(1);
    delete glyph;
  }
}

// The inner edit refuses typing when either ReadOnly or the lack of direct input says so, while
// FReadOnly keeps the published value.
void TCustomComboEdit::SetInnerReadOnly() { TCustomMaskEdit::SetReadOnly(FReadOnly || !FDirectInput); }

void TCustomComboEdit::SetReadOnly(bool Value)
{
  if (Value == FReadOnly)
    return;
  FReadOnly = Value;
  SetInnerReadOnly();
}

void TCustomComboEdit::SetDirectInput(bool Value)
{
  // With no early return, this also reapplies the inner read-only state; PopupCloseUp uses it to
  // undo PopupDropDown's lock.
  FDirectInput = Value;
  SetInnerReadOnly();
}

void TCustomComboEdit::SetAlignment(TAlignment Value)
{
  if (Value == FAlignment)
    return;
  FAlignment = Value;
  Invalidate();
}

// Only ReadOnly blocks changes, so without direct input a popup can still set the text.
bool TCustomComboEdit::EditCanModify() { return !FReadOnly; }

void TCustomComboEdit::SelectAll()
{
  // Without direct input, selecting all is skipped.
  if (FDirectInput)
    TCustomMaskEdit::SelectAll();
}

void TCustomComboEdit::WndProc(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_PASTE:
  case WM_CUT:
    if (FDirectInput && !GetReadOnly())
      TCustomMaskEdit::WndProc(Message);
    return; // dropped into a read-only or indirect-input edit
  case CM_ENTER:
    // Automatic selection is skipped when the focus arrives through a left mouse press.
    if (AutoSelect() && !ControlState().Contains(csLButtonDown))
      SelectAll();
    TCustomMaskEdit::WndProc(Message);
    return;
  case CM_FONTCHANGED:
    TCustomMaskEdit::WndProc(Message);
    SetEditRect();
    return;
  case CM_CTL3DCHANGED:
  case CM_BORDERCHANGED:
    TCustomMaskEdit::WndProc(Message);
    UpdateBtnBounds();
    return;
  case CM_EXIT:
    // The form moved its focus to another control: as a loss of the focus, this cancels.
    PopupCloseUp(FPopup, false);
    TCustomMaskEdit::WndProc(Message);
    return;
  case WM_SETFOCUS:
    TCustomMaskEdit::WndProc(Message);
    FFocused = true;
    SetShowCaret();
    return;
  case WM_KILLFOCUS:
    TCustomMaskEdit::WndProc(Message);
    FFocused = false;
    // The first loss of focus after a drop-down may be regained; any other loss cancels the popup.
    if (!RegainFocusFromPopup())
      PopupCloseUp(FPopup, false);
    return;
  case CM_ENABLEDCHANGED:
    TCustomMaskEdit::WndProc(Message);
    FButton->SetEnabled(Enabled());
    return;
  case WM_CHAR:
    TCustomMaskEdit::WndProc(Message);
    // KeyPress already sent Esc to the form as the dialog key; the native edit would pass it
    // up to the form once more.
    if (Message.WParam == VK_ESCAPE)
      Message.WParam = 0;
    return;
  case CM_CANCELMODE: {
    // LParam carries the control that sent the cancel-mode message.
    auto* sender = reinterpret_cast<TControl*>(Message.LParam);
    // Cancels only for a sender outside the edit, its button, the popup and any control inside the
    // popup. A null sender also cancels.
    if (FPopup && sender != this && sender != FPopup && sender != FButton &&
        !(sender && FPopup->ContainsControl(sender)))
      PopupCloseUp(FPopup, false);
    return;
  }
  default:
    TCustomMaskEdit::WndProc(Message);
  }
}

void TCustomComboEdit::Change()
{
  if (PopupVisible())
    PopupChange();
  else
    DoChange();
}

void TCustomComboEdit::DoChange() { TCustomMaskEdit::Change(); }

void TCustomComboEdit::EditButtonClick(TObject*)
{
  // A read-only edit ignores its button unless FAlwaysEnable is set.
  if (!FReadOnly || FAlwaysEnable)
    ButtonClick();
}

TPopupWindow* TCustomComboEdit::Popup()
{
  // Builds the popup on first request; with no popup it returns nullptr.
  if (FHasPopup && !FPopup)
    CreatePopup();
  return FPopup;
}

void TCustomComboEdit::SetHasPopup(bool Value)
{
  FHasPopup = Value;
  if (!Value)
    FreePopup();
}

void TCustomComboEdit::FreePopup()
{
  if (!FPopup)
    return;
  // The handler is cleared first so that freeing the popup raises no close event.
  FPopup->OnCloseUp = nullptr;
  FreeAndNil(FPopup);
}

void TCustomComboEdit::ButtonClick()
{
  // OnButtonClick fires on every permitted click, including for edits without a popup.
  if (OnButtonClick)
    OnButtonClick(this);
  if (!FHasPopup)
    return;
  if (PopupVisible())
    PopupCloseUp(FPopup, true);
  else
    PopupDropDown(true);
}

// Without a popup the value is an empty string, not Null.
Variant TCustomComboEdit::GetPopupValue() { return FPopup ? FPopup->GetValue() : Variant(String()); }

void TCustomComboEdit::SetPopupValue(const Variant& Value)
{
  if (FPopup)
    FPopup->SetValue(Value);
}

bool TCustomComboEdit::AcceptPopup(Variant&) { return true; }

void TCustomComboEdit::ShowPopup(const TPoint& Origin) { FPopup->Show(Origin); }

void TCustomComboEdit::HidePopup() { FPopup->Hide(); }

void TCustomComboEdit::AcceptValue(const Variant& Value)
{
  // An unchanged text sets no Modified flag and raises no change event.
  if (Text() == Value.AsString())
    return;
  SetText(Value.AsString());
  SetModified(true);
  // Recomputes FPopupVisible from the window itself, which is already hidden when PopupCloseUp
  // calls this, so that DoChange is not diverted.
  UpdatePopupVisible();
  DoChange();
}

void TCustomComboEdit::PopupDropDown(bool DisableEdit)
{
  // Does nothing without a popup, on a read-only edit, or while the popup is open.
  if (!FHasPopup || GetReadOnly() || PopupVisible())
    return;
  const TPoint pos = Parent() ? Parent()->ClientToScreen(Point(Left(), Top())) : Point(Left(), Top());
  const int screenW = Screen ? Screen->Width() : 0, screenH = Screen ? Screen->Height() : 0;
  // Popup() builds the popup here if needed, so SetPopupValue and ShowPopup below find FPopup set.
  const TPoint origin = vt::PopupOrigin(pos, Width(), Height(), Popup()->Width(), Popup()->Height(),
                                        screenW, screenH, FPopupAlign);
  // An empty text is passed to the popup as Null.
  SetPopupValue(Text().empty() ? Variant::Null() : Variant(Text()));
  if (CanFocus())
    SetFocus();
  ShowPopup(origin);
  FPopupVisible = true;
  // Marks that the next loss of focus may be regained by RegainFocusFromPopup.
  FPopupShowing = true;
  if (DisableEdit)
    TCustomMaskEdit::SetReadOnly(true);
}

// Showing the drop-down can take the activation from the form on some window systems, although
// the popup never accepts it; that first loss is given back at once. Any later loss closes it.
bool TCustomComboEdit::RegainFocusFromPopup()
{
  if (!FPopupShowing)
    return false;
  // The grace applies once: the flag is cleared whether or not the focus is taken back.
  FPopupShowing = false;
  TCustomForm* form = GetParentForm(this);
  if (!PopupVisible() || !form || form->ActiveControl() != this)
    return false;
  form->SetFocus();
  SetFocus();
  return true;
}

void TCustomComboEdit::RunExitChecks(const std::function<void()>& Checks)
{
  try {
    // Any exception is re-raised after the text is selected and the focus is put back into the
    // edit.
    Checks();
  } catch (...) {
    SelectAll();
    if (CanFocus())
      SetFocus();
    throw;
  }
}

void TCustomComboEdit::PopupCloseUp(TObject*, bool Accept)
{
  if (!FPopup || !PopupVisible())
    return;
  FPopupShowing = false;
  // Ends any mouse capture, such as a pressed button's, before the popup goes away.
  if (HWND capture = GetCapture())
    SendMessage(capture, WM_CANCELMODE, 0, 0);
  // The value is read before hiding, while the popup still holds it.
  Variant value = GetPopupValue();
  HidePopup();
  try {
    if (CanFocus()) {
      SetFocus();
      if (Focused())
        SetShowCaret();
    }
  } catch (const Exception&) {
    // Re-focusing may fail while the form is closing; the popup is closed either way.
  }
  SetDirectInput(FDirectInput);
  Invalidate();
  try {
    // The value is applied only when closing accepts, AcceptPopup approves (it may adjust the
    // value) and ReadOnly is off.
    if (Accept && AcceptPopup(value) && EditCanModify()) {
      AcceptValue(value);
      if (Focused())
        TCustomMaskEdit::SelectAll();
    }
  } catch (...) {
    // The popup is marked closed even when applying the value raises.
    FPopupVisible = false;
    throw;
  }
  FPopupVisible = false;
}

void TCustomComboEdit::KeyDown(WORD& Key, TShiftState Shift)
{
  TCustomMaskEdit::KeyDown(Key, Shift);
  // Runs after the base key handling, which may already have zeroed Key. Example: the default
  // 0x8028 matches Alt+Down, and only while the button has a width.
  if (Key != 0 && FClickKey == vt::ShortCutOf(Key, Shift) && ButtonWidth() > 0) {
    EditButtonClick(this);
    Key = 0;
  }
}

void TCustomComboEdit::KeyPress(char& Key)
{
  if (Key == '\r' || Key == '\x1b') {
    if (PopupVisible()) {
      // With the popup open, Enter accepts, Esc cancels, and the key is consumed.
      PopupCloseUp(FPopup, Key == '\r');
      Key = 0;
      return;
    }
    // The form's default and cancel buttons hear Enter and Esc through the dialog key.
    if (TCustomForm* form = GetParentForm(this))
      form->Perform(CM_DIALOGKEY, static_cast<WPARAM>(static_cast<unsigned char>(Key)), 0);
    if (Key == '\r') {
      // Enter still reaches the base handling and is then consumed; Esc falls through to the base
      // below.
      TCustomMaskEdit::KeyPress(Key);
      Key = 0;
      return;
    }
  }
  TCustomMaskEdit::KeyPress(Key);
}

void TCustomComboEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbLeft && FHasPopup) {
    if (CanFocus())
      SetFocus();
    // When the focus cannot be taken, the click is dropped entirely, including the base handling.
    if (!Focused())
      return;
    if (PopupVisible())
      PopupCloseUp(FPopup, false);
  }
  TCustomMaskEdit::MouseDown(Button, Shift, X, Y);
}

// ---- Published properties ----

namespace {
// The names are listed in the enumerators' order: epaRight, epaLeft.
const vt::EnumRegistration<TPopupAlign> kPopupAlign{"TPopupAlign", {"epaRight", "epaLeft"}};
const vt::EnumRegistration<TGlyphKind> kGlyphKind{"TGlyphKind", {"gkCustom", "gkDefault", "gkDropDown", "gkEllipsis"}};
// Only these properties are published for TCustomComboEdit.
const vt::ClassRegistration<TCustomComboEdit, TCustomMaskEdit> kCustomComboEdit{
    "TCustomComboEdit",
    {
        vt::Published("Alignment", &TCustomComboEdit::Alignment, &TCustomComboEdit::SetAlignment),
        vt::Published("ButtonHint", &TCustomComboEdit::ButtonHint, &TCustomComboEdit::SetButtonHint),
        vt::Published("ClickKey", &TCustomComboEdit::ClickKey, &TCustomComboEdit::SetClickKey),
        vt::Published("DirectInput", &TCustomComboEdit::DirectInput, &TCustomComboEdit::SetDirectInput),
        vt::Published("GlyphKind", &TCustomComboEdit::GlyphKind, &TCustomComboEdit::SetGlyphKind),
        vt::Published("Glyph", &TCustomComboEdit::Glyph, &TCustomComboEdit::SetGlyph),
        vt::Published("ButtonWidth", &TCustomComboEdit::ButtonWidth, &TCustomComboEdit::SetButtonWidth),
        vt::Published("NumGlyphs", &TCustomComboEdit::NumGlyphs, &TCustomComboEdit::SetNumGlyphs),
        vt::Published("PopupAlign", &TCustomComboEdit::PopupAlign, &TCustomComboEdit::SetPopupAlign),
        vt::Published("ReadOnly", &TCustomComboEdit::ReadOnly, &TCustomComboEdit::SetReadOnly),
    }};
// TComboEdit publishes nothing beyond what its base registers.
const vt::ClassRegistration<TComboEdit, TCustomComboEdit> kComboEdit{"TComboEdit", {}};
}  // namespace

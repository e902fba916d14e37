// The standard controls over Qt's widgets. User actions reach the controls through Qt signals
// (edited, clicked, activated) which only the user's input emits; setters from code change the
// widget without firing the controls' events.
#include "ui/controls/StdCtrls.h"
#include "rtl/TypInfo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <algorithm>

#include "ui/forms/Forms.h"
#include "ui/kernel/Controls_p.h"

// ---------------------------------------------------------------------------------------------
// TCustomLabel

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
    SetControlStyle(ControlStyle() << csReplicatable);
}

// Builds the one DrawText flag set that both Paint and AdjustBounds use, so the size measured for
// auto-sizing matches what is drawn. Example: centered, word wrap on, ShowAccelChar off gives
// DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX.
unsigned TCustomLabel::TextFlags() const
{
    unsigned flags = FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    flags |= DT_EXPANDTABS;
    if (FWordWrap)
        flags |= DT_WORDBREAK;
    if (!FShowAccelChar)
        flags |= DT_NOPREFIX;
    return flags;
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // A transparent label skips the fill so whatever lies under it shows. The brush is then set to
    // bsClear so that DrawText does not paint a background behind the text.
    if (!FTransparent) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(r);
    }
    canvas->Brush()->SetStyle(bsClear);
    // For center or bottom layout, the text is first measured with DT_CALCRECT on a copy of the
    // rect, and then the top is moved down. Example: client height 40 and text height 16 give an
    // offset of 24 at the bottom and 12 in the center. Text taller than the label gives a negative
    // offset, so the text starts above the top.
    if (FLayout != tlTop) {
        TRect measured = r;
        canvas->DrawText(Caption(), measured, TextFlags() | DT_CALCRECT);
        const int offset = FLayout == tlBottom ? r.Height() - measured.Height() : (r.Height() - measured.Height()) / 2;
        r.Top += offset;
    }
    // The gray color is set on the canvas font only, so the control's own Font keeps its color.
    if (!Enabled()) {
        canvas->Font()->SetColor(clGrayText);
    }
    canvas->DrawText(Caption(), r, TextFlags());
}

// With AutoSize on, the label is resized to fit its caption. The work is skipped while loading,
// because Loaded calls it again once every property has been read.
void TCustomLabel::AdjustBounds()
{
    if (!FAutoSize || ComponentState().Contains(csLoading))
        return;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    // A width of 0 lets DT_CALCRECT measure the text as unbroken lines. With word wrap on, the
    // current width is kept, and only the height follows the text.
    TRect r = Rect(0, 0, FWordWrap ? Width() : 0, 0);
    // An empty caption is measured as one space. This way an empty auto-sized label keeps one
    // line's height instead of shrinking to nothing.
    const String text = Caption().empty() ? String(" ") : Caption();
    canvas->DrawText(text, r, TextFlags() | DT_CALCRECT);
    int left = Left();
    // A right-justified label keeps its right edge. Example: Left 100, Width 80 and text 50 wide
    // give left 130, and the right edge stays at 180.
    if (FAlignment == taRightJustify)
        left += Width() - r.Width();
    SetBounds(left, Top(), r.Width(), r.Height());
}

void TCustomLabel::Loaded()
{
    // The base loading finishes first, so the measurement sees the loaded caption, font and flags.
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::TextChanged()
{
    // A new caption changes the measured size, so the bounds are refitted after the base has taken
    // the text.
    TGraphicControl::TextChanged();
    AdjustBounds();
}

void TCustomLabel::FontChanged()
{
    // A new font changes the text's size, and AdjustBounds copies it onto the canvas before
    // measuring.
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TCustomLabel::SetAutoSize(bool v)
{
    // Each setter returns early when nothing changes, which avoids a needless resize or repaint.
    if (FAutoSize == v)
        return;
    FAutoSize = v;
    AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment v)
{
    if (FAlignment == v)
        return;
    FAlignment = v;
    // Alignment, layout and transparency only affect drawing, so a repaint is enough. Word wrap
    // and ShowAccelChar change the measured size, so those setters also refit the bounds.
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout v)
{
    if (FLayout == v)
        return;
    FLayout = v;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool v)
{
    if (FWordWrap == v)
        return;
    FWordWrap = v;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool v)
{
    if (FTransparent == v)
        return;
    FTransparent = v;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool v)
{
    if (FShowAccelChar == v)
        return;
    FShowAccelChar = v;
    AdjustBounds();
    Invalidate();
}

// Links the label to the control it focuses. A free notification is registered on the new control
// and dropped from the old one, so Notification can clear the pointer when that control is
// destroyed. Both the old and the new control then refresh their accessibility, because the label
// linked to them has changed.
void TCustomLabel::SetFocusControl(TWinControl* v)
{
    if (FFocusControl == v)
        return;
    TWinControl* old = FFocusControl;
    if (old)
        old->RemoveFreeNotification(this);
    FFocusControl = v;
    if (v)
        v->FreeNotification(this);
    if (old)
        old->UpdateAccessibility();
    if (v)
        v->UpdateAccessibility();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    // The link is cleared before the base handles the removal, so FFocusControl never points at a
    // destroyed control.
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
    TGraphicControl::Notification(AComponent, Operation);
}

// ---------------------------------------------------------------------------------------------
// TCustomEdit

namespace {
// The line edit's own blank space on each side of its text, inside the frame.
constexpr int kLineEditSideMargin = 2;

// A one-line edit answers the screen reader with the text it shows, which for a box that paints
// its own figure (a disabled amount reading "$0") is not the text being edited.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    // Built by LineEditAccessible for a QLineEdit that belongs to a TCustomEdit. FEdit supplies
    // the text that the box actually shows.
    EditAccessible(QLineEdit* line, TCustomEdit* edit) : QAccessibleWidget(line, QAccessible::EditableText), FEdit(edit) {}

    // Hands out the text and editable-text interfaces that this class implements itself. Any other
    // kind is left to QAccessibleWidget.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override
    {
        // The editable and readOnly states come from the line edit. passwordEdit is set for every
        // echo mode other than Normal.
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Line()->isReadOnly();
        state.readOnly = Line()->isReadOnly();
        state.passwordEdit = Line()->echoMode() != QLineEdit::Normal;
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        // Only the Value text is replaced with the shown text. Name, description and the other
        // texts stay as QAccessibleWidget gives them.
        return t == QAccessible::Value ? Shown() : QAccessibleWidget::text(t);
    }

    QString text(int startOffset, int endOffset) const override
    {
        // Offsets index the shown text, and a reversed range gives an empty string. Example: shown
        // "$0" with range 0 to 1 gives "$".
        return startOffset > endOffset ? QString() : Shown().mid(startOffset, endOffset - startOffset);
    }
    // The character count is taken from the shown text. The cursor and selection below come from
    // the line edit itself.
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    int cursorPosition() const override { return Line()->cursorPosition(); }
    void setCursorPosition(int position) override { Line()->setCursorPosition(position); }
    // A line edit has at most one selection, so the count is 0 or 1.
    int selectionCount() const override { return Line()->hasSelectedText() ? 1 : 0; }
    // Any index other than 0, or the absence of a selection, reports the empty range 0 to 0.
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index == 0 && Line()->hasSelectedText()) {
            *startOffset = Line()->selectionStart();
            *endOffset = Line()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { Line()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        // The selection index is ignored because there is only one selection.
        // QLineEdit::setSelection takes a start and a length, hence the subtraction: a range of 2
        // to 5 selects 3 characters.
        Line()->setSelection(startOffset, endOffset - startOffset);
    }
    // Every character reports the whole widget's rect, and no offset is found at a point, so there
    // is no per-character geometry.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    // Moving the cursor to the start of the range makes the line edit bring that spot into view.
    void scrollToSubstring(int startIndex, int) override { Line()->setCursorPosition(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

    // Changes through the interface work on the text being edited, as Qt's own line edit does.
    void deleteText(int startOffset, int endOffset) override
    {
        // Here the offsets apply to the edited text from Line()->text(), not to the shown text.
        Line()->setText(Line()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override
    {
        // QLineEdit::insert writes at the cursor, so the cursor is moved to the offset first.
        Line()->setCursorPosition(offset);
        Line()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Line()->setText(Line()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // widget() is the QLineEdit that was given to the constructor.
    QLineEdit* Line() const { return static_cast<QLineEdit*>(widget()); }
    QString Shown() const
    {
        // For any echo mode other than Normal, the shown text is one '*' per character of the real
        // text. Its length is kept but its content is not. Otherwise the control's ShownText is
        // used.
        if (Line()->echoMode() != QLineEdit::Normal)
            return QString(Line()->text().size(), QLatin1Char('*'));
        return vt::ToQString(FEdit->ShownText());
    }
    TCustomEdit* FEdit;
};

QAccessibleInterface* LineEditAccessible(const QString&, QObject* object)
{
    // Only a QLineEdit whose control found through FindControl is a TCustomEdit gets this
    // interface. Returning nullptr for any other object leaves it to Qt's other factories.
    auto* line = qobject_cast<QLineEdit*>(object);
    auto* edit = line ? dynamic_cast<TCustomEdit*>(FindControl(line)) : nullptr;
    return edit ? new EditAccessible(line, edit) : nullptr;
}
}  // namespace

// Delegates with multiLine false, which gives a one-line QLineEdit.
TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomEdit(AOwner, false) {}

// The widget kind is chosen here. Exactly one of FLine and FPlain is set below, and every method
// branches on which one it is.
TCustomEdit::TCustomEdit(TComponent* AOwner, bool multiLine)
    : TWinControl(AOwner, multiLine ? vt::NewWidget<vt::BridgedScrollArea<QPlainTextEdit>>(this)
                                    : vt::NewWidget<vt::Bridged<QLineEdit>>(this))
{
    // A function-local static is initialized once per process, so the factory is installed by the
    // first edit created and not once per control.
    static const bool accessible = [] {
        QAccessible::installFactory(LineEditAccessible);
        return true;
    }();
    (void)accessible;
    // dynamic_cast yields nullptr for the widget kind that was not created.
    FLine = dynamic_cast<QLineEdit*>(Widget());
    FPlain = dynamic_cast<QPlainTextEdit*>(Widget());
    FClickFocus = true;
    SetTabStop(true);
    SetColor(clWindow);
    // The memo version gets a taller default box.
    SetBounds(0, 0, 121, multiLine ? 89 : 21);
    // The signals are connected only after FLine and FPlain are set, because the connected lambdas
    // read them.
    Connect();
}

// Connect: For a line edit, textEdited comes only from the user, so it alone marks an edit.
// textChanged also fires for program changes and only refits the font. QPlainTextEdit has just
// textChanged, which fires for both, so FSettingText filters out the program's own writes.
void TCustomEdit::Connect()
{
    if (FLine) {
        QObject::connect(FLine, &QLineEdit::textEdited, [this](const QString&) { vt::Guarded(this, [this] { UserEdited(); }); });
        QObject::connect(FLine, &QLineEdit::textChanged, [this](const QString&) { FitTextToBox(); });
    } else
        QObject::connect(FPlain, &QPlainTextEdit::textChanged, [this] {
            if (!FSettingText)
                vt::Guarded(this, [this] { UserEdited(); });
        });
}

void TCustomEdit::UserEdited()
{
    // Modified is set before OnChange runs, so the handler already sees the box as modified.
    FModified = true;
    Change();
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

String TCustomEdit::GetText() const
{
    // Reads whichever widget exists: the line edit's text or the plain edit's whole text.
    return vt::FromQString(FLine ? FLine->text() : FPlain->toPlainText());
}

// Text written by the program: no OnChange, and the entry counts as unmodified. A box without
// the focus shows the start of a text too long for it, as a person reads it.
void TCustomEdit::SetTextValue(const String& v)
{
    // FSettingText keeps the plain edit's textChanged from reporting this write as a user edit.
    // The line edit's setText does not emit textEdited at all.
    FSettingText = true;
    if (FLine) {
        FLine->setText(vt::ToQString(v));
        if (!FLine->hasFocus())
            FLine->setCursorPosition(0);
    } else
        FPlain->setPlainText(vt::ToQString(v));
    FSettingText = false;
    FModified = false;
}

// An edit's text names nothing (its accessible name is its label's), so a new text leaves
// every accessible name as it is.
void TCustomEdit::TextChanged() { Invalidate(); }

void TCustomEdit::Resize()
{
    // A new width changes the room for the text, so the font is refitted after the base resize.
    TWinControl::Resize();
    FitTextToBox();
}

void TCustomEdit::WidgetShown()
{
    // A box that was hidden when its text last changed gets its deferred fit now.
    TWinControl::WidgetShown();
    if (FFitWhenShown)
        FitTextToBox();
}

void TCustomEdit::FontChanged()
{
    // The base applies the new font first. The fit then starts again from the control's own font
    // size.
    TWinControl::FontChanged();
    FitTextToBox();
}

// A one-line text wider than the box is drawn smaller, down to half the control's font, as the
// reports shrink theirs, so that no figure shows cut into another number; the control's Font
// stays as it is. A box off screen (on a page not shown) is fitted when it is shown: measuring
// each new figure of a hidden total would cost as much as laying it out.
void TCustomEdit::FitTextToBox()
{
    // Only one-line boxes shrink their text. A memo wraps and scrolls instead.
    if (!FLine)
        return;
    // The flag records a deferred fit for WidgetShown.
    FFitWhenShown = !FLine->isVisible();
    if (FFitWhenShown)
        return;
    QFont font = Font()->ToQFont();
    const QMargins margins = FLine->textMargins();
    const int frame = FLine->hasFrame() ? FLine->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, FLine) : 0;
    // The room is the width less the text margins, the frame on both sides and kLineEditSideMargin
    // on both sides. Example: width 121, no margins and a 1-pixel frame give 121 - 2 - 4 = 115
    // pixels.
    const int room = FLine->width() - margins.left() - margins.right() - 2 * frame - 2 * kLineEditSideMargin;
    // displayText is measured, so a password box is sized by its echo characters.
    const QString text = FLine->displayText();
    // A font given in pixels has no positive point size, so the loop then steps pixel sizes
    // instead.
    const qreal normalSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    // The size steps down by a sixteenth of the normal size until half of it. Example: 8 points
    // tries 8, 7.5, 7 and so on down to 4, at most nine sizes. If none fits, the last size tried,
    // 4 points, stays.
    for (qreal size = normalSize; size >= normalSize / 2; size -= normalSize / 16) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(size);
        else
            font.setPixelSize(static_cast<int>(size));
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            break;
    }
    // The font is set only when it differs, which avoids a relayout and a repaint on every
    // keystroke.
    if (FLine->font() != font)
        FLine->setFont(font);
}

void TCustomEdit::SetMaxLength(int v)
{
    if (v == FMaxLength)
        return;  // the line edit would set its whole text again
    // Any length of zero or less falls back to 32767 in the widget, while FMaxLength keeps the
    // value as given.
    FMaxLength = v;
    if (FLine) {
        FLine->setMaxLength(v > 0 ? v : 32767);  // a text it shortens ends with the cursor
        // An unfocused box is put back at its start, because shortening the text leaves the cursor
        // at the end.
        if (!FLine->hasFocus())
            FLine->setCursorPosition(0);
    }
}

void TCustomEdit::SetReadOnly(bool v)
{
    // FReadOnly is also checked by the clipboard handling in WndProc, so a read-only box still
    // copies but does not cut or paste.
    FReadOnly = v;
    if (FLine)
        FLine->setReadOnly(v);
    else
        FPlain->setReadOnly(v);
}

void TCustomEdit::SetBorderStyle(TBorderStyle v)
{
    if (v == FBorderStyle)
        return;
    FBorderStyle = v;
    // Only a one-line box changes its frame here. CM_BORDERCHANGED is still sent for both kinds.
    if (FLine)
        FLine->setFrame(v != bsNone);
    Perform(CM_BORDERCHANGED, 0, 0);
}

void TCustomEdit::SetCtl3D(bool v)
{
    if (v == FCtl3D)
        return;
    FCtl3D = v;
    // Only the flag is stored. Further handling is left to whoever receives CM_CTL3DCHANGED.
    Perform(CM_CTL3DCHANGED, 0, 0);
}

namespace {
// The area inside a one-line edit's frame.
QRect FramedContents(const QLineEdit* line)
{
    // The frame width comes from the style's default frame metric, and it is zero when the box has
    // no frame.
    const int frame = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line) : 0;
    return line->rect().adjusted(frame, frame, -frame, -frame);
}
}  // namespace

void TCustomEdit::SetFormattingRect(const TRect& r)
{
    // Turns a formatting rect in widget coordinates into text margins measured from the framed
    // area. QRect::right() is the last pixel, so +1 gives TRect's exclusive edge. Margins are
    // clamped at 0. Example: a 121-pixel box with a 1-pixel frame has inside 1 to 119. A rect with
    // Left 5 and Right 110 gives a left margin of 4 and a right margin of 10.
    const QRect inside = FramedContents(FLine);
    FLine->setTextMargins(std::max(0, r.Left - inside.left()), std::max(0, r.Top - inside.top()),
                          std::max(0, inside.right() + 1 - r.Right), std::max(0, inside.bottom() + 1 - r.Bottom));
}

TRect TCustomEdit::FormattingRect() const
{
    // This is the reverse of SetFormattingRect: the framed area shrunk by the current margins,
    // with exclusive right and bottom edges.
    const QRect inside = FramedContents(FLine);
    const QMargins m = FLine->textMargins();
    return Rect(inside.left() + m.left(), inside.top() + m.top(), inside.right() + 1 - m.right(),
                inside.bottom() + 1 - m.bottom());
}

void TCustomEdit::SetCharCase(TEditCharCase v)
{
    FCharCase = v;
    // Text already in the box is converted once through SetText. Keys typed later are converted in
    // KeyPress. ecNormal leaves the text as it is.
    if (v == ecUpperCase)
        SetText(UpperCase(Text()));
    else if (v == ecLowerCase)
        SetText(LowerCase(Text()));
}

void TCustomEdit::SetPasswordChar(char v)
{
    FPasswordChar = v;
    // Any nonzero character turns on password echo, and zero returns to normal echo.
    if (FLine)
        FLine->setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal);
}

int TCustomEdit::SelStart() const
{
    // With a selection, its start is returned. Without one, the cursor position is returned, so an
    // empty selection sits at the cursor.
    if (FLine)
        return FLine->hasSelectedText() ? FLine->selectionStart() : FLine->cursorPosition();
    return FPlain->textCursor().selectionStart();
}

void TCustomEdit::SetSelStart(int v)
{
    if (FLine) {
        FLine->setCursorPosition(v);
        return;
    }
    QTextCursor c = FPlain->textCursor();
    // For the plain edit, the position is clamped to between 0 and the text's length.
    c.setPosition(std::clamp(v, 0, static_cast<int>(FPlain->toPlainText().size())));
    FPlain->setTextCursor(c);
}

int TCustomEdit::SelLength() const
{
    if (FLine)
        return static_cast<int>(FLine->selectedText().size());
    const QTextCursor c = FPlain->textCursor();
    // Start and end are ordered positions, so the length is never negative, whichever way the
    // selection was made.
    return c.selectionEnd() - c.selectionStart();
}

void TCustomEdit::SetSelLength(int v)
{
    // The selection keeps its start from SelStart and extends v characters from it. In the plain
    // edit, the anchor is placed at the start and the end is moved while keeping the anchor; a
    // negative v selects backwards, clamped at 0.
    const int start = SelStart();
    if (FLine) {
        FLine->setSelection(start, v);
        return;
    }
    QTextCursor c = FPlain->textCursor();
    c.setPosition(start);
    c.setPosition(std::clamp(start + v, 0, static_cast<int>(FPlain->toPlainText().size())), QTextCursor::KeepAnchor);
    FPlain->setTextCursor(c);
}

String TCustomEdit::SelText() const
{
    return vt::FromQString(FLine ? FLine->selectedText() : FPlain->textCursor().selectedText());
}

void TCustomEdit::SetSelText(const String& v)
{
    // Both widgets replace the selection with the inserted text. FSettingText keeps the plain edit
    // from reporting this as a user edit, so it neither sets Modified nor fires OnChange.
    FSettingText = true;
    if (FLine)
        FLine->insert(vt::ToQString(v));
    else
        FPlain->textCursor().insertText(vt::ToQString(v));
    FSettingText = false;
}

void TCustomEdit::SelectAll()
{
    if (FLine)
        FLine->selectAll();
    else
        FPlain->selectAll();
}

void TCustomEdit::KeyPress(char& Key)
{
    // The base handlers run first. Then only the ASCII letters are flipped, using the gap of 32
    // between the two cases. Example: 'a' (97) becomes 'A' (65).
    TWinControl::KeyPress(Key);
    if (FCharCase == ecUpperCase && Key >= 'a' && Key <= 'z')
        Key = static_cast<char>(Key - 32);
    else if (FCharCase == ecLowerCase && Key >= 'A' && Key <= 'Z')
        Key = static_cast<char>(Key + 32);
}

namespace {
// The clipboard keys of an edit, as messages that subclasses can refuse.
UINT ClipboardMessage(WORD key, TShiftState shift)
{
    // Ctrl+V and Shift+Insert paste, Ctrl+X and Shift+Delete cut, and Ctrl+C and Ctrl+Insert copy.
    // Any other key gives 0.
    const bool ctrl = shift.Contains(ssCtrl), sh = shift.Contains(ssShift);
    if ((ctrl && key == 'V') || (sh && key == VK_INSERT))
        return WM_PASTE;
    if ((ctrl && key == 'X') || (sh && key == VK_DELETE))
        return WM_CUT;
    if ((ctrl && key == 'C') || (ctrl && key == VK_INSERT))
        return WM_COPY;
    return 0;
}
}  // namespace

void TCustomEdit::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KILLFOCUS:
        // After the base handles the focus loss, the cursor returns to 0 unless the line edit
        // already has the focus again.
        TWinControl::WndProc(Message);
        if (FLine && !FLine->hasFocus())
            FLine->setCursorPosition(0);  // left, a long text shows its start again
        return;
    case WM_KEYDOWN: {
        // The base processes the key first, and a handler there may zero WParam to eat it. A
        // clipboard key still standing is then sent as its message through Perform, where a
        // subclass's WndProc can refuse it. WParam is zeroed so the key is not acted on again.
        TWinControl::WndProc(Message);
        const UINT clip = ClipboardMessage(static_cast<WORD>(Message.WParam), vt::KeyDataToShiftState(Message.LParam));
        if (Message.WParam != 0 && clip) {
            Perform(clip, 0, 0);
            Message.WParam = 0;
        }
        return;
    }
    case WM_PASTE: case WM_CUT: case WM_COPY: {
        // The text is compared before and after the operation. Only a paste or cut that really
        // changed it counts as a user edit and fires OnChange, once. FSettingText keeps the plain
        // edit's own textChanged from reporting it a second time. A read-only box copies but
        // neither pastes nor cuts.
        const QString before = FLine ? FLine->text() : FPlain->toPlainText();
        FSettingText = true;
        if (Message.Msg == WM_COPY)
            FLine ? FLine->copy() : FPlain->copy();
        else if (!FReadOnly && Message.Msg == WM_PASTE)
            FLine ? FLine->paste() : FPlain->paste();
        else if (!FReadOnly)
            FLine ? FLine->cut() : FPlain->cut();
        FSettingText = false;
        if (before != (FLine ? FLine->text() : FPlain->toPlainText()))
            UserEdited();
        return;
    }
    case CM_ENTER:
        // Auto-select happens only when the box is entered without the left mouse button down. A
        // click places the cursor where the user clicked instead of selecting everything.
        if (FAutoSelect && FLine && !ControlState().Contains(csLButtonDown))
            SelectAll();
        TWinControl::WndProc(Message);
        return;
    case EM_SETRECT: case EM_SETRECTNP:
        // LParam points at a TRect in widget coordinates, and both messages set the margins from
        // it. A null LParam and a memo are ignored.
        if (FLine && Message.LParam)
            SetFormattingRect(*reinterpret_cast<const TRect*>(Message.LParam));
        return;
    case EM_GETRECT:
        // The current formatting rect is written into the caller's TRect. Nothing is written for a
        // null pointer or a memo.
        if (FLine && Message.LParam)
            *reinterpret_cast<TRect*>(Message.LParam) = FormattingRect();
        return;
    default:
        TWinControl::WndProc(Message);
    }
}

// ---------------------------------------------------------------------------------------------
// TCustomMemo

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner, true), FLines(new TStringList)
{
    // The memo's text lives in FLines as well as in the widget. AutoSelect is off, word wrap is on
    // and there are no scroll bars by default.
    SetAutoSelect(false);
    // Lines changed by code are pushed into the widget through LinesChanged.
    FLines->OnChange = [this](TObject*) { LinesChanged(); };
    SetScrollBars(ssNone);
    SetWordWrap(true);
}

TCustomMemo::~TCustomMemo() { delete FLines; }

void TCustomMemo::LinesChanged()
{
    // FSyncing stops re-entry. UserEdited sets it while it writes the widget's text into FLines,
    // so the lines' OnChange does not write that text back into the widget while the user is
    // typing.
    if (FSyncing)
        return;
    FSyncing = true;
    String text = FLines->Text();
    // One trailing line break is dropped so no empty last line shows. Example: Text "a\nb\n" is
    // shown as "a\nb".
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    // The base SetTextValue writes the widget without firing OnChange and clears Modified.
    TCustomEdit::SetTextValue(text);
    FSyncing = false;
}

// Text set by code goes through the lines, and their OnChange then writes the widget through
// LinesChanged.
void TCustomMemo::SetTextValue(const String& v) { FLines->SetText(v); }

void TCustomMemo::UserEdited()
{
    FSyncing = true;
    // The typed text is copied into FLines with FSyncing set, so LinesChanged returns at once.
    // Only then does the base set Modified and fire OnChange, so the handler reads Lines that are
    // already up to date.
    FLines->SetText(vt::FromQString(TextEdit()->toPlainText()));
    FSyncing = false;
    TCustomEdit::UserEdited();
}

void TCustomMemo::SetScrollBars(TScrollStyle v)
{
    FScrollBars = v;
    const bool h = v == ssHorizontal || v == ssBoth, vert = v == ssVertical || v == ssBoth;
    // Each bar is either always on or always off, never shown only as needed. ssBoth turns both
    // on.
    TextEdit()->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    TextEdit()->setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::SetWordWrap(bool v)
{
    FWordWrap = v;
    // With word wrap on, lines wrap at the widget's width. Without it, long lines run on unbroken.
    TextEdit()->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetAlignment(TAlignment v)
{
    FAlignment = v;
    // The alignment is set in the document's default text option, so it applies to every
    // paragraph.
    QTextOption option = TextEdit()->document()->defaultTextOption();
    option.setAlignment(v == taCenter ? Qt::AlignHCenter : v == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
    TextEdit()->document()->setDefaultTextOption(option);
}

bool TCustomMemo::WantsKey(WORD key, TShiftState shift) const
{
    // True for Return only when WantReturns is set and for Tab only when WantTabs is set. Every
    // other key gives false.
    return (key == VK_RETURN && FWantReturns) || (key == VK_TAB && FWantTabs);
}

// ---------------------------------------------------------------------------------------------
// Buttons

TButtonControl::TButtonControl(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget)
{
    SetControlStyle(ControlStyle() >> csClickEvents);  // clicks come from the widget's signals
    FClickFocus = true;
    SetTabStop(true);
    // Button controls are tab stops, take the focus on click and use the button face color.
    SetColor(clBtnFace);
}

void TButtonControl::SetTextValue(const String& v)
{
    TWinControl::SetTextValue(v);
    // The text is stored first and then mirrored onto the widget. The dynamic_cast skips any
    // widget that is not a QAbstractButton.
    if (auto* button = dynamic_cast<QAbstractButton*>(Widget()))
        button->setText(vt::ToQString(v));
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner, vt::NewWidget<vt::Bridged<QPushButton>>(this))
{
    auto* button = static_cast<QPushButton*>(Widget());
    // autoDefault is off, so taking the focus does not make the push button Qt's default. Enter is
    // handled by WndProc below.
    button->setAutoDefault(false);
    // clicked feeds Click, which sets the form's modal result and runs OnClick.
    QObject::connect(button, &QPushButton::clicked, [this] { vt::Guarded(this, [this] { Click(); }); });
    // Default size of a push button.
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool v)
{
    FDefault = v;
    // Qt's default flag is kept in step with FDefault, which WndProc reads for Enter.
    static_cast<QPushButton*>(Widget())->setDefault(v);
}

void TButton::Click()
{
    // ModalResult is set on the parent form before the base Click runs OnClick. The handler
    // therefore runs with it already set and can still change it.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

// Enter presses the focused button, else the default one; Esc presses the cancel button.
void TButton::WndProc(TMessage& Message)
{
    // CM_DIALOGKEY is fully handled here and is not passed on to the base.
    if (Message.Msg == CM_DIALOGKEY) {
        const WORD key = static_cast<WORD>(Message.WParam);
        TCustomForm* form = GetParentForm(this);
        // otherButtonFocused is true when the form's active control is a different TButton.
        const bool otherButtonFocused = form && form->ActiveControl() != this &&
                                        dynamic_cast<TButton*>(form->ActiveControl());
        // Example: the default button is active while the focus is in an edit box. When another
        // button has the focus, that button takes Enter because it is focused.
        const bool active = Focused() || (FDefault && !otherButtonFocused);
        if (((key == VK_RETURN && active) || (key == VK_ESCAPE && FCancel)) &&
            vt::KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
            Click();
            Message.Result = 1;
        }
        return;
    }
    TButtonControl::WndProc(Message);
}

namespace {
// A check box whose click asks the control for the next state instead of cycling itself.
class CheckBoxWidget : public vt::Bridged<QCheckBox> {
public:
    using vt::Bridged<QCheckBox>::Bridged;
    std::function<void()> OnNextState;

protected:
    // Qt calls this on a user click to move to the next state. Overriding it stops the box from
    // cycling by itself and lets the control choose the state.
    void nextCheckState() override
    {
        if (OnNextState)
            OnNextState();
    }
};
}  // namespace

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner, vt::NewWidget<CheckBoxWidget>(this))
{
    static_cast<CheckBoxWidget*>(Widget())->OnNextState = [this] {
        vt::Guarded(this, [this] {
            // Toggle sets the new state, and OnClick runs only if the state really changed.
            const TCheckBoxState before = FState;
            Toggle();
            if (FState != before)
                Click();
        });
    };
    // Default size of a check box.
    SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::Toggle()
{
    // Unchecked goes to Grayed when AllowGrayed is set and to Checked otherwise, Checked goes to
    // Unchecked, and Grayed goes to Checked. So with AllowGrayed the cycle is unchecked, grayed,
    // checked.
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::SetState(TCheckBoxState v)
{
    FState = v;
    auto* box = static_cast<QCheckBox*>(Widget());
    // Tristate is kept on whenever a grayed state is allowed or shown, because PartiallyChecked
    // needs it. Setting the state from code does not fire OnClick.
    box->setTristate(FAllowGrayed || v == cbGrayed);
    box->setCheckState(v == cbChecked ? Qt::Checked : v == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void TCustomCheckBox::SetAllowGrayed(bool v)
{
    FAllowGrayed = v;
    // A grayed box moves to unchecked before tristate is turned off.
    if (!v && FState == cbGrayed)
        SetState(cbUnchecked);
    static_cast<QCheckBox*>(Widget())->setTristate(v);
}

void TCustomCheckBox::SetAlignment(TLeftRight v)
{
    FAlignment = v;
    // taLeftSide puts the text to the left of the box by reversing the layout direction.
    Widget()->setLayoutDirection(v == taLeftSide ? Qt::RightToLeft : Qt::LeftToRight);
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner, vt::NewWidget<vt::Bridged<QRadioButton>>(this))
{
    QObject::connect(static_cast<QRadioButton*>(Widget()), &QRadioButton::clicked,
                     [this] { vt::Guarded(this, [this] { Click(); }); });
    // Default size of a radio button.
    SetBounds(0, 0, 113, 17);
}

// The checked state is read from the widget, so it reflects clicks and group exclusion as well.
bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(Widget())->isChecked(); }

// Qt refuses to uncheck the checked member of an exclusive group; the exclusion is lifted for it.
void TRadioButton::SetChecked(bool v)
{
    auto* radio = static_cast<QRadioButton*>(Widget());
    if (!v) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        // Exclusion is switched back on right away, so later clicks still uncheck the siblings.
        radio->setAutoExclusive(true);
        return;
    }
    // Checking one button of an exclusive group makes Qt uncheck the sibling that was checked.
    radio->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    // A group box can hold child controls. Auto-fill makes the widget paint its background color.
    SetControlStyle(ControlStyle() << csAcceptsControls);
    SetColor(clBtnFace);
    Widget()->setAutoFillBackground(true);
    SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) const
{
    // The client area starts below one text line, the caption's, and is 2 pixels in from the other
    // three edges.
    Rect.Top += Canvas()->TextHeight("0");
    Rect.Left += 2;
    Rect.Right -= 2;
    Rect.Bottom -= 2;
}

void TCustomGroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    const int h = canvas->TextHeight("0");
    // The frame is drawn twice, 1 pixel apart, in shadow and then highlight, starting at half the
    // text height, so the caption sits across the top line.
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(Rect(0, h / 2, Width() - 1, Height() - 1));
    canvas->Brush()->SetColor(clBtnHighlight);
    canvas->FrameRect(Rect(1, h / 2 + 1, Width(), Height()));
    if (!Caption().empty()) {
        canvas->Brush()->SetColor(Color());
        // The caption starts 8 pixels in. DT_CALCRECT shrinks r to the text, and r is filled with
        // the control color to blank the frame line under the caption before the text is drawn.
        TRect r = Rect(8, 0, Width() - 8, h);
        canvas->DrawText(Caption(), r, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        canvas->FillRect(r);
        canvas->DrawText(Caption(), r, DT_LEFT | DT_SINGLELINE);
    }
}

// ---------------------------------------------------------------------------------------------
// TCustomComboBox

namespace {
// The lines of a list box or combo box. While one change of a single line is reported it tells what the change
// was, so that the widget and the box take that line alone instead of going over all of them; a
// change inside a batch is reported with the batch, as any other.
class TListBoxLines : public TStringList {
public:
    // The change being reported right now. It is the empty change outside a report or inside a
    // batch.
    const TListLinesChange& Change() const { return FChange; }

    int Add(const String& s) override
    {
        // The insertion index is predicted before adding: Count for an unsorted list, or Find's
        // insertion point in a sorted one. A sorted duplicate that is not accepted reports the
        // empty change. Example: sorted [a, c] with Add("b") reports an insert at 1.
        int index = Count();
        const bool adds = !Sorted() || !Find(s, index) || Duplicates() == dupAccept;
        return Reporting(adds ? TListLinesChange{TListLinesChange::lcInserted, index, {}} : TListLinesChange{},
                         [&] { return TStringList::Add(s); });
    }
    void Insert(int index, const String& s) override
    {
        Reporting({TListLinesChange::lcInserted, index, {}}, [&] { TStringList::Insert(index, s); });
    }
    void Delete(int index) override
    {
        // The deleted text is captured before the deletion. An index out of range reports the
        // empty change.
        const bool exists = index >= 0 && index < Count();
        Reporting(exists ? TListLinesChange{TListLinesChange::lcDeleted, index, Strings(index)} : TListLinesChange{},
                  [&] { TStringList::Delete(index); });
    }
    void SetStrings(int index, const String& s) override
    {
        Reporting({TListLinesChange::lcReplaced, index, {}}, [&] { TStringList::SetStrings(index, s); });
    }
    void Clear() override
    {
        // A clear is reported with index -1. The receivers only mirror it when the list is empty
        // afterwards.
        Reporting({TListLinesChange::lcCleared, -1, {}}, [&] { TStringList::Clear(); });
    }
    void SetObjects(int index, TObject* object) override
    {
        // A change of an object only is reported separately so receivers can leave their widget
        // alone.
        Reporting({TListLinesChange::lcObject, index, {}}, [&] { TStringList::SetObjects(index, object); });
    }

private:
    // The change is recorded only when no update batch is open. The Reported guard empties it
    // again when the work returns or throws, so it is only visible to the OnChange fired during
    // the call. In a batch the change stays empty, and the OnChange at EndUpdate makes receivers
    // compare or rebuild.
    template <class Work>
    auto Reporting(TListLinesChange change, Work work) -> decltype(work())
    {
        if (UpdateCount() == 0)
            FChange = std::move(change);
        struct Reported {
            TListLinesChange& change;
            ~Reported() { change = {}; }
        } reported{FChange};
        // decltype(work()) lets Add return the index given by TStringList::Add.
        return work();
    }

    TListLinesChange FChange;
};

// The cast relies on every list passed here having been created as a TListBoxLines, as the combo
// and list box constructors do.
const TListLinesChange& ChangeOf(const TStringList* lines) { return static_cast<const TListBoxLines*>(lines)->Change(); }

// Whether a widget holding widgetLines lines before the change can take it as such, now that
// the lines number lines.
bool Mirrorable(const TListLinesChange& change, int widgetLines, int lines)
{
    // The counts check that this one change is the only difference since the widget was last
    // synced. Example: a widget with 3 lines and a list now holding 4 can take an insert at 0 to
    // 3. A widget with 4 lines and a list holding 3 can take a delete at 0 to 3. A clear needs an
    // empty list. Object changes and other changes are never mirrored.
    const int index = change.Index;
    switch (change.Kind) {
    case TListLinesChange::lcInserted: return widgetLines + 1 == lines && index >= 0 && index < lines;
    case TListLinesChange::lcDeleted: return widgetLines == lines + 1 && index >= 0 && index <= lines;
    case TListLinesChange::lcReplaced: return widgetLines == lines && index >= 0 && index < lines;
    case TListLinesChange::lcCleared: return lines == 0;
    case TListLinesChange::lcObject: case TListLinesChange::lcOther: break;
    }
    return false;
}

class ComboWidget : public vt::Bridged<QComboBox> {
public:
    using vt::Bridged<QComboBox>::Bridged;
    std::function<void()> OnDropDown;
    std::function<void()> OnCloseUp;

    // OnDropDown runs before the popup opens, so it can still change the items to be shown.
    // OnCloseUp runs after the popup has closed.
    void showPopup() override
    {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (OnCloseUp)
            OnCloseUp();
    }
};

// A list answers the screen reader with its label's name, as the other controls do, and its
// choice as its value (Qt's own names it by the choice on this desktop); the drop-down list and
// an editable list's text part are its children.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        // The value is the current text, whether it is a chosen item or a typed one.
        return t == QAccessible::Value ? Combo()->currentText() : QAccessibleWidget::text(t);
    }
    // Child 0 is the drop-down view. Child 1 is the text part and exists only while the combo is
    // editable.
    int childCount() const override { return Combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Children are matched by their object, so a null child or one from another widget gives
        // -1.
        for (int i = 0; i < childCount(); ++i)
            if (child && child->object() && child->object() == Part(i))
                return i;
        return -1;
    }
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }
    void doAction(const QString& action) override
    {
        // Both the press action and the show-menu action open the drop-down list.
        if (action == showMenuAction() || action == pressAction())
            Combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
    QObject* Part(int index) const
    {
        return index == 0 ? static_cast<QObject*>(Combo()->view()) : static_cast<QObject*>(Combo()->lineEdit());
    }
};

QAccessibleInterface* ComboBoxAccessible(const QString&, QObject* object)
{
    // The dynamic_cast to ComboWidget limits this interface to this library's combo boxes and
    // leaves every other QComboBox to Qt.
    auto* combo = dynamic_cast<ComboWidget*>(object);
    return combo ? new ComboAccessible(combo) : nullptr;
}

// The items of a combo box: emptying them drops the choice at once, also inside a batch of
// changes, as the list it was chosen from is gone.
class ComboItems : public TListBoxLines {
public:
    explicit ComboItems(std::function<void()> clearing) : FClearing(std::move(clearing)) {}
    void Clear() override
    {
        // The callback runs before the lines are cleared, and only when there are lines to clear.
        if (Count() > 0)
            FClearing();
        TListBoxLines::Clear();
    }

private:
    std::function<void()> FClearing;
};
}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner, vt::NewWidget<ComboWidget>(this)), FItems(new ComboItems([this] { FChoiceDropped = true; }))
{
    // A function-local static, so the factory is installed once per process.
    static const bool accessible = [] {
        QAccessible::installFactory(ComboBoxAccessible);
        return true;
    }();
    (void)accessible;
    SetControlStyle(ControlStyle() >> csClickEvents);  // clicks come from the widget's signals
    FClickFocus = true;
    SetTabStop(true);
    SetColor(clWindow);
    auto* combo = static_cast<ComboWidget*>(Widget());
    // NoInsert keeps Enter from adding typed text as an item, so the items come only from FItems.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->OnDropDown = [this] { vt::Guarded(this, [this] { if (OnDropDown) OnDropDown(this); }); };
    combo->OnCloseUp = [this] { vt::Guarded(this, [this] { if (OnCloseUp) OnCloseUp(this); }); };
    // activated is emitted for the user's picks and not for setCurrentIndex from code, so only the
    // user raises OnChange and OnSelect here.
    QObject::connect(combo, &QComboBox::activated, [this](int index) { vt::Guarded(this, [this, index] { Picked(index); }); });
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    // On a form being designed the style is applied when loaded, once the design has set it.
    if (!AOwner || !AOwner->ComponentState().Contains(csLoading))
        ApplyStyle();
    // Default size of a combo box.
    SetBounds(0, 0, 145, 21);
}

TCustomComboBox::~TCustomComboBox() { delete FItems; }

void TCustomComboBox::SetStyle(TComboBoxStyle v)
{
    FStyle = v;
    // While the form loads, the style is only stored, and Loaded applies it once.
    if (!ComponentState().Contains(csLoading))
        ApplyStyle();
}

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    ApplyStyle();
}

void TCustomComboBox::ApplyStyle()
{
    auto* combo = static_cast<QComboBox*>(Widget());
    // csDropDown and csSimple are editable, and the other styles are not. Nothing is done when the
    // widget already matches, so the setup below runs only when it turns editable, and it wires
    // the line edit Qt gives it then.
    const bool editable = FStyle == csDropDown || FStyle == csSimple;
    if (combo->isEditable() == editable)
        return;
    combo->setEditable(editable);
    if (editable) {
        vt::ForwardEventsOf(combo->lineEdit(), this);
        // The line edit gets the stored maximum length, with 32767 for zero or less, just as
        // SetMaxLength applies it.
        combo->lineEdit()->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
        UpdateAccessibility();  // the text part takes the list's name
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, [this, combo](const QString& text) {
            vt::Guarded(this, [this, combo, text] {
                // Typing leaves no item selected unless it matches one exactly.
                const int cursor = combo->lineEdit()->cursorPosition();
                FSyncing = true;
                combo->setCurrentIndex(FItems->IndexOf(vt::FromQString(text)));
                combo->setEditText(text);
                combo->lineEdit()->setCursorPosition(cursor);
                FSyncing = false;
                // Typing fires OnChange once but not OnSelect, which only a pick from the list
                // raises.
                Change();
            });
        });
    }
}

// A changed list keeps the choice only while the chosen item is still in it; a text typed
// without choosing an item stays as typed.
void TCustomComboBox::ItemsChanged()
{
    // The chosen item's text is remembered unless a Clear dropped the choice. With no item chosen,
    // the typed text is remembered instead.
    auto* combo = static_cast<QComboBox*>(Widget());
    const int index = combo->currentIndex();
    const String chosen = index >= 0 && !FChoiceDropped ? vt::FromQString(combo->itemText(index)) : String();
    const QString text = index >= 0 ? QString() : combo->currentText();
    // The flag is reset here so it only affects the change it was set for.
    FChoiceDropped = false;
    FSyncing = true;
    SyncItems(ChangeOf(FItems));
    // The chosen text is looked up again after the sync. Example: items a, b, c with b chosen at
    // 1, followed by Insert(0, "z"), keep b chosen at 2. A Clear followed by Add("b") in one batch
    // leaves no choice, because the flag was set.
    const int kept = chosen.empty() ? -1 : IndexOfItem(chosen, index);
    combo->setCurrentIndex(kept);
    if (combo->isEditable())
        combo->setEditText(kept >= 0 ? combo->itemText(kept) : text);
    FSyncing = false;
}

// One item inserted, deleted or replaced, or all cleared, goes into the widget as such; any other
// change of the items rebuilds it.
void TCustomComboBox::SyncItems(const TListLinesChange& Change)
{
    auto* combo = static_cast<QComboBox*>(Widget());
    const int index = Change.Index;
    // An object-only change leaves the widget and its current item as they are.
    if (Change.Kind == TListLinesChange::lcObject)
        return;
    if (!Mirrorable(Change, combo->count(), FItems->Count())) {
        // A change that cannot be mirrored rebuilds every item. ItemsChanged then puts the choice
        // back.
        combo->clear();
        for (int i = 0; i < FItems->Count(); ++i)
            combo->addItem(vt::ToQString(FItems->Strings(i)));
        return;
    }
    switch (Change.Kind) {
    case TListLinesChange::lcInserted: combo->insertItem(index, vt::ToQString(FItems->Strings(index))); break;
    case TListLinesChange::lcDeleted: combo->removeItem(index); break;
    case TListLinesChange::lcReplaced: combo->setItemText(index, vt::ToQString(FItems->Strings(index))); break;
    // The only kind left here is a clear, because Mirrorable lets through only the four kinds
    // handled in this switch.
    default: combo->clear(); break;
    }
}

// The item with exactly this text, at its old place when it is still there.
int TCustomComboBox::IndexOfItem(const String& item, int oldIndex) const
{
    // The old place is checked first, so that among equal texts the same item stays chosen.
    // Example: items "x", "x" with the second chosen, followed by item 0 being replaced with "y",
    // keep index 1.
    if (oldIndex < FItems->Count() && FItems->Strings(oldIndex) == item)
        return oldIndex;
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->Strings(i) == item)
            return i;
    return -1;
}

int TCustomComboBox::ItemIndex() const { return static_cast<QComboBox*>(Widget())->currentIndex(); }

void TCustomComboBox::SetItemIndex(int v)
{
    // Anything out of range becomes -1, which leaves no item chosen. This fires neither OnChange
    // nor OnSelect.
    if (v < -1 || v >= FItems->Count())
        v = -1;
    static_cast<QComboBox*>(Widget())->setCurrentIndex(v);
}

String TCustomComboBox::GetText() const { return vt::FromQString(static_cast<QComboBox*>(Widget())->currentText()); }

void TCustomComboBox::SetTextValue(const String& v)
{
    auto* combo = static_cast<QComboBox*>(Widget());
    // The item whose text matches is chosen, or none (IndexOf gives -1). An editable combo then
    // shows v even when no item matches.
    combo->setCurrentIndex(FItems->IndexOf(v));
    if (combo->isEditable()) {
        combo->setEditText(vt::ToQString(v));
        if (!combo->hasFocus())
            combo->lineEdit()->setCursorPosition(0);  // the start of a long text, as in an edit
    }
}

void TCustomComboBox::Picked(int index)
{
    // The widget already holds the picked index, so OnChange and then OnSelect simply run.
    Change();
    Select();
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
}

void TCustomComboBox::SetDropDownCount(int v)
{
    FDropDownCount = v;
    // The widget is given at least one visible item, while FDropDownCount keeps the value as set.
    static_cast<QComboBox*>(Widget())->setMaxVisibleItems(std::max(v, 1));
}

void TCustomComboBox::SetMaxLength(int v)
{
    if (v == FMaxLength)
        return;  // the line edit would set its whole text again
    FMaxLength = v;
    // A non-editable combo has no line edit. ApplyStyle applies the limit when it becomes
    // editable.
    if (auto* edit = static_cast<QComboBox*>(Widget())->lineEdit())
        edit->setMaxLength(v > 0 ? v : 32767);
}

// The combo counts as dropped down while its popup view is visible.
bool TCustomComboBox::DroppedDown() const { return static_cast<QComboBox*>(Widget())->view()->isVisible(); }

void TCustomComboBox::SetDroppedDown(bool v)
{
    auto* combo = static_cast<QComboBox*>(Widget());
    if (v)
        combo->showPopup();
    else
        combo->hidePopup();
}

void TCustomComboBox::SelectAll()
{
    if (auto* edit = static_cast<QComboBox*>(Widget())->lineEdit())
        edit->selectAll();
}

void TCustomComboBox::Clear()
{
    // Clearing the items drops the choice, and then the text is emptied as well, which matters for
    // an editable combo.
    FItems->Clear();
    SetTextValue(String());
}

// ---------------------------------------------------------------------------------------------
// TCustomListBox

namespace {
// Paints owner-drawn items through the control and sizes every item through it.
class ListDelegate : public QStyledItemDelegate {
public:
    explicit ListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    // False: the item is drawn the standard way.
    std::function<bool(QPainter*, int, const QRect&, TOwnerDrawState)> Draw;
    // Maps Qt's natural size of a row to the size the list uses.
    std::function<QSize(QSize natural, int row)> Size;
    // The standard way writes the text from the right.
    std::function<bool()> RightToLeft;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TOwnerDrawState state;
        // Qt's state flags are turned into the owner-draw state, and Draw returning false falls
        // back to the standard painting.
        if (option.state & QStyle::State_Selected) state << odSelected;
        if (option.state & QStyle::State_HasFocus) state << odFocused;
        if (!(option.state & QStyle::State_Enabled)) state << odDisabled;
        if (!Draw(painter, index.row(), option.rect, state))
            QStyledItemDelegate::paint(painter, option, index);
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // For right-to-left reading, standard items are written from the right edge.
        if (RightToLeft()) {
            option->direction = Qt::RightToLeft;
            option->displayAlignment = Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row's size goes through Size, so owner-drawn heights and column widths reach Qt's
        // layout.
        return Size(QStyledItemDelegate::sizeHint(option, index), index.row());
    }
};

// The list box's widget is created as a QListWidget in the constructor, which is what this cast
// relies on.
QListWidget* List(const TCustomListBox* box) { return static_cast<QListWidget*>(box->Widget()); }


// QRect::right() is the last pixel, so the right edge is computed as left plus width, giving
// TRect's exclusive edge. Example: QRect(10, 20, 30, 5) becomes Rect(10, 20, 40, 25).
TRect ToRect(const QRect& r) { return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
}  // namespace

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner, vt::NewWidget<vt::BridgedScrollArea<QListWidget>>(this)), FItems(new TListBoxLines),
      FCanvas(new TCanvas)
{
    SetControlStyle(ControlStyle() >> csClickEvents);  // clicks come from the widget's signals
    FClickFocus = true;
    SetTabStop(true);
    SetColor(clWindow);
    FItems->OnChange = [this](TObject*) {
        const TListLinesChange change = ChangeOf(FItems);
        // The widget follows the lines first, and LinesChanged runs only when the widget's lines
        // actually changed.
        if (SyncLines(change))
            LinesChanged(change);
    };
    QListWidget* list = List(this);
    QObject::connect(list, &QListWidget::currentRowChanged, [this](int) {
        // currentRowChanged also fires for changes made by code. The setters set FSyncing, so only
        // the user's moves raise Click.
        if (!FSyncing)
            vt::Guarded(this, [this] { Click(); });
    });
    auto* delegate = new ListDelegate(list);
    delegate->Draw = [this](QPainter* painter, int index, const QRect& r, TOwnerDrawState state) {
        // A standard list returns false and is drawn by Qt.
        if (!OwnerDrawn())
            return false;
        // The canvas is bound to Qt's painter only for this item. Its font and brush are reset
        // from the control for every item, and it is unbound afterwards.
        FCanvas->BindPainter(painter);
        FCanvas->Font()->Assign(Font());
        FCanvas->Brush()->SetColor(Color());
        vt::Guarded(this, [&] { PaintItem(index, ToRect(r), state); });
        FCanvas->BindPainter(nullptr);
        return true;
    };
    delegate->RightToLeft = [this] { return UseRightToLeftReading(); };
    delegate->Size = [this](QSize natural, int row) {
        const int viewWidth = List(this)->viewport()->width();
        // Owner-drawn rows span the viewport, and standard rows keep their natural width. Columns
        // force FColumnWidth. A horizontal extent of 0 or more widens a row to at least the
        // viewport. Example: viewport 200 with extent 150 gives 200, and extent 300 gives 300.
        int width = OwnerDrawn() ? viewWidth : natural.width();
        if (FColumns > 0)
            width = FColumnWidth;
        else if (FHorizontalExtent >= 0)
            width = std::max(FHorizontalExtent, viewWidth);
        int height = natural.height();
        if (OwnerDrawn()) {
            // An owner-drawn row takes the window item height, and the variable styles may change
            // it for each row in MeasureItem.
            height = FWindowItemHeight;
            if (FStyle == lbOwnerDrawVariable || FStyle == lbVirtualOwnerDraw)
                vt::Guarded(this, [&] { MeasureItem(row, height); });
        }
        return QSize(width, height);
    };
    list->setItemDelegate(delegate);
    // Adjust lays the items out again on resize, so widths taken from the viewport follow the new
    // size.
    list->setResizeMode(QListView::Adjust);
    // Applies the selection mode for the current MultiSelect and ExtendedSelect flags.
    ApplySelectionMode();
    SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox()
{
    delete FItems;
    delete FCanvas;
}

// The widget follows the lines: one line inserted, deleted or replaced, or all cleared, goes into
// it as such; any other change rebuilds it when its lines differ, and a change of objects alone
// leaves it (and its selection) as it is. True when the lines changed.
bool TCustomListBox::SyncLines(const TListLinesChange& Change)
{
    // An object-only change leaves the widget and its selection untouched and reports no line
    // change.
    if (Change.Kind == TListLinesChange::lcObject)
        return false;
    if (MirrorChange(Change))
        return true;
    QListWidget* list = List(this);
    // Unmirrorable changes, such as a batch, are compared line by line first. When the texts are
    // the same, nothing is rebuilt and false is returned.
    bool same = list->count() == FItems->Count();
    for (int i = 0; same && i < FItems->Count(); ++i)
        same = list->item(i)->text() == vt::ToQString(FItems->Strings(i));
    if (same)
        return false;
    const int row = list->currentRow();
    FSyncing = true;
    list->clear();
    for (int i = 0; i < FItems->Count(); ++i)
        list->addItem(vt::ToQString(FItems->Strings(i)));
    // The current row survives the rebuild only while it is still in range. Example: row 4 of 5
    // lines, followed by a batch leaving 3 lines, gives no current row. FSyncing keeps the rebuild
    // from raising Click.
    list->setCurrentRow(row < FItems->Count() ? row : -1);
    FSyncing = false;
    return true;
}

bool TCustomListBox::MirrorChange(const TListLinesChange& Change)
{
    QListWidget* list = List(this);
    const int index = Change.Index;
    if (!Mirrorable(Change, list->count(), FItems->Count()))
        return false;
    // FSyncing stops the row changes Qt makes during the edit from raising Click.
    FSyncing = true;
    switch (Change.Kind) {
    case TListLinesChange::lcInserted: list->insertItem(index, vt::ToQString(FItems->Strings(index))); break;
    // takeItem hands the item over to the caller, so it is deleted here.
    case TListLinesChange::lcDeleted: delete list->takeItem(index); break;
    case TListLinesChange::lcReplaced: list->item(index)->setText(vt::ToQString(FItems->Strings(index))); break;
    default: list->clear(); break;
    }
    FSyncing = false;
    return true;
}

int TCustomListBox::IndexOfLine(const String& Text, TObject* Object) const
{
    // Matches the text and the object together, so equal texts carrying different objects are told
    // apart.
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->Objects(i) == Object && FItems->Strings(i) == Text)
            return i;
    return -1;
}

void TCustomListBox::SetSorted(bool v)
{
    if (v == Sorted())
        return;
    const int current = ItemIndex();
    const int top = TopIndex();
    // TopIndex gives 0 even for an empty list, so the top line is only recorded when it exists.
    const bool hasTop = top < FItems->Count();
    const String currentText = current >= 0 ? FItems->Strings(current) : String();
    TObject* currentObject = current >= 0 ? FItems->Objects(current) : nullptr;
    const String topText = hasTop ? FItems->Strings(top) : String();
    TObject* topObject = hasTop ? FItems->Objects(top) : nullptr;
    // Sorting reorders the lines. The top line and the current line are then found again by text
    // and object. Example: unsorted c, a, b with "c" current becomes a, b, c with index 2 current.
    FItems->SetSorted(v);
    if (hasTop)
        SetTopIndex(IndexOfLine(topText, topObject));
    if (current >= 0)
        SetItemIndex(IndexOfLine(currentText, currentObject));
}

int TCustomListBox::ItemIndex() const { return List(this)->currentRow(); }

void TCustomListBox::SetItemIndex(int v)
{
    FSyncing = true;
    // An index out of range clears the current row. FSyncing keeps this from raising Click.
    List(this)->setCurrentRow(v >= 0 && v < FItems->Count() ? v : -1);
    FSyncing = false;
}

void TCustomListBox::ApplySelectionMode()
{
    // Without MultiSelect only one item can be selected. With it, ExtendedSelect picks extended
    // selection over toggling each item.
    List(this)->setSelectionMode(!FMultiSelect ? QAbstractItemView::SingleSelection
                                               : FExtendedSelect ? QAbstractItemView::ExtendedSelection
                                                                 : QAbstractItemView::MultiSelection);
}

void TCustomListBox::SetMultiSelect(bool v)
{
    FMultiSelect = v;
    ApplySelectionMode();
}

void TCustomListBox::SetExtendedSelect(bool v)
{
    FExtendedSelect = v;
    ApplySelectionMode();
}

bool TCustomListBox::Selected(int index) const
{
    QListWidgetItem* item = List(this)->item(index);
    // An index without an item throws EListError naming that index.
    if (!item)
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return item->isSelected();
}

void TCustomListBox::SetSelected(int index, bool v)
{
    QListWidgetItem* item = List(this)->item(index);
    if (!item)
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    // In single selection, selecting an item makes it current, and deselecting clears the current
    // row only when that item is current. Otherwise nothing happens.
    if (!FMultiSelect) {
        if (v)
            SetItemIndex(index);
        else if (ItemIndex() == index)
            SetItemIndex(-1);
        return;
    }
    // FSyncing is set while the selection changes, so code selecting items does not raise Click.
    FSyncing = true;
    item->setSelected(v);
    FSyncing = false;
}

int TCustomListBox::SelCount() const
{
    // A single-selection list answers -1 instead of a count.
    return FMultiSelect ? static_cast<int>(List(this)->selectedItems().size()) : -1;
}

void TCustomListBox::SetStyle(TListBoxStyle v)
{
    if (v == FStyle)
        return;
    FStyle = v;
    // The style decides whether rows share one size, so the item sizes are applied again.
    ApplyItemSizes();
}

void TCustomListBox::PaintItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    // A selected item gets the highlight colors before DrawItem. The focus rect is drawn after the
    // handler, on top of whatever it painted.
    if (State.Contains(odSelected)) {
        FCanvas->Brush()->SetColor(clHighlight);
        FCanvas->Font()->SetColor(clHighlightText);
    }
    DrawItem(Index, Rect, State);
    if (State.Contains(odFocused))
        FCanvas->DrawFocusRect(Rect);
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    // Without a handler the rect is filled and the line's text is written 2 pixels in from the
    // left.
    FCanvas->FillRect(Rect);
    if (Index >= 0 && Index < FItems->Count())
        FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

void TCustomListBox::MeasureItem(int Index, int& Height)
{
    // The height comes in as the window item height and may be changed by the handler.
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

void TCustomListBox::SetItemHeight(int v)
{
    // Heights of zero or less are ignored. The height goes through LB_SETITEMHEIGHT, so the 1 to
    // 255 range check in ListMessage applies to it.
    if (v <= 0 || v == FItemHeight)
        return;
    FItemHeight = v;
    Perform(LB_SETITEMHEIGHT, 0, v);
}

void TCustomListBox::SetColumns(int v)
{
    if (v < 0 || v == FColumns)
        return;
    FColumns = v;
    // Negative counts are ignored, and items wrap into columns only when there is at least one
    // column.
    List(this)->setWrapping(v > 0);
    ApplyColumns();
}

void TCustomListBox::ApplyColumns()
{
    // The column width comes from the width, at least 1. Example: width 121 with 3 columns gives
    // (121 + 0) / 3 = 40. With no columns, the item sizes are applied again.
    if (FColumns > 0)
        Perform(LB_SETCOLUMNWIDTH, std::max(1, (Width() + FColumns - 3) / FColumns), 0);
    else
        ApplyItemSizes();
}

// Items of one height and one width (a fixed owner-drawn style, or standard items whose width the
// horizontal extent or the columns give) are laid out from the first one's size.
void TCustomListBox::ApplyItemSizes()
{
    const bool sameWidth = FHorizontalExtent >= 0 || FColumns > 0;
    // Uniform sizes let Qt lay out from the first row. doItemsLayout makes it ask for the sizes
    // again.
    List(this)->setUniformItemSizes(FStyle == lbOwnerDrawFixed || FStyle == lbVirtual ||
                                    (FStyle == lbStandard && sameWidth));
    List(this)->doItemsLayout();
}

void TCustomListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // An integral-height list is rounded down to whole items, except for variable heights. The
    // column width follows the new width.
    if (FIntegralHeight && FStyle != lbOwnerDrawVariable)
        AHeight = WholeItemsHeight(AHeight);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FColumns > 0)
        ApplyColumns();
}

int TCustomListBox::WholeItemsHeight(int Height) const
{
    const int frame = 2 * List(this)->frameWidth();
    const int item = std::max(ItemHeight(), 1);
    // Example: a 1-pixel frame, 16-pixel items and a height of 100 give 2 + 6 * 16 = 98. At least
    // one item always fits, so a height of 10 gives 18.
    return frame + std::max((Height - frame) / item, 1) * item;
}

void TCustomListBox::SetIntegralHeight(bool v)
{
    if (v == FIntegralHeight)
        return;
    FIntegralHeight = v;
    // Reapplies the current bounds, so the rounding takes effect or is dropped.
    SetBounds(Left(), Top(), Width(), Height());
}

void TCustomListBox::SetBorderStyle(TBorderStyle v)
{
    if (v == FBorderStyle)
        return;
    FBorderStyle = v;
    // A border style other than bsNone gives the list a styled frame.
    List(this)->setFrameShape(v == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

int TCustomListBox::TopIndex() const
{
    const QModelIndex index = List(this)->indexAt(QPoint(1, 1));
    // The row at point (1, 1), near the top-left corner, is taken as the top one. When there is
    // none, 0 is returned.
    return index.isValid() ? index.row() : 0;
}

void TCustomListBox::SetTopIndex(int v)
{
    // An index without an item is ignored.
    if (QListWidgetItem* item = List(this)->item(v))
        List(this)->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int TCustomListBox::ItemAtPos(const TPoint& pos, bool existing) const
{
    // Points outside the client area give -1. A point inside but under no item gives -1 when
    // existing is set, and otherwise Count, one past the last line.
    if (!PtInRect(ClientRect(), pos))
        return -1;
    const QModelIndex index = List(this)->indexAt(QPoint(pos.X, pos.Y));
    if (index.isValid())
        return index.row();
    return existing ? -1 : FItems->Count();
}

TRect TCustomListBox::ItemRect(int index) const
{
    const int count = FItems->Count();
    // Index Count gives a rect of the last one's size right below the last item. Any other index
    // without an item gives an empty TRect.
    if (index == count && count > 0) {
        const TRect last = ItemRect(count - 1);
        return Rect(last.Left, last.Bottom, last.Right, last.Bottom + last.Height());
    }
    QListWidgetItem* item = List(this)->item(index);
    return item ? ToRect(List(this)->visualItemRect(item)) : TRect{};
}

int TCustomListBox::ItemHeight() const
{
    // A standard list with items measures its first row. Otherwise the stored ItemHeight is
    // returned.
    if (FStyle == lbStandard && FItems->Count() > 0)
        return ItemRect(0).Height();
    return FItemHeight;
}

int TCustomListBox::CheckedIndex(WPARAM index) const
{
    // The index is taken as an int, and anything out of range gives -1.
    const auto i = static_cast<int>(index);
    return i >= 0 && i < FItems->Count() ? i : -1;
}

// The item messages: texts and item data (kept as the lines' objects, so that they move with
// their lines when the list sorts), the horizontal extent and the column width.
LRESULT TCustomListBox::ListMessage(const TMessage& Message)
{
    const int i = CheckedIndex(Message.WParam);
    switch (Message.Msg) {
    case LB_GETTEXTLEN: return i < 0 ? LB_ERR : static_cast<LRESULT>(FItems->Strings(i).size());
    case LB_GETTEXT: {
        if (i < 0)
            return LB_ERR;
        const String text = FItems->Strings(i);
        // The text is copied with its terminating zero into the buffer at LParam. The caller must
        // size that buffer from LB_GETTEXTLEN plus one.
        std::copy(text.c_str(), text.c_str() + text.size() + 1, reinterpret_cast<char*>(Message.LParam));
        return static_cast<LRESULT>(text.size());
    }
    // Returns the index that Add gives, which is the sorted position when the list is sorted.
    case LB_ADDSTRING: return FItems->Add(reinterpret_cast<const char*>(Message.LParam));
    case LB_INSERTSTRING: {
        // WParam -1 appends. Other indexes from 0 up to Count are taken as they are.
        const int at = static_cast<int>(Message.WParam) == -1 ? FItems->Count() : static_cast<int>(Message.WParam);
        if (at < 0 || at > FItems->Count())
            return LB_ERR;
        FItems->Insert(at, reinterpret_cast<const char*>(Message.LParam));
        return at;
    }
    case LB_DELETESTRING:
        if (i < 0)
            return LB_ERR;
        FItems->Delete(i);
        // A delete returns the number of lines left.
        return FItems->Count();
    case LB_RESETCONTENT: FItems->Clear(); return 0;
    // Item data is kept as the lines' objects, so it moves with the lines when they sort.
    case LB_GETITEMDATA: return i < 0 ? LB_ERR : reinterpret_cast<LRESULT>(FItems->Objects(i));
    case LB_SETITEMDATA:
        if (i < 0)
            return LB_ERR;
        FItems->SetObjects(i, reinterpret_cast<TObject*>(Message.LParam));
        return 0;
    // An extent below 0 means none was set, and it is reported as 0.
    case LB_GETHORIZONTALEXTENT: return std::max(FHorizontalExtent, 0);
    case LB_SETHORIZONTALEXTENT:
        // Laying out every item again is for a range that changed only.
        if (static_cast<int>(Message.WParam) != FHorizontalExtent) {
            FHorizontalExtent = static_cast<int>(Message.WParam);
            ApplyItemSizes();
        }
        return 0;
    case LB_SETCOLUMNWIDTH:
        // This is the width for rows in columns. ApplyColumns sends it whenever the width or the
        // column count changes.
        FColumnWidth = static_cast<int>(Message.WParam);
        ApplyItemSizes();
        return 0;
    // The window item height is what the owner-drawn rows use. It is separate from the stored
    // ItemHeight.
    case LB_GETITEMHEIGHT: return FWindowItemHeight;
    case LB_SETITEMHEIGHT:
        // Heights outside 1 to 255 are refused with LB_ERR.
        if (Message.LParam <= 0 || Message.LParam > 255)
            return LB_ERR;
        FWindowItemHeight = static_cast<int>(Message.LParam);
        ApplyItemSizes();
        return 0;
    default: return LB_ERR;
    }
}

// The list-box messages the component library sends.
void TCustomListBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case LB_GETCOUNT: Message.Result = FItems->Count(); return;
    case LB_GETCURSEL: Message.Result = ItemIndex(); return;
    // The result is the index actually set, so an index out of range answers -1.
    case LB_SETCURSEL: SetItemIndex(static_cast<int>(Message.WParam)); Message.Result = ItemIndex(); return;
    case LB_GETTOPINDEX: Message.Result = TopIndex(); return;
    case LB_SETTOPINDEX: SetTopIndex(static_cast<int>(Message.WParam)); return;
    case LB_GETSELCOUNT: Message.Result = SelCount(); return;
    case LB_GETSEL: {
        const int i = CheckedIndex(Message.WParam);
        Message.Result = i >= 0 ? (Selected(i) ? 1 : 0) : LB_ERR;
        return;
    }
    case LB_SETSEL: {
        // LParam is the item and -1 means every item. WParam nonzero selects and zero deselects.
        const int i = static_cast<int>(Message.LParam);
        if (i < -1 || i >= FItems->Count()) {
            Message.Result = LB_ERR;
            return;
        }
        for (int k = 0; k < FItems->Count(); ++k)
            if (i == -1 || k == i)
                SetSelected(k, Message.WParam != 0);
        return;
    }
    case LB_GETITEMRECT:
        if (auto* r = reinterpret_cast<TRect*>(Message.LParam))
            *r = ItemRect(static_cast<int>(Message.WParam));
        return;
    case LB_ITEMFROMPOINT: {
        const int index = ItemAtPos(Point(LParamX(Message.LParam), LParamY(Message.LParam)), true);
        // A point under no item answers Count in the low word and 1 in the high word.
        Message.Result = index < 0 ? MakeLParam(FItems->Count(), 1) : index;
        return;
    }
    // The item, extent, column and height messages are answered by ListMessage.
    case LB_GETTEXTLEN: case LB_GETTEXT: case LB_ADDSTRING: case LB_INSERTSTRING: case LB_DELETESTRING:
    case LB_RESETCONTENT: case LB_GETITEMDATA: case LB_SETITEMDATA: case LB_GETHORIZONTALEXTENT:
    case LB_SETHORIZONTALEXTENT: case LB_SETCOLUMNWIDTH: case LB_GETITEMHEIGHT: case LB_SETITEMHEIGHT:
        Message.Result = ListMessage(Message);
        return;
    default:
        TWinControl::WndProc(Message);
    }
}

// ---- Published properties ----

namespace {
// Names for the enumerations used by the published properties below.
const vt::EnumRegistration<TTextLayout> kTextLayout{"TTextLayout", {"tlTop", "tlCenter", "tlBottom"}};
const vt::EnumRegistration<TEditCharCase> kEditCharCase{"TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}};
const vt::EnumRegistration<TScrollStyle> kScrollStyle{"TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};
const vt::EnumRegistration<TCheckBoxState> kCheckBoxState{"TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}};
const vt::EnumRegistration<TLeftRight> kLeftRight{"TLeftRight", {"taLeftSide", "taRightSide"}};
const vt::EnumRegistration<TComboBoxStyle> kComboBoxStyle{
    "TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}};
const vt::EnumRegistration<TListBoxStyle> kListBoxStyle{"TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"}};
// Each registration names the class, its base and the published properties as getter and setter
// pairs.
const vt::ClassRegistration<TCustomLabel, TGraphicControl> kCustomLabel{
    "TCustomLabel",
    {
        vt::Published("Caption", &TCustomLabel::Caption, &TCustomLabel::SetCaption),
        vt::Published("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize),
        vt::Published("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment),
        vt::Published("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout),
        vt::Published("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap),
        vt::Published("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent),
        vt::Published("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar),
        vt::Published("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl),
    }};
// The concrete classes publish nothing beyond their bases.
const vt::ClassRegistration<TLabel, TCustomLabel> kLabel{"TLabel", {}};
const vt::ClassRegistration<TCustomEdit, TWinControl> kCustomEdit{
    "TCustomEdit",
    {
        vt::Published("Text", &TCustomEdit::Text, &TCustomEdit::SetText),
        vt::Published("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength),
        vt::Published("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly),
        vt::Published("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase),
        vt::Published("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar),
        vt::Published("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect),
    }};
const vt::ClassRegistration<TEdit, TCustomEdit> kEdit{"TEdit", {}};
const vt::ClassRegistration<TCustomMemo, TCustomEdit> kCustomMemo{
    "TCustomMemo",
    {
        vt::Published("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines),
        vt::Published("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars),
        vt::Published("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap),
        vt::Published("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns),
        vt::Published("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs),
        vt::Published("Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment),
    }};
const vt::ClassRegistration<TMemo, TCustomMemo> kMemo{"TMemo", {}};
const vt::ClassRegistration<TButtonControl, TWinControl> kButtonControl{
    "TButtonControl",
    {
        vt::Published("Caption", &TButtonControl::Caption, &TButtonControl::SetCaption),
        vt::Published("WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap),
    }};
const vt::ClassRegistration<TButton, TButtonControl> kButton{
    "TButton",
    {
        vt::Published("Default", &TButton::Default, &TButton::SetDefault),
        vt::Published("Cancel", &TButton::Cancel, &TButton::SetCancel),
        vt::Published("ModalResult", &TButton::ModalResult, &TButton::SetModalResult),
    }};
const vt::ClassRegistration<TCustomCheckBox, TButtonControl> kCustomCheckBox{
    "TCustomCheckBox",
    {
        vt::Published("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked),
        vt::Published("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState),
        vt::Published("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed),
        vt::Published("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment),
    }};
const vt::ClassRegistration<TCheckBox, TCustomCheckBox> kCheckBox{"TCheckBox", {}};
const vt::ClassRegistration<TRadioButton, TButtonControl> kRadioButton{
    "TRadioButton",
    {
        vt::Published("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked),
        vt::Published("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment),
    }};
const vt::ClassRegistration<TCustomComboBox, TWinControl> kCustomComboBox{
    "TCustomComboBox",
    {
        vt::Published("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText),
        vt::Published("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems),
        vt::Published("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex),
        vt::Published("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle),
        vt::Published("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted),
        vt::Published("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount),
        vt::Published("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength),
    }};
const vt::ClassRegistration<TComboBox, TCustomComboBox> kComboBox{"TComboBox", {}};
const vt::ClassRegistration<TCustomListBox, TWinControl> kCustomListBox{
    "TCustomListBox",
    {
        vt::Published("Items", &TCustomListBox::Items, &TCustomListBox::SetItems),
        vt::Published("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex),
        vt::Published("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect),
        vt::Published("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect),
        vt::Published("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted),
        vt::Published("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle),
        vt::Published("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight),
        vt::Published("Columns", &TCustomListBox::Columns, &TCustomListBox::SetColumns),
        vt::Published("IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight),
        vt::Published("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle),
    }};
const vt::ClassRegistration<TListBox, TCustomListBox> kListBox{"TListBox", {}};
}  // namespace

namespace {
// The group box publishes only its caption.
const vt::ClassRegistration<TCustomGroupBox, TCustomControl> kCustomGroupBox{
    "TCustomGroupBox", {vt::Published("Caption", &TCustomGroupBox::Caption, &TCustomGroupBox::SetCaption)}};
const vt::ClassRegistration<TGroupBox, TCustomGroupBox> kGroupBox{"TGroupBox", {}};
}  // namespace

// The control classes over Qt widgets: geometry and our own alignment, message dispatch with the
// native Qt handling as the default, mouse/key/focus/paint routing from Qt events, and the
// accessible names and descriptions controls publish.
#include "ui/kernel/Controls.h"
#include "rtl/Locale.h"
#include "rtl/TypInfo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <list>
#include <memory>
#include <mutex>

#include "rtl/Exceptions.h"
#include "ui/forms/AnimatedCursor.h"
#include "ui/forms/Forms.h"
#include "ui/kernel/DragSession.h"
#include "ui/kernel/Controls_p.h"
#include "ui/controls/Menus.h"

namespace vt {

// Both conversions go through UTF-8, the encoding String is read as here.
QString ToQString(const String& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
String FromQString(const QString& s) { return s.toUtf8().toStdString(); }

QColor ToQColor(TColor c)
{
    // ColorToRGB resolves system colour constants first; masking keeps only the three colour
    // bytes.
    TColor rgb = ColorToRGB(c) & 0xFFFFFF;
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// The alpha channel of the Qt colour is not kept.
TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QCursor CursorFor(TCursor cursor)
{
    // Positive cursor numbers registered on Screen take precedence over the built-in shapes.
    if (cursor > 0 && Screen) {
        // The registered cursor is returned by value, so the caller gets a copy.
        if (auto* custom = static_cast<QCursor*>(Screen->Cursors(cursor)))
            return *custom;
    }
    switch (cursor) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: case crSQLWait: return QCursor(Qt::WaitCursor);
    case crDrag: case crMultiDrag: return QCursor(Qt::DragCopyCursor);
    case crNoDrop: case crNo: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    // Any cursor number not listed shows the arrow.
    default: return QCursor(Qt::ArrowCursor);
    }
}

namespace {
// One pair of Qt key code and virtual key code, searched in both directions.
struct KeyPair {
    int qt;
    WORD vk;
};
// Several Qt keys share one virtual key (Tab and Backtab, Return and Enter), so a reverse lookup
// yields whichever is listed first.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB}, {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU}, {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT}, {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP}, {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Plus, 0xBB}, {Qt::Key_Equal, 0xBB}, {Qt::Key_Minus, 0xBD}, {Qt::Key_Comma, 0xBC},
    {Qt::Key_Period, 0xBE}, {Qt::Key_Slash, 0xBF}, {Qt::Key_Semicolon, 0xBA}, {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
};
// Keys on the numeric keypad, looked up only when Qt reports the keypad modifier.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Plus, VK_ADD}, {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
};
}  // namespace

WORD VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Keypad keys are checked first, so keypad digits become VK_NUMPAD0 to VK_NUMPAD9 instead of
    // plain digits.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return static_cast<WORD>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
        for (const auto& k : kKeypad)
            if (k.qt == qtKey)
                return k.vk;
    }
    // Qt's codes for letters and digits equal their ASCII upper-case values, which the virtual key
    // codes share.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<WORD>(qtKey);
    // Function keys are contiguous in both numberings: Key_F5 gives VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    for (const auto& k : kKeys)
        if (k.qt == qtKey)
            return k.vk;
    // Zero means no virtual key; RouteKeyPress and RouteKeyRelease then skip the key messages.
    return 0;
}

int QtKeyFromVirtualKey(WORD vk)
{
    // The inverse of VirtualKeyFromQt, with narrower coverage in places.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    // Only F1 to F12 convert back.
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + (vk - VK_F1);
    // Keypad digits come back as plain digit keys; the keypad modifier is not reconstructed here.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    // The keypad table is searched first, so VK_DECIMAL gives Key_Period, the first pair listed
    // for it.
    for (const auto& k : kKeypad)
        if (k.vk == vk)
            return k.qt;
    for (const auto& k : kKeys)
        if (k.vk == vk)
            return k.qt;
    // Virtual keys with no pair give Key_unknown.
    return Qt::Key_unknown;
}

// Shift state from Qt modifiers and any mouse buttons held.
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s;
    if (modifiers & Qt::ShiftModifier) s << ssShift;
    if (modifiers & Qt::AltModifier) s << ssAlt;
    if (modifiers & Qt::ControlModifier) s << ssCtrl;
    if (buttons & Qt::LeftButton) s << ssLeft;
    if (buttons & Qt::RightButton) s << ssRight;
    if (buttons & Qt::MiddleButton) s << ssMiddle;
    return s;
}

// Only the keyboard keys convert back; mouse buttons in the set are dropped.
Qt::KeyboardModifiers QtModifiersFromShift(TShiftState shift)
{
    Qt::KeyboardModifiers m;
    if (shift.Contains(ssShift)) m |= Qt::ShiftModifier;
    if (shift.Contains(ssAlt)) m |= Qt::AltModifier;
    if (shift.Contains(ssCtrl)) m |= Qt::ControlModifier;
    return m;
}

// Key messages carry the shift state in bits 29 (Alt), 30 (Shift) and 31 (Ctrl) of LParam.
LPARAM ShiftToKeyData(TShiftState shift)
{
    // The inverse is KeyDataToShiftState below; both must use the same bits.
    std::uint32_t data = 0;
    if (shift.Contains(ssAlt)) data |= 0x20000000u;
    if (shift.Contains(ssShift)) data |= 0x40000000u;
    if (shift.Contains(ssCtrl)) data |= 0x80000000u;
    return static_cast<LPARAM>(data);
}

TShiftState KeyDataToShiftState(LPARAM data)
{
    TShiftState s;
    // Only the top three bits are read; any other bits of LParam are ignored.
    auto bits = static_cast<std::uint32_t>(data);
    if (bits & 0x20000000u) s << ssAlt;
    if (bits & 0x40000000u) s << ssShift;
    if (bits & 0x80000000u) s << ssCtrl;
    return s;
}

namespace {

// Alt has no flag in these key bits; KeysToShiftState reads Alt from the keyboard instead.
WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) k |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

// Button messages come in triples of down, up and double click, numbered consecutively from each
// button's down message, so up is base + 1 and double click base + 2.
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button)
{
    const UINT base = button == Qt::RightButton ? WM_RBUTTONDOWN : button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                                                              : WM_LBUTTONDOWN;
    switch (type) {
    case QEvent::MouseButtonPress: return base;
    case QEvent::MouseButtonRelease: return base + 1;
    case QEvent::MouseButtonDblClick: return base + 2;
    // Every other mouse event type goes as a move.
    default: return WM_MOUSEMOVE;
    }
}

// The widget whose press was swallowed; its next release is swallowed too, so the control never
// sees a release without a press. QPointer turns null if the widget is destroyed.
QPointer<QWidget> gSwallowRelease;

bool Dispatch(TControl* control, TMessage& m, const std::function<bool(QEvent*)>& native, QEvent* e)
{
    // The native handling is wrapped so that TControl::DefaultHandler can run it, at most once,
    // for this message.
    NativeCall call;
    call.call = [&native, e] { return native(e); };
    control->DispatchNative(m, call);
    // Always reports the event handled, whether or not the control's handlers let the native
    // handling run.
    return true;
}

// The native handling of a key; a key the native control leaves alone stays with it, as the
// window system gives a key to the focused control only: passed on to the parent widget it would
// run the parent's key routing again (a second dialog key once the focus has moved on).
bool NativeKeyOfFocusedOnly(QKeyEvent* e, const std::function<bool(QEvent*)>& native)
{
    const bool handled = native(e);
    // Accepting keeps Qt from passing the key on to the parent widget.
    e->accept();
    return handled;
}

// The whole character behind the WM_CHAR being handled and the byte it goes as, so that a
// control which writes the typed character itself writes the letter typed.
struct TypedCharacter {
    // WM_CHAR byte the character went as, and its full UTF-8 text.
    WPARAM byte = 0;
    String text;
};
// Global state read by TypedText while a WM_CHAR is dispatched.
TypedCharacter gTypedCharacter;

class TypedCharacterScope {
public:
    // Saves the character of any WM_CHAR already being handled and installs the new one.
    TypedCharacterScope(WPARAM byte, String text) : FOuter(std::move(gTypedCharacter))
    {
        gTypedCharacter = {byte, std::move(text)};
    }
    // Restores the outer character, so a handler that sends a nested WM_CHAR sees its own
    // character again afterwards.
    ~TypedCharacterScope() { gTypedCharacter = std::move(FOuter); }

private:
    TypedCharacter FOuter;
};

// Key press: WM_KEYDOWN (KeyPreview and OnKeyDown), the dialog keys to the form, WM_CHAR
// (OnKeyPress), and only then the native handling with the possibly changed character.
bool RouteKeyPress(TWinControl* control, QKeyEvent* e, const std::function<bool(QEvent*)>& native)
{
    // The QPointer turns null if a key handler destroys the control, such as a form closed by a
    // key, and every later step checks it.
    QPointer<QWidget> alive = control->Widget();
    TShiftState shift = ShiftFromQt(e->modifiers());
    WORD key = VirtualKeyFromQt(e->key(), e->modifiers());
    // Keys with no virtual key skip WM_KEYDOWN and go straight to the character step.
    if (key) {
        TMessage down{WM_KEYDOWN, key, ShiftToKeyData(shift), 0};
        control->WindowMessage(down);
        // A handler that cleared WParam has consumed the key.
        if (!alive || down.WParam == 0)
            return true;
        // A handler may also replace the key; the replacement is what the checks below see.
        key = static_cast<WORD>(down.WParam);
        if (key == VK_F4 && shift.Contains(ssAlt)) {
            // No key handler took Alt+F4: the window system closes the window.
            if (TCustomForm* form = GetParentForm(control))
                form->Close();
            return true;
        }
        // Tab, Return and Esc that the control does not claim through WantsKey are offered to the
        // form as CM_DIALOGKEY; a nonzero result consumes them.
        if ((key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) && !control->WantsKey(key, shift)) {
            if (TCustomForm* form = GetParentForm(control)) {
                if (form->Perform(CM_DIALOGKEY, key, ShiftToKeyData(shift)) != 0 || !alive)
                    return true;
            }
            if (key == VK_TAB)
                return true;  // focus moves only through our own tab order
        }
    }
    const QString text = e->text();
    // Exactly one UTF-16 unit; control characters below 0x80, such as the carriage return of
    // Enter, also go as WM_CHAR.
    if (text.size() == 1 && (text[0].unicode() < 0x80 || text[0].isPrint())) {
        // A letter beyond one byte goes to OnKeyPress as its Latin-1 byte, or as 0xFF for any
        // other alphabet's, so data-aware controls start editing on it and may refuse it.
        const WPARAM typed = std::min<WPARAM>(text[0].unicode(), 0xFF);
        TMessage chr{WM_CHAR, typed, ShiftToKeyData(shift), 0};
        {
            // The scope ends right after the message, so TypedText reports this character only
            // while WM_CHAR handlers run.
            const TypedCharacterScope scope(typed, FromQString(text));
            control->WindowMessage(chr);
        }
        // A handler that set the character to 0 swallowed it.
        if (!alive || chr.WParam == 0)
            return true;
        // A handler changed the character, so the native control receives a new event carrying it
        // instead of the original.
        if (chr.WParam != typed) {
            const QChar changed(static_cast<char16_t>(chr.WParam));
            // Qt key codes for letters are the upper-case values, so a replaced letter gets its
            // upper-case code; anything else keeps the original key.
            QKeyEvent replaced(QEvent::KeyPress, changed.isLetter() ? QChar(changed).toUpper().unicode() : e->key(),
                               e->modifiers(), QString(changed), e->isAutoRepeat());
            return native(&replaced);
        }
    }
    // Unchanged keys go to the native handling as they came.
    return NativeKeyOfFocusedOnly(e, native);
}

// Releases produce only WM_KEYUP; no WM_CHAR or dialog keys.
bool RouteKeyRelease(TWinControl* control, QKeyEvent* e, const std::function<bool(QEvent*)>& native)
{
    WORD key = VirtualKeyFromQt(e->key(), e->modifiers());
    if (key) {
        TMessage up{WM_KEYUP, key, ShiftToKeyData(ShiftFromQt(e->modifiers())), 0};
        control->WindowMessage(up);
        // A cleared key is not handled natively.
        if (up.WParam == 0)
            return true;
    }
    return NativeKeyOfFocusedOnly(e, native);
}

bool RouteMouse(TControl* control, QWidget* widget, QMouseEvent* e, const std::function<bool(QEvent*)>& native)
{
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        // A press moves the focus to a control that takes it on a click; this does not wait for
        // the window system, which gives the focus only to an active window.
        TCustomForm* form = GetParentForm(control);
        auto* win = dynamic_cast<TWinControl*>(control);
        // Only windowed controls other than the form itself, whose widget takes focus on click,
        // which can focus, and which are not already the active control.
        if (form && win && win != form && (widget->focusPolicy() & Qt::ClickFocus) && win->CanFocus() &&
            form->ActiveControl() != win)
            form->SetFocusedControl(win, true);
        // When the form refuses the press, it never reaches the control, and the release that
        // belongs to it is dropped below.
        if (form && form->TakeRefusedPress(control)) {
            gSwallowRelease = widget;
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease && gSwallowRelease == widget) {
        gSwallowRelease = nullptr;
        return true;
    }
    // Widget-local coordinates, packed into LParam.
    const QPoint p = e->position().toPoint();
    TMessage m{MouseMessage(e->type(), e->button()), MouseKeys(e->buttons(), e->modifiers()), MakeLParam(p.x(), p.y()), 0};
    return Dispatch(control, m, native, e);
}

// WM_MOUSEWHEEL: the delta in the high word of WParam, the keys in the low one, the screen
// position in LParam.
bool RouteWheel(TControl* control, QWheelEvent* e, const std::function<bool(QEvent*)>& native)
{
    // Only vertical wheel movement is routed; a zero vertical delta, such as a purely horizontal
    // scroll, goes straight to the native handling.
    const int delta = e->angleDelta().y();
    if (delta == 0)
        return native(e);
    const WPARAM keys = MouseKeys(e->buttons(), e->modifiers());
    const QPoint p = e->globalPosition().toPoint();
    // The delta is stored as 16 bits in the high word: -120 becomes 0xFF88 there, and
    // TControl::WndProc reads it back through int16 as -120.
    TMessage m{WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16) | keys,
               MakeLParam(p.x(), p.y()), 0};
    return Dispatch(control, m, native, e);
}

}  // namespace

bool RouteEvent(TControl* control, QWidget* widget, QEvent* e, const std::function<bool(QEvent*)>& native)
{
    // Exceptions from any handler are reported through Application->HandleException and the event
    // counts as handled, so Qt does not run it again.
    try {
        switch (e->type()) {
        case QEvent::Paint: {
            TMessage m{WM_PAINT, 0, 0, 0};
            return Dispatch(control, m, native, e);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return RouteMouse(control, widget, static_cast<QMouseEvent*>(e), native);
        case QEvent::Wheel:
            return RouteWheel(control, static_cast<QWheelEvent*>(e), native);
        case QEvent::Enter: {
            TMessage m{CM_MOUSEENTER, 0, 0, 0};
            return Dispatch(control, m, native, e);
        }
        case QEvent::Leave: {
            TMessage m{CM_MOUSELEAVE, 0, 0, 0};
            return Dispatch(control, m, native, e);
        }
        case QEvent::KeyPress:
            if (auto* win = dynamic_cast<TWinControl*>(control))
                return RouteKeyPress(win, static_cast<QKeyEvent*>(e), native);
            break;
        case QEvent::KeyRelease:
            if (auto* win = dynamic_cast<TWinControl*>(control))
                return RouteKeyRelease(win, static_cast<QKeyEvent*>(e), native);
            break;
        case QEvent::FocusIn: {
            auto* fe = static_cast<QFocusEvent*>(e);
            // LParam 1 marks focus gained by a mouse click; TWinControl::WndProc passes that on to
            // the form's SetFocusedControl.
            TMessage m{WM_SETFOCUS, 0, fe->reason() == Qt::MouseFocusReason ? 1 : 0, 0};
            return Dispatch(control, m, native, e);
        }
        case QEvent::FocusOut: {
            TMessage m{WM_KILLFOCUS, 0, 0, 0};
            return Dispatch(control, m, native, e);
        }
        case QEvent::Resize:
        case QEvent::Move:
            // Only the control's own widget reports geometry; inner widgets forwarded to it do
            // not.
            if (widget == control->Widget())
                control->WidgetGeometryChanged();
            break;
        case QEvent::Show:
            if (widget == control->Widget())
                control->WidgetShown();
            break;
        case QEvent::Close:
            if (auto* form = dynamic_cast<TCustomForm*>(control)) {
                // Ignoring the Qt close event keeps the window open; the form itself decides
                // through CloseRequest.
                e->ignore();
                form->CloseRequest();
                return true;
            }
            break;
        case QEvent::WindowStateChange:
            if (auto* form = dynamic_cast<TCustomForm*>(control); form && widget == control->Widget())
                form->WindowStateChanged();
            break;
        case QEvent::WindowActivate:
            if (auto* form = dynamic_cast<TCustomForm*>(control)) {
                // Only a change between forms of ours counts; a form under a modal one waits. A
                // window manager may activate a window again after it was hidden (a modal form
                // closed just after its message box): it is no longer a form to work in.
                if (form->Visible() && (!Screen->ModalForm() || Screen->ModalForm() == form))
                    Screen->SetActiveForm(form);
            }
            break;
        case QEvent::ContextMenu:
            return true;  // pop-up menus open on the right-button release
        default:
            break;
        }
        // Events without a route, or whose route fell out of the switch, go to the native
        // handling.
        return native(e);
    } catch (...) {
        Application->HandleException(control);
        return true;
    }
}

namespace {

// Filter on an inner widget that sends its keys, focus changes and clicks through the owning
// control's routing, as if they had reached the control's own widget; parented to the inner
// widget, so it is deleted with it.
class InnerEventForwarder : public QObject {
public:
    InnerEventForwarder(QWidget* inner, TControl* control) : QObject(inner), FControl(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::FocusIn: case QEvent::FocusOut:
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
            break;
        default:
            return false;
        }
        // A replaced event sent below passes through this filter again; while forwarding it is let
        // through untouched so it is not routed twice.
        if (FForwarding)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        bool passed = false;
        RouteEvent(FControl, widget, e, [&](QEvent* ev) {
            // The original event coming back as native handling means the control let it pass: the
            // filter then returns false and the inner widget handles it normally.
            if (ev == e) {
                passed = true;  // the inner widget handles it as usual
                return false;
            }
            FForwarding = true;  // a changed event (another character) goes in instead
            // A replaced event, such as a changed character, is delivered straight to the inner
            // widget.
            QCoreApplication::sendEvent(widget, ev);
            FForwarding = false;
            return true;
        });
        // The original event is blocked when routing consumed it or sent a replacement.
        return !passed;
    }

private:
    TControl* FControl;
    bool FForwarding = false;
};

}  // namespace

void ForwardEventsOf(QWidget* inner, TControl* control)
{
    // The filter object is owned by the inner widget.
    inner->installEventFilter(new InnerEventForwarder(inner, control));
}

// Runs a handler outside RouteEvent with the same exception reporting, so an exception does not
// leave the event loop.
void Guarded(TControl* control, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        Application->HandleException(control);
    }
}


// Rebuilds the UTF-8 text a WM_CHAR byte stands for: bytes below 0x80 are their ASCII character,
// the byte of the character being dispatched returns its full text (so 0xFF gives back the real
// Cyrillic letter), and any other byte is read as Latin-1.
String TypedText(char Key)
{
    const auto byte = static_cast<unsigned char>(Key);
    if (byte < 0x80)
        return String(1, Key);
    if (byte == gTypedCharacter.byte && !gTypedCharacter.text.empty())
        return gTypedCharacter.text;
    return FromQString(QString(QChar(static_cast<char16_t>(byte))));  // a Latin-1 letter
}

}  // namespace vt

// Global form of the same conversion.
TShiftState KeyDataToShiftState(LPARAM KeyData) { return vt::KeyDataToShiftState(KeyData); }

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(new TFont)
{
    // A Qt application must exist before any widget is created.
    vt::EnsureQtApplication();
    // The bridged widget carries a pointer back to this control, which FindControl reads.
    InitControl(new vt::Bridged<QWidget>(this));
}

// A widget supplied here need not be a bridge; FindControl then finds no control for it.
TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), FFont(new TFont)
{
    InitControl(widget);
}

namespace {

// Painted labels answer as labels (not as fillers), so a screen reader reads their caption as one.
// A label without a caption (a progress line between reads) shows nothing, so it is not shown to
// a screen reader either: with no name to read, it would read the description, the component name.
class CaptionLabel : public QAccessibleWidget {
public:
    explicit CaptionLabel(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    // A label whose caption is empty reports itself invisible to accessibility clients.
    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        if (const TControl* control = FindControl(widget()); control && control->AccessibleCaption().empty())
            shown.invisible = true;
        return shown;
    }
};

// Returning null for other widgets lets Qt fall back to its usual accessible interface.
QAccessibleInterface* CaptionLabelAccessible(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    const TControl* control = widget ? FindControl(widget) : nullptr;
    return control && control->IsCaptionLabel() ? new CaptionLabel(widget) : nullptr;
}

}  // namespace

void TControl::InitControl(QWidget* widget)
{
    // The factory is installed once per process, by the first control created.
    static const bool labelsAccessible = [] {
        QAccessible::installFactory(CaptionLabelAccessible);
        return true;
    }();
    (void)labelsAccessible;
    FWidget = widget;
    // The widget stays hidden until a parent and ApplyVisibility show it.
    FWidget->hide();
    // Mouse events a control does not take are not passed to the parent widget, since each control
    // routes its own.
    FWidget->setAttribute(Qt::WA_NoMousePropagation);
    // Default control style; HandleMouseMessage tests csClickEvents and csDoubleClicks, and
    // SetName tests csSetCaption.
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Any font change, including one copied from the parent, runs FontChanged.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl()
{
    // Flagged first, so the form and any subclass see a control being destroyed.
    SetComponentStateFlag(csDestroying, true);
    vt::DragSession::ControlGone(this);
    if (FParent)
        FParent->RemoveControl(this);
    // The bridge stops pointing at this control before the widget is deleted.
    if (auto* bridge = dynamic_cast<vt::WidgetBridge*>(FWidget))
        bridge->Detach();
    delete FWidget;
    FWidget = nullptr;
    delete FFont;
}

void TControl::SetParent(TWinControl* AParent)
{
    if (FParent == AParent)
        return;
    // A control passed as its own parent raises EInvalidOperation before anything changes.
    if (AParent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent)
        FParent->RemoveControl(this);
    // InsertControl sets FParent and attaches the widget; removal from the old parent runs first.
    if (AParent)
        AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Negative sizes are clamped to 0; unchanged bounds return with no messages.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    ApplyGeometry();
    // WM_SIZE is sent only when the size changes, not for a pure move.
    if (sized)
        Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
    // Skipped while the parent is aligning, because AlignControls itself calls SetBounds on its
    // children and would come back here.
    if (FParent && FAlign != alNone && !FParent->FAligning)
        FParent->AlignFor(this);
}

void TControl::ApplyGeometry() { FWidget->setGeometry(FLeft, FTop, FWidth, FHeight); }

// A window of its own (a pop-up placed with SetWindowPos) reports where Qt put it.
void TControl::WidgetGeometryChanged()
{
    // Only widgets that are windows of their own report their geometry back; a child widget's
    // geometry is set from the bounds, not read.
    if (!FWidget->isWindow())
        return;
    const QRect g = FWidget->geometry();
    // Bounds that already match return early in SetBounds, so this does not loop.
    SetBounds(g.x(), g.y(), g.width(), g.height());
}

// Client coordinates start at 0,0 and cover the whole control.
TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

TPoint TControl::ClientToScreen(const TPoint& p) const
{
    const QPoint q = FWidget->mapToGlobal(QPoint(p.X, p.Y));
    return Point(q.x(), q.y());
}

TPoint TControl::ScreenToClient(const TPoint& p) const
{
    const QPoint q = FWidget->mapFromGlobal(QPoint(p.X, p.Y));
    return Point(q.x(), q.y());
}

void TControl::SetAlign(TAlign v)
{
    if (FAlign == v)
        return;
    FAlign = v;
    // The parent realigns around the control that changed.
    if (FParent)
        FParent->AlignFor(this);
}

bool TControl::WidgetOnScreen() const { return FWidget && FWidget->isVisible(); }

// A parentless control reports false here.
bool TControl::Showing() const
{
    if (!FVisible)
        return false;
    return FParent ? FParent->Showing() : false;
}

void TControl::SetVisible(bool v)
{
    if (FVisible == v)
        return;
    FVisible = v;
    ApplyVisibility();
    // WParam carries the new visibility as 1 or 0.
    Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
    // Aligned controls are realigned because invisible controls give up their space in
    // AlignControls.
    if (FParent && (FAlign != alNone))
        FParent->AlignFor(this);
}

// Forms show their windows themselves; a control's widget shows only inside its parent.
void TControl::ApplyVisibility()
{
    // Parentless widgets are left alone; a child widget follows FVisible.
    if (FWidget->parentWidget())
        FWidget->setVisible(FVisible);
}

void TControl::SetEnabled(bool v)
{
    if (FEnabled == v)
        return;
    FEnabled = v;
    // The native widget is enabled or disabled first, then the control hears CM_ENABLEDCHANGED.
    FWidget->setEnabled(v);
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const String& v)
{
    // Compares through GetText, so subclasses holding text elsewhere get the same early return.
    if (GetText() == v)
        return;
    SetTextValue(v);
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool v)
{
    if (FParentFont == v)
        return;
    FParentFont = v;
    // Turning ParentFont on copies the parent's font at once; turning it off keeps the current
    // font.
    if (v && FParent)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    // The assignment fires FontChanged through OnChange, which also passes the font on to this
    // control's children.
    FFont->Assign(FParent->Font());
    FParentFont = true;  // the assignment above counts as the parent's change, not our own
}

void TControl::FontChanged()
{
    // A font that differs from the parent's ends ParentFont; a parentless control always loses it.
    if (!FParent || !(*FFont == *FParent->Font()))
        FParentFont = false;
    ApplyFont();
    Perform(CM_FONTCHANGED, 0, 0);
    if (auto* win = dynamic_cast<TWinControl*>(this)) {
        // Children that follow their parent's font take the new one.
        for (TControl* child : win->FControls)
            child->ParentFontChanged();
    }
}

namespace {
// A disabled control reads as on the desktop: grey text on the control's own colour.
void GreyDisabledText(QPalette& pal)
{
    // The same grey is set for every text role in the disabled colour group.
    const QColor grey = vt::ToQColor(clGrayText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, grey);
}
}  // namespace

void TControl::ApplyFont()
{
    // The font colour is set for window text, edit text and button text alike.
    FWidget->setFont(FFont->ToQFont());
    QPalette pal = FWidget->palette();
    pal.setColor(QPalette::WindowText, vt::ToQColor(FFont->Color()));
    pal.setColor(QPalette::Text, vt::ToQColor(FFont->Color()));
    pal.setColor(QPalette::ButtonText, vt::ToQColor(FFont->Color()));
    GreyDisabledText(pal);
    FWidget->setPalette(pal);
}

// A colour set to what the control already holds still reaches its window the first time:
// without it the window would take its parent's (an edit grey as the page it stands on).
void TControl::SetColor(TColor v)
{
    // A colour equal to the current one is skipped only once it has been applied to the widget.
    if (FColor == v && FColorApplied)
        return;
    FColor = v;
    // An explicit colour ends ParentColor.
    FParentColor = false;
    ColorChanged();
}

void TControl::SetBiDiMode(TBiDiMode v)
{
    if (FBiDiMode == v)
        return;
    FBiDiMode = v;
    Invalidate();
}

// Right-to-left reading applies only under a Middle East locale and never with bdLeftToRight.
bool TControl::UseRightToLeftReading() const { return Locale().MiddleEast && FBiDiMode != bdLeftToRight; }

void TControl::SetParentColor(bool v)
{
    if (FParentColor == v)
        return;
    FParentColor = v;
    // Turning ParentColor on takes the parent's colour at once.
    if (v)
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent)
        return;
    // The parent's colour is copied into FColor directly, not through SetColor, which would clear
    // ParentColor.
    FColor = FParent->Color();
    ColorChanged();
    FParentColor = true;
}

void TControl::ColorChanged()
{
    ApplyColor();
    // Children that follow their parent's colour take the new one.
    Perform(CM_COLORCHANGED, 0, 0);
    if (auto* win = dynamic_cast<TWinControl*>(this)) {
        for (TControl* child : win->FControls)
            child->ParentColorChanged();
    }
}

// Once applied, a colour the window already shows is not set again: setting a palette walks
// every child of the window.
void TControl::ApplyColor()
{
    // Window, base and button roles all take the control's colour.
    const QPalette current = FWidget->palette();
    QPalette pal = current;
    pal.setColor(QPalette::Window, vt::ToQColor(FColor));
    pal.setColor(QPalette::Base, vt::ToQColor(FColor));
    pal.setColor(QPalette::Button, vt::ToQColor(FColor));
    GreyDisabledText(pal);
    // The first application always sets the palette, even when equal, so the widget holds its own
    // palette.
    if (FColorApplied && pal == current)
        return;
    FWidget->setPalette(pal);
    FColorApplied = true;
}

void TControl::SetCursor(TCursor v)
{
    if (FCursor == v)
        return;
    FCursor = v;
    // The widget's cursor is set as well as the stored value.
    vt::SetWidgetCursor(FWidget, v);
}

void TControl::SetHint(const String& v)
{
    if (FHint == v)
        return;
    FHint = v;
    // The tooltip is refreshed through SetShowHint, which also turns ParentShowHint off.
    SetShowHint(FShowHint);
    // The hint is the accessible description, so it is refreshed too.
    UpdateAccessibility();
}

void TControl::SetShowHint(bool v)
{
    FShowHint = v;
    FParentShowHint = false;
    // The tooltip shows only the part before '|': "Save|Saves the file" shows "Save"; a hint
    // without '|' shows whole.
    const String shortHint = FHint.substr(0, FHint.find('|'));
    FWidget->setToolTip(v ? vt::ToQString(shortHint) : QString());
}

void TControl::SetParentShowHint(bool v)
{
    // SetShowHint clears FParentShowHint, so the flag is set only after it.
    if (v && FParent)
        SetShowHint(FParent->ShowHint());
    FParentShowHint = v;
}

void TControl::SetPopupMenu(TPopupMenu* v)
{
    if (FPopupMenu == v)
        return;
    // Free notification is moved from the old menu to the new one, so a destroyed menu is dropped.
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = v;
    if (v)
        v->FreeNotification(this);
}

// Invalidate schedules a paint; Repaint paints at once.
void TControl::Invalidate() { FWidget->update(); }
void TControl::Repaint() { FWidget->repaint(); }
// Paints now if visible, then runs pending events other than user input, so queued paints and
// timers run without taking clicks or keys.
void TControl::Update()
{
    if (FWidget->isVisible())
        FWidget->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
void TControl::BringToFront() { FWidget->raise(); }

void TControl::PaintTo(TCanvas* Canvas, int X, int Y, bool Children)
{
    // csPaintCopy is set for the duration of the render and cleared afterwards only if it was not
    // set before, also when the render throws.
    struct CopyState {
        TControlState& state;
        const bool had;
        explicit CopyState(TControlState& s) : state(s), had(s.Contains(csPaintCopy)) { state.Include(csPaintCopy); }
        ~CopyState() { if (!had) state.Exclude(csPaintCopy); }
    } copy(FControlState);
    QWidget::RenderFlags flags = QWidget::DrawWindowBackground;
    if (Children)
        flags |= QWidget::DrawChildren;
    // Renders the widget onto the canvas's paint device at X, Y; with Children, child widgets are
    // rendered too.
    FWidget->render(Canvas->Handle(), QPoint(X, Y), QRegion(), flags);
}
void TControl::SendToBack() { FWidget->lower(); }

// Calls WndProc directly, past any window procedure installed with SetWindowProc, unlike
// WindowMessage and SendMessage.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage m{Msg, WParam, LParam, 0};
    WndProc(m);
    return m.Result;
}

void TControl::DispatchNative(TMessage& m, vt::NativeCall& native)
{
    // Native calls nest: the outer one is kept and restored, also when a handler throws.
    vt::NativeCall* outer = FNative;
    // The message address identifies which message this native handling belongs to.
    native.message = &m;
    FNative = &native;
    try {
        WindowMessage(m);
    } catch (...) {
        FNative = outer;
        throw;
    }
    FNative = outer;
}

void TControl::WindowMessage(TMessage& Message)
{
    // A window procedure installed with SetWindowProc sees messages before the control's own
    // WndProc.
    if (FWindowProc)
        FWindowProc->WindowProc(FWidget, Message);
    else
        WndProc(Message);
}

void TControl::DefaultHandler(TMessage& Message)
{
    // Runs the native handling only for the message being dispatched and only once; for messages
    // sent with Perform or SendMessage it does nothing.
    if (FNative && FNative->message == &Message && !FNative->done) {
        FNative->done = true;
        FNative->result = FNative->call();
    }
}

TShiftState TControl::KeysToShiftState(WPARAM keys)
{
    TShiftState s;
    if (keys & MK_SHIFT) s << ssShift;
    if (keys & MK_CONTROL) s << ssCtrl;
    if (keys & MK_LBUTTON) s << ssLeft;
    if (keys & MK_RBUTTON) s << ssRight;
    if (keys & MK_MBUTTON) s << ssMiddle;
    // Mouse key bits carry no Alt, so Alt is read from the keyboard at the time of the call.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) s << ssAlt;
    return s;
}

void TControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        // A drag in progress takes mouse messages first.
        if (vt::DragSession::MouseMessage(this, Message))
            return;
        // With dmAutomatic, a left press at run time starts a drag in place of the usual mouse
        // handling.
        if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic &&
            !ComponentState().Contains(csDesigning)) {
            BeginAutoDrag();
            return;
        }
        HandleMouseMessage(Message);
        return;
    case WM_MOUSEWHEEL: {
        // The high word is read as a signed 16-bit delta, undoing RouteWheel's packing.
        const int delta = static_cast<std::int16_t>((Message.WParam >> 16) & 0xFFFF);
        const TPoint at = Point(LParamX(Message.LParam), LParamY(Message.LParam));
        // Result 1 marks the wheel handled and skips the native scrolling; otherwise the native
        // handling scrolls.
        if (DoMouseWheel(KeysToShiftState(Message.WParam & 0xFFFF), delta, at))
            Message.Result = 1;
        else
            DefaultHandler(Message);
        return;
    }
    case CM_MOUSEENTER:
        DefaultHandler(Message);
        // FMouseInside makes repeated enter or leave messages raise the events only once each.
        if (!FMouseInside) {
            FMouseInside = true;
            MouseEnter();
        }
        return;
    case CM_MOUSELEAVE:
        DefaultHandler(Message);
        if (FMouseInside) {
            FMouseInside = false;
            MouseLeave();
        }
        return;
    case WM_SIZE:
        DefaultHandler(Message);
        // OnResize is not raised while the control is loading.
        if (!ComponentState().Contains(csLoading))
            Resize();
        return;
    case CM_VISIBLECHANGED: VisibleChanged(); return;
    case CM_ENABLEDCHANGED: EnabledChanged(); return;
    case CM_TEXTCHANGED: TextChanged(); return;
    case WM_CANCELMODE: case CM_CANCELMODE:
        // Clears the pressed and clicked states, so a later release does not produce a click.
        FControlState >> csLButtonDown >> csClicked;
        return;
    default:
        DefaultHandler(Message);
    }
}

void TControl::HandleMouseMessage(TMessage& m)
{
    const int x = LParamX(m.LParam);
    const int y = LParamY(m.LParam);
    TShiftState shift = KeysToShiftState(m.WParam);
    // Native handling runs before the events, so OnMouseDown and the others see the native
    // control's state after the click.
    DefaultHandler(m);
    switch (m.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        return;
    case WM_LBUTTONDBLCLK:
        // Without csDoubleClicks a double click is handled as a plain press.
        if (FControlStyle.Contains(csDoubleClicks)) {
            DblClick();
            shift << ssDouble;
        }
        // The double click goes on as a press with ssDouble in the shift state.
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        FControlState << csLButtonDown;
        if (FControlStyle.Contains(csClickEvents))
            FControlState << csClicked;
        MouseDown(mbLeft, shift, x, y);
        return;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
        MouseDown(mbRight, shift, x, y);
        return;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
        MouseDown(mbMiddle, shift, x, y);
        return;
    case WM_LBUTTONUP: {
        FControlState >> csLButtonDown;
        if (FControlState.Contains(csClicked)) {
            FControlState >> csClicked;
            // Click fires only when the release is still inside the control.
            if (PtInRect(ClientRect(), Point(x, y)))
                Click();
        }
        MouseUp(mbLeft, shift, x, y);
        return;
    }
    case WM_RBUTTONUP:
        MouseUp(mbRight, shift, x, y);
        // The pop-up menu opens on the right-button release, after OnMouseUp, at the screen point
        // of the release.
        if (FPopupMenu && FPopupMenu->AutoPopup()) {
            const TPoint p = ClientToScreen(Point(x, y));
            FPopupMenu->SetPopupComponent(this);
            FPopupMenu->Popup(p.X, p.Y);
        }
        return;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, shift, x, y);
        return;
    default:
        return;
    }
}

// Drag state lives in the drag session, keyed by control.
void TControl::BeginDrag(bool Immediate, int Threshold) { vt::DragSession::Begin(this, Immediate, Threshold); }
void TControl::EndDrag(bool Drop) { vt::DragSession::End(this, Drop); }
bool TControl::Dragging() const { return vt::DragSession::Dragging(this); }
// Automatic drags start at once, without a movement threshold.
void TControl::BeginAutoDrag() { BeginDrag(true); }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    if (!OnDragOver)
        return;
    // Accept starts true only when a handler is assigned; otherwise it stays as the caller set it.
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y)
{
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject)
{
    if (OnStartDrag)
        OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y)
{
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled)
        return true;
    // Negative deltas scroll down; a delta of 0 would go to the up handler, but RouteWheel passes
    // zero deltas straight to the native handling.
    return WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelDown)
        OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp)
        OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

// Empty by default; CM_VISIBLECHANGED ends here.
void TControl::VisibleChanged() {}
// A disabled control paints differently, so it is repainted.
void TControl::EnabledChanged() { Invalidate(); }

void TControl::TextChanged()
{
    // The control's own accessible name follows its text.
    UpdateAccessibility();
    // A label's siblings are renamed, since any of them may take its name from this label.
    if (IsCaptionLabel() && FParent) {
        for (TControl* sibling : FParent->FControls)
            sibling->UpdateAccessibility();
    }
    // What the caption names: the controls inside that take their name from it.
    if (auto* win = dynamic_cast<TWinControl*>(this))
        win->UpdateChildrenAccessibility();
    Invalidate();
}

// The canvas starts each paint with the control's font and colour, as the class library's does.
void TControl::PaintWithCanvas(TCanvas* canvas, const std::function<void()>& PaintBody)
{
    // FPainting lets the canvas create its painter only inside this paint; the painter is freed
    // afterwards, also when the paint throws.
    canvas->Font()->Assign(FFont);
    canvas->Brush()->SetColor(FColor);
    canvas->Brush()->SetStyle(bsSolid);
    FPainting = true;
    try {
        PaintBody();
    } catch (...) {
        FPainting = false;
        if (auto* cc = dynamic_cast<TControlCanvas*>(canvas))
            cc->FreeHandle();
        throw;
    }
    FPainting = false;
    if (auto* cc = dynamic_cast<TControlCanvas*>(canvas))
        cc->FreeHandle();
}

TCustomForm* TControl::ParentForm() const { return GetParentForm(this); }

void TControl::SetName(const String& name)
{
    // The caption follows the name only at design time and only while it still equals the old
    // name.
    const bool captionFollows = FControlStyle.Contains(csSetCaption) && GetText() == Name() &&
                                ComponentState().Contains(csDesigning);
    TComponent::SetName(name);
    if (captionFollows)
        SetText(name);
    // The object name and possibly the accessible name come from the component name.
    UpdateAccessibility();
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Accessibility is skipped while loading, so it is set once the design has loaded.
    UpdateAccessibility();
}

// Strips accelerator marks: "Sa&ve" gives "Save" and "&&File" gives "&File"; a trailing '&' is
// kept.
String TControl::AccessibleCaption() const
{
    String caption;
    const String text = GetText();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;  // "&&" is a literal ampersand, "&x" marks the accelerator
        caption += text[i];
    }
    return caption;
}

namespace {

// The label on the control's form whose FocusControl it is.
const TControl* FocusControlLabel(const TControl* control)
{
    // Searches the parent's children, then each ancestor's children, returning the first label
    // whose LabelledControl is this control.
    for (const TWinControl* p = control->Parent(); p; p = p->Parent())
        for (int i = 0; i < p->ControlCount(); ++i) {
            const TControl* c = p->Controls(i);
            if (c->IsCaptionLabel() && c->LabelledControl() == control)
                return c;
        }
    return nullptr;
}

struct Gap {
    // Bounds of the stretch between a label and a control, in parent coordinates.
    long left, top, right, bottom;  // empty unless left < right and top < bottom
};

// The space between a label and the control it could name: beside it, the stretch from the
// label's right edge to the control's left edge over the rows both take; above it, the stretch
// from the label's bottom edge to the control's top edge over the columns both take.
Gap GapBetween(const TControl* label, const TControl* control, bool beside)
{
    // Beside: from the label's right edge to the control's left edge, over the rows both cover.
    if (beside)
        return {label->Left() + label->Width(), std::max(label->Top(), control->Top()), control->Left(),
                std::min(label->Top() + label->Height(), control->Top() + control->Height())};
    // Above: from the label's bottom edge to the control's top edge, over the columns both cover.
    return {std::max(label->Left(), control->Left()), label->Top() + label->Height(),
            std::min(label->Left() + label->Width(), control->Left() + control->Width()), control->Top()};
}

bool SomethingBetween(const TWinControl* parent, const TControl* label, const TControl* control, const Gap& gap)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        // The label, the control and invisible controls never block.
        if (c == label || c == control || !c->Visible())
            continue;
        // Strict overlap test, so a control that only touches the gap's edge does not count.
        if (c->Left() < gap.right && gap.left < c->Left() + c->Width() && c->Top() < gap.bottom &&
            gap.top < c->Top() + c->Height())
            return true;
    }
    return false;
}

// A control that continues the field on its left (a code box beside its list) is named by the
// label over that field, even one that is that field's FocusControl: the nearest label ending
// just above it and starting left of it.
const TControl* LabelOfLineAbove(const TControl* control)
{
    constexpr int kLineGap = 8;
    // Called from NamingLabel after its parent check.
    const TWinControl* parent = control->Parent();
    const TControl* best = nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        if (c == control || !c->IsCaptionLabel() || c->AccessibleCaption().empty() || c->Left() >= control->Left())
            continue;
        const int gap = control->Top() - (c->Top() + c->Height());
        // A label ends from 2 pixels below the control's top to 8 pixels above it: a control at
        // top 40 accepts a label at top 20 and height 15, a gap of 5.
        if (gap < -2 || gap > kLineGap)
            continue;
        // Among the labels that qualify, the rightmost one wins.
        if (!best || c->Left() > best->Left())
            best = c;
    }
    return best;
}

// The label that names a control without a caption: its FocusControl label, else the nearest
// label on the same parent to its left (same row), else above it (same column), with no other
// control between them; a label with a FocusControl names that control only, and an empty
// label (a progress line, a session not yet chosen) names nothing.
const TControl* NamingLabel(const TControl* control)
{
    const TWinControl* parent = control->Parent();
    if (!parent)
        return nullptr;
    // A label that names this control as its FocusControl always wins.
    if (const TControl* label = FocusControlLabel(control))
        return label;
    const TControl* best = nullptr;
    bool bestBeside = false;
    long bestDistance = 0;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        // Labels tied to another control through LabelledControl, and empty labels, are never
        // borrowed.
        if (c == control || !c->IsCaptionLabel() || c->LabelledControl() || c->AccessibleCaption().empty())
            continue;
        // Both tests allow 2 pixels of overlap at the facing edges.
        const bool leftSameRow = c->Left() + c->Width() <= control->Left() + 2 &&
                                 c->Top() < control->Top() + control->Height() && control->Top() < c->Top() + c->Height();
        const bool aboveSameColumn = c->Top() + c->Height() <= control->Top() + 2 &&
                                     c->Left() < control->Left() + control->Width() && control->Left() < c->Left() + c->Width();
        if (!leftSameRow && !aboveSameColumn)
            continue;
        // A visible control in the gap between them disqualifies the label.
        if (SomethingBetween(parent, c, control, GapBetween(c, control, leftSameRow)))
            continue;
        const long dx = leftSameRow ? control->Left() - (c->Left() + c->Width()) : 0;
        const long dy = aboveSameColumn ? control->Top() - (c->Top() + c->Height()) : 0;
        // Squared distance: a label ending at 80 beside a control at 88 gives dx 8, dy 0, distance
        // 64.
        const long distance = dx * dx + dy * dy;
        // A label on the control's own row reads before one over it.
        if (!best || (leftSameRow && !bestBeside) || (leftSameRow == bestBeside && distance < bestDistance)) {
            best = c;
            bestBeside = leftSameRow;
            bestDistance = distance;
        }
    }
    // Without a label beside or above, the label over the field to the left is tried.
    return best ? best : LabelOfLineAbove(control);
}

// The caption of a label with the same caption elsewhere on the parent is told apart by its
// row's heading: the first label of its line, else of the nearest line above that starts with
// another caption ("Father" for the father's "Name" and "Work Phone").
String RowHeading(const TControl* label)
{
    const TWinControl* parent = label->Parent();
    // Labels with the same caption, empty labels and labels starting more than 2 pixels below this
    // one are skipped; on this label's own line, only labels at or left of it count.
    const String caption = label->AccessibleCaption();
    const TControl* heading = nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        if (!c->IsCaptionLabel() || c->Top() > label->Top() + 2 || c->AccessibleCaption() == caption ||
            c->AccessibleCaption().empty())
            continue;
        const bool sameLine = c->Top() >= label->Top() - 2;
        if (sameLine && c->Left() > label->Left())
            continue;
        // The lowest line wins, and on one line the leftmost label.
        if (!heading || c->Top() > heading->Top() + 2 || (c->Top() >= heading->Top() - 2 && c->Left() < heading->Left()))
            heading = c;
    }
    return heading ? heading->AccessibleCaption() : String();
}

// True when another label on the same parent shows the same accessible caption.
bool CaptionRepeated(const TControl* label)
{
    const TWinControl* parent = label->Parent();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* c = parent->Controls(i);
        if (c != label && c->IsCaptionLabel() && c->AccessibleCaption() == label->AccessibleCaption())
            return true;
    }
    return false;
}

String LabelName(const TControl* label)
{
    const String caption = label->AccessibleCaption();
    // A parentless label, or one whose caption is unique, is named by its caption alone.
    if (!label->Parent() || !CaptionRepeated(label))
        return caption;
    const String heading = RowHeading(label);
    // A heading is prefixed with a space, giving "Father Name"; with no heading the caption stands
    // alone.
    return heading.empty() ? caption : heading + " " + caption;
}

// A control without a caption or label of its own is named after the caption of what holds it
// (a grid after its page or group), never after its component name.
String ContainerCaption(const TControl* control)
{
    // Nearest ancestor with a non-empty caption; empty when none has one.
    for (const TWinControl* p = control->Parent(); p; p = p->Parent()) {
        const String caption = p->AccessibleCaption();
        if (!caption.empty())
            return caption;
    }
    return String();
}

}  // namespace

// A control of a design still loading is named when it is loaded, after its labels.
namespace {

// A widget's name or description is set only when it changes: each setting tells the
// accessibility clients, and a number box's text changes it on every new value.
void SetIfChanged(QWidget* widget, QString (QWidget::*get)() const, void (QWidget::*set)(const QString&),
                  const QString& value)
{
    if ((widget->*get)() != value)
        (widget->*set)(value);
}

}  // namespace

void TControl::UpdateAccessibility()
{
    // Skipped before the widget exists and while loading; Loaded runs it again.
    if (!FWidget || ComponentState().Contains(csLoading))
        return;
    SetIfChanged(FWidget, &QWidget::objectName, &QWidget::setObjectName, vt::ToQString(Name()));
    String name = AccessibleCaption();
    // Labels never borrow a name; other controls try a naming label, then the caption of the
    // nearest container.
    if (name.empty() && !IsCaptionLabel()) {
        if (const TControl* label = NamingLabel(this))
            name = LabelName(label);
        if (name.empty())
            name = ContainerCaption(this);
    }
    const bool wasNamed = !FWidget->accessibleName().isEmpty();
    SetIfChanged(FWidget, &QWidget::accessibleName, &QWidget::setAccessibleName, vt::ToQString(name));
    // A label that gains or loses its caption appears to a screen reader, or goes.
    if (IsCaptionLabel() && wasNamed == name.empty()) {
        QAccessible::State changed;
        changed.invisible = true;
        QAccessibleStateChangeEvent event(FWidget, changed);
        QAccessible::updateAccessibility(&event);
    }
    // An editable list's text part answers to the list's name.
    if (auto* combo = qobject_cast<QComboBox*>(FWidget); combo && combo->lineEdit())
        SetIfChanged(combo->lineEdit(), &QWidget::accessibleName, &QWidget::setAccessibleName, vt::ToQString(name));
    // The description is the hint, or the component name when there is no hint.
    SetIfChanged(FWidget, &QWidget::accessibleDescription, &QWidget::setAccessibleDescription,
                 vt::ToQString(FHint.empty() ? Name() : FHint));
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
    // The colour is applied at construction so the widget holds its own palette from the start.
    ApplyColor();
}

// Widgets supplied by a subclass keep their own palette until a colour is set.
TWinControl::TWinControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget) {}

TWinControl::~TWinControl()
{
    // Subclassers of the window hear of its end while the control is still whole.
    SetComponentStateFlag(csDestroying, true);
    // WM_DESTROY goes out through WindowMessage while a window procedure is still installed.
    DestroyHandle();
    // Children stay alive (their owner frees them) but lose their parent widget first, so that
    // Qt does not delete their widgets with ours.
    while (!FControls.empty())
        RemoveControl(FControls.back());
    // Pop-up windows of controls elsewhere sit on our window only for their stacking: they
    // outlive it, so Qt must not delete them with our widget.
    for (QWidget* child : Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && FindControl(child))
            child->setParent(nullptr, child->windowFlags());
}

void TWinControl::InsertControl(TControl* AControl)
{
    // FParent is set first, because the inherit and visibility steps below read the parent.
    AControl->FParent = this;
    FControls.push_back(AControl);
    // Only windowed controls join the tab order.
    if (auto* win = dynamic_cast<TWinControl*>(AControl))
        FTabList.push_back(win);
    AttachChild(AControl);
    AControl->ParentFontChanged();
    AControl->ParentColorChanged();
    if (AControl->FParentShowHint)
        AControl->SetParentShowHint(true);
    // Geometry and visibility are applied after the widget has a parent, since ApplyVisibility
    // acts only on a parented widget.
    AControl->ApplyGeometry();
    AControl->ApplyVisibility();
    // A child added to a parent whose handle exists gets its own handle at once.
    if (auto* win = dynamic_cast<TWinControl*>(AControl); win && FHandleAllocated)
        win->HandleNeeded();
    if (AControl->Align() != alNone)
        AlignFor(AControl);
    // Naming comes last, once the control stands in its parent among its possible labels.
    AControl->UpdateAccessibility();
}

void TWinControl::RemoveControl(TControl* AControl)
{
    auto it = std::find(FControls.begin(), FControls.end(), AControl);
    // A control not in the list is ignored.
    if (it == FControls.end())
        return;
    // The form is told before the control leaves the list.
    if (TCustomForm* form = GetParentForm(this))
        form->ControlRemoving(AControl);
    FControls.erase(it);
    // By address: a control being destroyed has lost its derived type already.
    std::erase(FTabList, AControl);
    DetachChild(AControl);
    AControl->FParent = nullptr;
    // No realign while this control itself is being destroyed.
    if (AControl->Align() != alNone && !ComponentState().Contains(csDestroying))
        Realign();
}

// Children go into the client widget, which a container may keep apart from its outer widget.
void TWinControl::AttachChild(TControl* AControl) { AControl->Widget()->setParent(ClientWidget()); }

void TWinControl::DetachChild(TControl* AControl)
{
    // The widget ends hidden and parentless, so Qt no longer deletes it with ours.
    AControl->Widget()->hide();
    AControl->Widget()->setParent(nullptr);
}

bool TWinControl::ContainsControl(TControl* AControl) const
{
    // Walks up from AControl itself, so any depth of nesting counts; the control itself does not.
    for (TControl* c = AControl; c; c = c->Parent())
        if (c->Parent() == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allowDisabled) const
{
    // Searched from the last inserted, so later children win where they overlap; the position is
    // in this control's client coordinates.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && (allowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), pos))
            return c;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message)
{
    // Iterates a copy, so handlers that add or remove children do not disturb the loop; the first
    // nonzero Result stops it.
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
        // Children get the message through WndProc directly, past any installed window procedure.
        c->WndProc(Message);
        if (Message.Result != 0)
            return;
    }
}

HWND TWinControl::Handle()
{
    HandleNeeded();
    // The handle is the widget itself, created on first request.
    return Widget();
}

void TWinControl::HandleNeeded()
{
    if (FHandleAllocated)
        return;
    // csCreating is set while CreateParams and CreateWnd run.
    FControlState << csCreating;
    // Parameters start from defaults on each creation, so a recreation sees no stale style.
    FParams = TCreateParams{};
    CreateParams(FParams);
    CreateWnd();
    FHandleAllocated = true;
    FControlState >> csCreating;
    // Child handles are created after this one, over a copy of the list in case creation changes
    // it.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (auto* win = dynamic_cast<TWinControl*>(c))
            win->HandleNeeded();
}

void TWinControl::RecreateWnd()
{
    // A control that never had a handle waits for the first request instead.
    if (!FHandleAllocated)
        return;
    DestroyHandle();
    HandleNeeded();
}

void TWinControl::DestroyHandle()
{
    if (!FHandleAllocated)
        return;
    TMessage destroy{WM_DESTROY, 0, 0, 0};
    WindowMessage(destroy);
    DestroyWnd();
    // The installed window procedure is dropped along with the handle.
    FWindowProc = nullptr;
    FHandleAllocated = false;
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    // Base parameters from the control's state; subclasses add styles such as WS_POPUP.
    Params.Caption = GetText();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (Visible()) Params.Style |= WS_VISIBLE;
    if (!Enabled()) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    Params.WndParent = FParent ? FParent->ClientWidget() : nullptr;
    Params.WindowClass.style = CS_DBLCLKS;
}

void TWinControl::CreateWnd() { ApplyCreateParams(); }

void TWinControl::DestroyWnd() {}

// A pop-up window style makes the widget a frameless top-level window that never takes the
// activation, as the drop-down windows of the component library need.
void TWinControl::ApplyCreateParams()
{
    QWidget* w = Widget();
    // Only the popup style changes the widget here; other styles leave it as it is.
    if (FParams.Style & WS_POPUP) {
        const bool shown = Visible();
        // The pop-up sits on the parent's top-level window, or has no parent widget.
        w->setParent(FParent ? FParent->Widget()->window() : nullptr,
                     Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        // A pop-up shows only when visible and parented.
        w->setVisible(shown && FParent);
    }
}

// Depth-first, so every descendant is renamed.
void TWinControl::UpdateChildrenAccessibility()
{
    for (TControl* child : FControls) {
        child->UpdateAccessibility();
        if (auto* win = dynamic_cast<TWinControl*>(child))
            win->UpdateChildrenAccessibility();
    }
}

int TWinControl::TabOrder() const
{
    // -1 with no parent or when not in the tab list, as for controls that are not windowed.
    if (!FParent)
        return -1;
    const auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int v)
{
    if (!FParent)
        return;
    auto& list = FParent->FTabList;
    std::erase(list, this);
    // Position clamped to the list without this control: with 3 others, 10 places it last at 3.
    v = std::clamp(v, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + v, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    // Depth-first in tab order, each control followed by its own children.
    for (TWinControl* c : FTabList) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

void TWinControl::SetTabStop(bool v)
{
    if (FTabStop == v)
        return;
    FTabStop = v;
    // Without a tab stop the control still takes click focus when FClickFocus is set.
    Widget()->setFocusPolicy(v ? Qt::StrongFocus : FClickFocus ? Qt::ClickFocus : Qt::NoFocus);
    // CM_TABSTOPCHANGED tells the control its tab stop changed.
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

bool TWinControl::CanFocus() const
{
    const TCustomForm* form = GetParentForm(this);
    // The form must be visible and enabled, and so must every control from this one up to it.
    if (!form || !form->Visible() || !form->Enabled())
        return false;
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    // A control without a form takes Qt focus directly.
    if (!form) {
        Widget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // EInvalidOperation for a control that cannot be focused.
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    form->FocusControl(this);
}

bool TWinControl::Focused() const
{
    const TCustomForm* form = GetParentForm(this);
    // Focus is the form's ActiveControl, not Qt's focus widget.
    return form && form->ActiveControl() == this;
}

void TWinControl::EnableAlign()
{
    // Alignment resumes only when the last nested level ends; calls at level zero do nothing.
    if (FAlignLevel > 0 && --FAlignLevel == 0)
        Realign();
}

// Null means no control takes precedence.
void TWinControl::Realign() { AlignFor(nullptr); }

void TWinControl::AlignFor(TControl* AControl)
{
    // Skipped while alignment is disabled or already running, which stops SetBounds calls on
    // children from realigning again.
    if (FAlignLevel > 0 || FAligning)
        return;
    TRect r = ClientRect();
    AdjustClientRect(r);
    FAligning = true;
    try {
        AlignControls(AControl, r);
    } catch (...) {
        // The flag is cleared on failure too; ControlsAligned runs only after success.
        FAligning = false;
        throw;
    }
    FAligning = false;
    ControlsAligned();
}

// Top, bottom, left and right bands are cut from the client rectangle in that order (each
// group in its on-screen order); alClient takes what is left. The control that asked for the
// alignment wins a tie, so a band moved to an occupied place goes before the one there.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    auto placed = [this, AControl](TAlign align) {
        std::vector<TControl*> list;
        // The requesting control goes first, so the stable sort keeps it ahead of a control at the
        // same edge.
        if (AControl && AControl->Align() == align && AControl->Visible())
            list.push_back(AControl);
        for (TControl* c : FControls)
            if (c != AControl && c->Align() == align && c->Visible())
                list.push_back(c);
        std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop: return a->Top() < b->Top();
            // Bottom and right bands sort from the outer edge inward, the one reaching furthest
            // placed first.
            case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft: return a->Left() < b->Left();
            case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        return list;
    };
    for (TControl* c : placed(alTop)) {
        // Each top band takes the full width at the current top edge: bands 20 and 30 tall go at 0
        // and 20, leaving the rest from 50.
        c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), c->Height());
        Rect.Top += c->Height();
    }
    for (TControl* c : placed(alBottom)) {
        c->SetBounds(Rect.Left, Rect.Bottom - c->Height(), Rect.Width(), c->Height());
        Rect.Bottom -= c->Height();
    }
    for (TControl* c : placed(alLeft)) {
        c->SetBounds(Rect.Left, Rect.Top, c->Width(), Rect.Height());
        Rect.Left += c->Width();
    }
    for (TControl* c : placed(alRight)) {
        c->SetBounds(Rect.Right - c->Width(), Rect.Top, c->Width(), Rect.Height());
        Rect.Right -= c->Width();
    }
    for (TControl* c : placed(alClient))
        c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

// Children anchored to the right or bottom edge follow it when this control changes size.
void TWinControl::AnchorChildren(int oldWidth, int oldHeight)
{
    const int dx = ClientWidth() - oldWidth;
    const int dy = ClientHeight() - oldHeight;
    if (dx == 0 && dy == 0)
        return;
    for (TControl* c : FControls) {
        // Aligned children are left to alignment, and nothing moves while loading.
        if (c->Align() != alNone || ComponentState().Contains(csLoading))
            continue;
        TAnchors a = c->Anchors();
        int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        // Anchored on both sides the width grows, on the right only the control moves: growing by
        // 20, a width of 100 becomes 120, or a left of 50 becomes 70.
        if (a.Contains(akRight)) (a.Contains(akLeft) ? w : l) += dx;
        if (a.Contains(akBottom)) (a.Contains(akTop) ? h : t) += dy;
        c->SetBounds(l, t, w, h);
    }
}

void TWinControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SIZE: {
        const int oldW = FAnchorWidth, oldH = FAnchorHeight;
        FAnchorWidth = ClientWidth();
        FAnchorHeight = ClientHeight();
        // The first WM_SIZE only records the size, since there is no old size to shift children
        // by.
        if (oldW || oldH)
            AnchorChildren(oldW, oldH);
        Realign();
        // Native handling and OnResize run after the children have been placed.
        TControl::WndProc(Message);
        return;
    }
    case WM_SETFOCUS:
        DefaultHandler(Message);
        // Keeps the form's ActiveControl in step with Qt focus, passing whether a mouse click gave
        // it.
        if (TCustomForm* form = GetParentForm(this); form && form != this)
            form->SetFocusedControl(this, Message.LParam == 1);
        return;
    case WM_KEYDOWN: {
        WORD key = static_cast<WORD>(Message.WParam);
        if (!RouteKeyDown(key, vt::KeyDataToShiftState(Message.LParam)))
            key = 0;
        // WParam 0 tells RouteKeyPress the key was consumed.
        Message.WParam = key;
        return;
    }
    case WM_KEYUP: {
        WORD key = static_cast<WORD>(Message.WParam);
        if (!RouteKeyUp(key, vt::KeyDataToShiftState(Message.LParam)))
            key = 0;
        Message.WParam = key;
        return;
    }
    case WM_CHAR: {
        char key = static_cast<char>(Message.WParam);
        if (!RouteKeyPress(key))
            key = 0;
        // Widening through unsigned char keeps bytes 0x80 to 0xFF positive: 0xE9 is negative as
        // char but goes back as 233.
        Message.WParam = static_cast<unsigned char>(key);
        return;
    }
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_DIALOGKEY: case CM_DIALOGCHAR: case CM_FOCUSCHANGED:
        // These messages are offered to each child until one answers.
        Broadcast(Message);
        return;
    default:
        TControl::WndProc(Message);
    }
}

bool TWinControl::RouteKeyDown(WORD& key, TShiftState shift)
{
    TCustomForm* form = GetParentForm(this);
    // With KeyPreview the form sees the key first and may clear it; a form never previews its own
    // keys.
    if (form && form != this && form->KeyPreview()) {
        form->KeyDown(key, shift);
        if (key == 0)
            return false;
    }
    KeyDown(key, shift);
    return key != 0;
}

bool TWinControl::RouteKeyUp(WORD& key, TShiftState shift)
{
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview()) {
        form->KeyUp(key, shift);
        if (key == 0)
            return false;
    }
    KeyUp(key, shift);
    return key != 0;
}

bool TWinControl::RouteKeyPress(char& key)
{
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview()) {
        form->KeyPress(key);
        if (key == 0)
            return false;
    }
    KeyPress(key);
    return key != 0;
}

// By default Tab, Return and Esc are dialog keys for the form.
bool TWinControl::WantsKey(WORD key, TShiftState shift) const { return false; }

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// ---------------------------------------------------------------------------------------------
// Painting controls and their canvas

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas)
{
    // The canvas knows its control so it can create a painter during paints.
    static_cast<TControlCanvas*>(FCanvas)->SetControl(this);
}

TCustomControl::~TCustomControl() { delete FCanvas; }

void TCustomControl::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_PAINT) {
        // The native painting runs first, then Paint over it.
        DefaultHandler(Message);
        PaintWithCanvas(FCanvas, [this] { Paint(); });
        return;
    }
    TWinControl::WndProc(Message);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(new TControlCanvas)
{
    static_cast<TControlCanvas*>(FCanvas)->SetControl(this);
    // Graphic controls never take focus.
    Widget()->setFocusPolicy(Qt::NoFocus);
}

TGraphicControl::~TGraphicControl() { delete FCanvas; }

void TGraphicControl::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_PAINT) {
        DefaultHandler(Message);
        PaintWithCanvas(FCanvas, [this] { Paint(); });
        return;
    }
    TControl::WndProc(Message);
}

void TControlCanvas::CreateHandle()
{
    // A painter is made only while the control is painting, and one is reused for the whole paint.
    if (FControl && FControl->IsPainting() && !FOwnPainter) {
        FOwnPainter = new QPainter(FControl->Widget());
        BindPainter(FOwnPainter);
    }
}

void TControlCanvas::FreeHandle()
{
    // Without an own painter there is nothing to release.
    if (!FOwnPainter)
        return;
    BindPainter(nullptr);
    delete FOwnPainter;
    FOwnPainter = nullptr;
}

// ---------------------------------------------------------------------------------------------

TCustomForm* GetParentForm(const TControl* control)
{
    const TControl* c = control;
    // Climbs to the topmost ancestor; null when that is not a form, a form returns itself.
    while (c && c->Parent())
        c = c->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

bool IsAccel(WORD VK, const String& Str)
{
    // The first single '&' decides, case-insensitively: "Sa&ve" with 'V' is true; "&&" pairs are
    // skipped.
    for (std::size_t i = 0; i + 1 < Str.size(); ++i) {
        if (Str[i] != '&')
            continue;
        if (Str[i + 1] != '&')
            return UpperCase(String(1, Str[i + 1])) == UpperCase(String(1, static_cast<char>(VK)));
        ++i;
    }
    return false;
}

namespace {
// Posted messages wait here until the event loop delivers them, so that one can be taken back.
struct PostedMessage {
    // QPointer detects a destroyed window; the control pointer is not checked.
    QPointer<QWidget> Window;
    TControl* Control;
    TMessage Message;
};
// Guards the pending list.
std::mutex PostedMutex;
std::list<std::shared_ptr<PostedMessage>> Posted;

// True only if the message was still pending; a message taken back by RemovePostedMessage is not
// delivered.
bool TakePosted(const std::shared_ptr<PostedMessage>& posted)
{
    std::lock_guard lock(PostedMutex);
    const auto it = std::find(Posted.begin(), Posted.end(), posted);
    if (it == Posted.end())
        return false;
    Posted.erase(it);
    return true;
}
}  // namespace

void PostMessage(TControl* control, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    auto posted = std::make_shared<PostedMessage>(PostedMessage{control->Widget(), control, {Msg, WParam, LParam, 0}});
    {
        std::lock_guard lock(PostedMutex);
        Posted.push_back(posted);
    }
    // Delivered on the application's event loop after the current event.
    QTimer::singleShot(0, qApp, [posted] {
        // Messages taken back, or whose window was destroyed, are dropped.
        if (!TakePosted(posted) || !posted->Window)
            return;
        try {
            // Goes through WindowMessage, so an installed window procedure sees it; exceptions are
            // reported, not thrown into the event loop.
            posted->Control->WindowMessage(posted->Message);
        } catch (...) {
            Application->HandleException(posted->Control);
        }
    });
}

bool RemovePostedMessage(HWND Window, UINT Msg)
{
    std::lock_guard lock(PostedMutex);
    // Removes only the first pending message matching window and message number.
    const auto it = std::find_if(Posted.begin(), Posted.end(), [&](const auto& posted) {
        return posted->Window == Window && posted->Message.Msg == Msg;
    });
    if (it == Posted.end())
        return false;
    Posted.erase(it);
    return true;
}

LRESULT SendMessage(TControl* control, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage m{Msg, WParam, LParam, 0};
    // Synchronous and through WindowMessage, unlike Perform, which skips installed window
    // procedures.
    control->WindowMessage(m);
    return m.Result;
}

namespace {
// Stands for a control's own WndProc, so a procedure installed over it can call the previous one
// and reach WndProc.
class OwnWindowProcedure : public TWindowProcedure {
public:
    void WindowProc(HWND Window, TMessage& Message) override
    {
        if (TControl* control = FindControl(Window))
            control->WndProc(Message);
    }
};
}  // namespace

WNDPROC vt::ControlWindowProc()
{
    // One shared instance; SetWindowProc compares against its address.
    static OwnWindowProcedure own;
    return &own;
}

WNDPROC GetWindowProc(HWND Window)
{
    // Null for windows without a windowed control.
    auto* control = dynamic_cast<TWinControl*>(FindControl(Window));
    if (!control)
        return nullptr;
    return control->FWindowProc ? control->FWindowProc : vt::ControlWindowProc();
}

WNDPROC SetWindowProc(HWND Window, WNDPROC Proc)
{
    auto* control = dynamic_cast<TWinControl*>(FindControl(Window));
    if (!control)
        return nullptr;
    WNDPROC previous = GetWindowProc(Window);
    // Installing the control's own procedure again clears FWindowProc, so WindowMessage calls
    // WndProc directly.
    control->FWindowProc = Proc == vt::ControlWindowProc() ? nullptr : Proc;
    return previous;
}

void CallWindowProc(WNDPROC Proc, HWND Window, TMessage& Message)
{
    // Runs the given procedure for the window.
    Proc->WindowProc(Window, Message);
}

TControl* FindControl(HWND handle)
{
    // Only bridged widgets map back to a control; others give null.
    auto* bridge = dynamic_cast<vt::WidgetBridge*>(handle);
    return bridge ? bridge->Control() : nullptr;
}

// ---- Published properties ----

namespace {
// Names of the alignment values for the published Align property.
const vt::EnumRegistration<TAlign> kAlign{"TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
const vt::EnumRegistration<TAnchorKind> kAnchorKind{"TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}};
// Properties every control publishes to the component system, readable and writable by name.
const vt::ClassRegistration<TControl, TComponent> kControl{
    "TControl",
    {
        vt::Published("Left", &TControl::Left, &TControl::SetLeft),
        vt::Published("Top", &TControl::Top, &TControl::SetTop),
        vt::Published("Width", &TControl::Width, &TControl::SetWidth),
        vt::Published("Height", &TControl::Height, &TControl::SetHeight),
        vt::Published("Align", &TControl::Align, &TControl::SetAlign),
        vt::Published("Anchors", &TControl::Anchors, &TControl::SetAnchors),
        vt::Published("Visible", &TControl::Visible, &TControl::SetVisible),
        vt::Published("Enabled", &TControl::Enabled, &TControl::SetEnabled),
        vt::Published("Font", &TControl::Font, &TControl::SetFont),
        vt::Published("ParentFont", &TControl::ParentFont, &TControl::SetParentFont),
        vt::Published("Color", &TControl::Color, &TControl::SetColor),
        vt::Published("ParentColor", &TControl::ParentColor, &TControl::SetParentColor),
        vt::Published("Cursor", &TControl::Cursor, &TControl::SetCursor),
        vt::Published("Hint", &TControl::Hint, &TControl::SetHint),
        vt::Published("ShowHint", &TControl::ShowHint, &TControl::SetShowHint),
        vt::Published("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint),
    }};
// Tab properties published by windowed controls in addition to TControl's.
const vt::ClassRegistration<TWinControl, TControl> kWinControl{
    "TWinControl",
    {
        vt::Published("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop),
        vt::Published("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder),
    }};
const vt::ClassRegistration<TCustomControl, TWinControl> kCustomControl{"TCustomControl", {}};
const vt::ClassRegistration<TGraphicControl, TControl> kGraphicControl{"TGraphicControl", {}};
}  // namespace

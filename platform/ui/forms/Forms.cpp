// Forms, the application and the screen. A form keeps its own ActiveControl and runs the exit and
// enter events itself; the screen keeps the active form of ours, so that OnActivate fires only
// when the active form changes between our forms (message boxes are not forms).
#include "ui/forms/Forms.h"
#include "rtl/TypInfo.h"
#include "ui/kernel/DesktopLocale.h"
#include "ui/kernel/OtherInstances.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <algorithm>
#include <clocale>

#include "rtl/FileNames.h"
#include "rtl/StringList.h"
#include "ui/controls/ActnList.h"
#include "ui/forms/AnimatedCursor.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/dialogs/HelpTopics.h"
#include "ui/graphics/Resources.h"
#include "ui/kernel/Controls_p.h"
#include "ui/kernel/WinApi.h"

// Both are set by gGlobals during static initialisation and reset to null by it at exit; code
// running outside that span sees null.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

// Application is created before Screen, and each is deleted and set back to null on the way out.
struct GlobalObjects {
    GlobalObjects()
    {
        Application = new TApplication(nullptr);
        Screen = new TScreen(nullptr);
    }
    ~GlobalObjects()
    {
        delete Application;
        Application = nullptr;
        delete Screen;
        Screen = nullptr;
    }
} gGlobals;

// Event loops are kept untyped in FModalLoop and FLoops and cast back to QEventLoop here.
QEventLoop* Loop(void* loop) { return static_cast<QEventLoop*>(loop); }

}  // namespace

namespace vt {

// The QApplication is created once, on first need, from whichever entry point touches Qt. argc and
// argv are static because QApplication keeps using them for its whole life.
void EnsureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "Vantrel";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // Qt takes the environment's locale into the C library; numbers in files and SQL keep '.'.
    setlocale(LC_NUMERIC, "C");
    // Closing the last window does not end the program; it ends through TApplication::Terminate.
    QApplication::setQuitOnLastWindowClosed(false);
    ListenForDesktopLocaleChanges();
    ListenForOtherInstances();
}

// The QApplication itself stays: Qt's globals may already be gone when the exit handlers run.
void DoneApplication()
{
    // Components are destroyed first, then the cursors are freed while Qt is still running.
    Application->DestroyComponents();
    Screen->FreeCursors();
}

HCURSOR CreateCursor(TBitmap* image, int hotX, int hotY)
{
    // The cursor is allocated on the heap; DestroyCursor frees it through FreeCursorHandle.
    return new QCursor(QPixmap::fromImage(image->Image()), hotX, hotY);
}

HCURSOR CreateCursor(TIcon* image, int hotX, int hotY)
{
    return new QCursor(QPixmap::fromImage(image->Image()), hotX, hotY);
}

}  // namespace vt

// A cursor file: the directory entry's hot spot (bytes 10-13) and the image the icon reader takes.
HCURSOR LoadCursor(void* instance, const String& name)
{
    // 22 bytes is the 6-byte file header plus one 16-byte directory entry, which is where the hot
    // spot lives.
    const auto* bytes = vt::FindResource(name, RT_CURSOR);
    if (!bytes || bytes->size() < 22)
        return nullptr;
    QImage image;
    // If Qt's CUR reader fails, the same bytes are tried as ICO; if both fail there is no cursor.
    if (!image.loadFromData(bytes->data(), static_cast<int>(bytes->size()), "CUR") &&
        !image.loadFromData(bytes->data(), static_cast<int>(bytes->size()), "ICO"))
        return nullptr;
    // Two little-endian 16-bit values, so bytes 0x10 and 0x00 give a hot-spot x of 16.
    const int hotX = (*bytes)[10] | ((*bytes)[11] << 8);
    const int hotY = (*bytes)[12] | ((*bytes)[13] << 8);
    return new QCursor(QPixmap::fromImage(image), hotX, hotY);
}

void DestroyCursor(HCURSOR cursor) { vt::FreeCursorHandle(cursor); }

// ---------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    // Forms start hidden. Called from the constructor, SetBounds clamps to the default limits
    // because no handle exists yet, so 320x240 is kept.
    SetVisible(false);
    SetColor(clBtnFace);
    Widget()->setAutoFillBackground(true);
    SetBounds(0, 0, 320, 240);
    // Every form registers with the screen when it is built, and the destructor removes it again.
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    // OnDestroy runs only for a form that ran OnCreate. An exception from it goes to the
    // application's handler, so destruction carries on.
    if (FCreated && OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            Application->HandleException(this);
        }
    }
    // A form destroyed while it is shown modally quits its loop, so ShowModal's exec returns.
    if (FModalLoop)
        Loop(FModalLoop)->quit();
    Screen->RemoveForm(this);
}

void TCustomForm::DoCreate()
{
    // Loaded and TApplication::FormCreated both call this; the flag makes OnCreate run once.
    if (FCreated)
        return;
    FCreated = true;
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    // Runs after TWinControl::Loaded, once every owned control has its loaded properties.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TControl*>(Components(i)))
            c->UpdateAccessibility();
    DoCreate();
    if (Visible())
        VisibleChanged();  // a design that made the form visible shows it now
}

TSize TCustomForm::NonClientSize() const
{
    // Gives the outer size minus the client size for each border style; bsSizeable, and any style
    // not listed, takes the last case.
    switch (FBorderStyle) {
    case bsNone: return TSize{0, 0};
    case bsSingle: case bsDialog: return TSize{6, 25};
    case bsToolWindow: return TSize{6, 21};
    case bsSizeToolWin: return TSize{8, 23};
    default: return TSize{8, 27};
    }
}

TRect TCustomForm::ClientRect() const
{
    const TSize nc = NonClientSize();
    // For example a bsSingle form of 326x265 has a 320x240 client. An outer size smaller than the
    // frame gives 0, never a negative size.
    return Rect(0, 0, std::max(Width() - nc.cx, 0), std::max(Height() - nc.cy, 0));
}

namespace {
// The form's size limits (outer sizes): the screen's, as its window answers them.
MINMAXINFO SizeLimits(TCustomForm* form)
{
    // The defaults allow up to the primary screen's size when maximised, tracking up to 32767
    // either way, and a zero minimum. Once a handle exists, a WM_GETMINMAXINFO handler may change
    // them.
    constexpr int kLargest = 32767;
    MINMAXINFO info{};
    info.ptMaxSize = Point(Screen->Width(), Screen->Height());
    info.ptMaxTrackSize = Point(kLargest, kLargest);
    if (form->HandleAllocated())
        SendMessage(static_cast<TControl*>(form), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}
}  // namespace

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const MINMAXINFO limits = SizeLimits(this);
    // Outer width and height are clamped; with the default limits a width of 40000 becomes 32767.
    AWidth = std::max(std::min(AWidth, limits.ptMaxTrackSize.X), limits.ptMinTrackSize.X);
    AHeight = std::max(std::min(AHeight, limits.ptMaxTrackSize.Y), limits.ptMinTrackSize.Y);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TCustomForm::Sizeable() const { return FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin; }

void TCustomForm::ApplyGeometry()
{
    const TRect client = ClientRect();
    if (!Sizeable() && !Parent()) {
        // A fixed border: the window manager offers no resizing, and so no maximising either.
        Widget()->setFixedSize(client.Width(), client.Height());
    } else {
        // The user's resizing keeps to the limits too.
        const MINMAXINFO limits = SizeLimits(this);
        const TSize nc = NonClientSize();
        // Qt's minimum and maximum apply to the client widget, so the frame is subtracted from the
        // outer limits and floored at 0.
        Widget()->setMinimumSize(std::max(limits.ptMinTrackSize.X - nc.cx, 0), std::max(limits.ptMinTrackSize.Y - nc.cy, 0));
        Widget()->setMaximumSize(std::max(limits.ptMaxTrackSize.X - nc.cx, 0), std::max(limits.ptMaxTrackSize.Y - nc.cy, 0));
    }
    // Left and Top are the outer position, while the width and height given to Qt are the
    // client's.
    Widget()->setGeometry(Left(), Top(), client.Width(), client.Height());
}

// Reads back what Qt did, such as a user drag or a maximise, and stores it as outer bounds by
// adding the frame. For example a 320x240 widget on bsSizeable is stored as 328x267.
void TCustomForm::WidgetGeometryChanged()
{
    const QRect g = Widget()->geometry();
    const TSize nc = NonClientSize();
    SetBounds(g.x(), g.y(), g.width() + nc.cx, g.height() + nc.cy);
}

bool TCustomForm::Showing() const { return Visible(); }
// Active follows the screen's bookkeeping of our forms, not the window system's focus.
bool TCustomForm::Active() const { return Screen->ActiveForm() == this; }

namespace {
// The key a character is typed with: letters by their capital, everything else by its code.
WORD KeyOfMessage(const TMessage& Message)
{
    // A WM_CHAR code is a character, so a lowercase letter maps to its capital's key code and 'a'
    // matches a shortcut on key 'A'. Other messages keep their code.
    const auto code = static_cast<WORD>(Message.WParam);
    if (Message.Msg == WM_CHAR && code >= 'a' && code <= 'z')
        return static_cast<WORD>(code - 'a' + 'A');
    return code;
}
}  // namespace

bool TCustomForm::IsShortCut(TMessage& Message)
{
    // OnShortCut is asked first, and setting handled stops the search. Otherwise the form's action
    // lists are tried in component order and the first that takes the key wins.
    bool handled = false;
    if (OnShortCut)
        OnShortCut(Message, handled);
    if (handled)
        return true;
    const WORD key = KeyOfMessage(Message);
    const TShiftState shift = vt::KeyDataToShiftState(Message.LParam);
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* actions = dynamic_cast<TCustomActionList*>(Components(i)); actions && actions->IsShortCut(key, shift))
            return true;
    return false;
}
bool TCustomForm::CanFocus() const { return Visible() && Enabled(); }

void TCustomForm::SetBorderStyle(TFormBorderStyle v)
{
    if (FBorderStyle == v)
        return;
    // The client size is read under the old style and kept, and the outer size is recomputed with
    // the new frame. For example, going from bsSizeable to bsDialog with a 320x240 client gives
    // 326x265 outside.
    const TRect client = ClientRect();
    FBorderStyle = v;
    ApplyWindowFlags();
    SetBounds(Left(), Top(), client.Width() + NonClientSize().cx, client.Height() + NonClientSize().cy);
}

void TCustomForm::SetBorderIcons(TBorderIcons v)
{
    FBorderIcons = v;
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle v)
{
    FFormStyle = v;
    ApplyWindowFlags();
}

void TCustomForm::ApplyWindowFlags()
{
    // bsDialog becomes a Qt dialog, the two tool styles become tool windows, and every other style
    // becomes an ordinary window.
    Qt::WindowFlags flags = FBorderStyle == bsDialog ? Qt::Dialog : FBorderStyle == bsToolWindow ||
                                                                   FBorderStyle == bsSizeToolWin ? Qt::Tool : Qt::Window;
    if (FBorderStyle == bsNone)
        flags |= Qt::FramelessWindowHint;
    else {
        // CustomizeWindowHint drops Qt's default title-bar buttons, so only those named by
        // BorderIcons appear. Dialogs never get minimise or maximise.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (FBorderIcons.Contains(biMinimize) && FBorderStyle != bsDialog) flags |= Qt::WindowMinimizeButtonHint;
        if (FBorderIcons.Contains(biMaximize) && FBorderStyle != bsDialog) flags |= Qt::WindowMaximizeButtonHint;
    }
    if (FFormStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (Parent())  // a form placed inside a control is a child window there, without a frame
        flags = Qt::Widget;
    // setWindowFlags hides a visible widget, so one that was showing is shown again.
    const bool shown = Widget()->isVisible();
    Widget()->setWindowFlags(flags);
    if (shown)
        Widget()->show();
}

void TCustomForm::WindowStateChanged()
{
    // A minimise or maximise that the border does not allow is undone. The restore is posted on a
    // zero timer, so it runs after Qt has finished the state change.
    const bool mayMinimize = FBorderStyle != bsDialog && FBorderIcons.Contains(biMinimize);
    const bool mayMaximize = Sizeable() && FBorderIcons.Contains(biMaximize);
    QWidget* window = Widget();
    if ((window->isMinimized() && !mayMinimize) || (window->isMaximized() && !mayMaximize))
        QTimer::singleShot(0, window, [window] { window->showNormal(); });
}

void TCustomForm::SetWindowState(TWindowState v)
{
    // While the form is hidden the state is only stored; VisibleChanged applies it when the form
    // is shown.
    FWindowState = v;
    if (!Visible())
        return;
    switch (v) {
    case wsMaximized: Widget()->showMaximized(); break;
    case wsMinimized: Widget()->showMinimized(); break;
    default: Widget()->showNormal(); break;
    }
    // The geometry that results is stored as outer bounds.
    WidgetGeometryChanged();
}

void TCustomForm::CreateWnd()
{
    TWinControl::CreateWnd();
    Widget()->setWindowTitle(vt::ToQString(Caption()));
    ApplyWindowFlags();
    // The Position rule is applied once, when the window is created.
    PlaceForShowing();
}

void TCustomForm::PlaceForShowing()
{
    TCustomForm* over = nullptr;
    // poMainFormCenter centres over the main form unless this form is the main form, and
    // poOwnerFormCenter centres over an owner that is a form. Without such a form, both fall back
    // to the screen's centre. For example, a 200-wide form over a 600-wide main form at left 100
    // goes to left 300.
    if (FPosition == poMainFormCenter && Application->MainForm() && Application->MainForm() != this)
        over = Application->MainForm();
    else if (FPosition == poOwnerFormCenter)
        over = dynamic_cast<TCustomForm*>(Owner());
    if (over)
        SetBounds(over->Left() + (over->Width() - Width()) / 2, over->Top() + (over->Height() - Height()) / 2,
                  Width(), Height());
    else if (FPosition == poScreenCenter || FPosition == poDesktopCenter || FPosition == poMainFormCenter ||
             FPosition == poOwnerFormCenter)
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::TextChanged()
{
    TWinControl::TextChanged();
    Widget()->setWindowTitle(vt::ToQString(Caption()));
}

void TCustomForm::VisibleChanged()
{
    // Nothing is shown while the form is loading; Loaded calls this again when the design leaves
    // the form visible.
    if (ComponentState().Contains(csLoading))
        return;
    if (Visible()) {
        // The handle comes first, so the window exists and has been placed by CreateWnd before
        // OnShow runs.
        HandleNeeded();
        DoShow();
        Widget()->setWindowTitle(vt::ToQString(Caption()));
        switch (FWindowState) {
        case wsMaximized: Widget()->showMaximized(); break;
        case wsMinimized: Widget()->showMinimized(); break;
        default: Widget()->show(); break;
        }
        WidgetGeometryChanged();
        // While another form is modal, a form shown now does not take activation from it.
        if (!Screen->ModalForm() || Screen->ModalForm() == this) {
            Widget()->activateWindow();
            Screen->SetActiveForm(this);
        }
    } else {
        Widget()->hide();
        DoHide();
        // A hidden active form passes activation to the modal form if there is one. Otherwise it
        // goes to the most recently active visible form, or to none.
        if (Screen->ActiveForm() == this)
            Screen->SetActiveForm(Screen->ModalForm() ? Screen->ModalForm() : Screen->LastActiveForm(this));
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
    BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // A modal form closes by getting mrCancel; ShowModal's loop then runs CloseQuery and OnClose.
    if (FFormState.Contains(fsModal)) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    // The main form defaults to caFree and the others to caHide. OnClose may change the action,
    // and caNone keeps the form open.
    TCloseAction action = Application->MainForm() == this ? caFree : caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // Closing the main form ends the application whatever action OnClose chose, unless it chose
    // caNone.
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TCustomForm::CloseRequest()
{
    TWinControl* target = FFocusedControl ? FFocusedControl : this;
    // Alt+F4 is first sent as a key-down to the focused control, or to the form. A handler that
    // sets WParam to 0 keeps the form open.
    TMessage down{WM_KEYDOWN, VK_F4, vt::ShiftToKeyData(TShiftState{ssAlt}), 0};
    target->WindowMessage(down);
    if (down.WParam != 0)
        Close();
}

// Deleted from the event loop, after the handler that asked for it has returned.
void TCustomForm::Release()
{
    // Deletion is posted to the event loop. The QPointer skips it if the widget, and so the form,
    // was already destroyed in between.
    Hide();
    QPointer<QWidget> alive = Widget();
    QTimer::singleShot(0, qApp, [this, alive] {
        if (alive)
            delete this;
    });
}

void TCustomForm::SetModalResult(TModalResult v)
{
    FModalResult = v;
    // Any result other than mrNone wakes the modal loop, which then decides whether the form
    // really closes.
    if (FModalLoop && v != mrNone)
        Loop(FModalLoop)->quit();
}

void TCustomForm::CloseModal()
{
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    // A refused close, from CloseQuery false or OnClose choosing caNone, resets the result to
    // mrNone so the modal loop keeps running.
    if (action == caNone)
        FModalResult = mrNone;
}

TModalResult TCustomForm::ShowModal()
{
    if (Visible() || !Enabled())
        throw EInvalidOperation("Cannot make a visible window modal");
    FModalResult = mrNone;
    FFormState << fsModal;
    QEventLoop loop;
    FModalLoop = &loop;
    Screen->PushModal(this);
    Application->EnterModalLoop(&loop);
    Widget()->setWindowModality(Qt::ApplicationModal);
    // Undoes the setup, on a normal return and on an exception that leaves the loop alike.
    auto finish = [&] {
        Application->LeaveModalLoop(&loop);
        FModalLoop = nullptr;
        Screen->PopModal(this);
        FFormState >> fsModal;
        Hide();
        Widget()->setWindowModality(Qt::NonModal);
    };
    try {
        Show();
        // Each pass checks termination, then any pending result, and only then waits in exec. A
        // result already set, for example in OnShow, is acted on before exec is entered. exec
        // returns when SetModalResult, Terminate or the destructor quits the loop.
        while (true) {
            // Terminating the application cancels the modal form.
            if (Application->Terminated()) {
                FModalResult = mrCancel;
                break;
            }
            if (FModalResult != mrNone) {
                CloseModal();
                if (FModalResult != mrNone)
                    break;
            }
            loop.exec();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return FModalResult;
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control && (!control->Visible() || !control->Enabled()))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (!control) {
        FActiveControl = nullptr;
        return;
    }
    // On the active, visible form the focus moves at once. Otherwise the control is only
    // remembered, and SelectFirst uses it when the form is activated.
    if (Visible() && Active())
        FocusControl(control);
    else
        FActiveControl = control;
}

// Exit events run from the control being left up to (not including) the parent it shares with
// the new one, then enter events from there down to the new control. An exit that raises keeps
// the focus where it was, and the exception goes to the application's handler.
bool TCustomForm::SetFocusedControl(TWinControl* control, bool byMouse)
{
    // Focusing the control that already has the focus runs no exit or enter events.
    if (control == FFocusedControl) {
        FActiveControl = control;
        return true;
    }
    TWinControl* old = FFocusedControl;
    try {
        for (TWinControl* w = old; w && w != this && !(w == control || w->ContainsControl(control)); w = w->Parent())
            w->Perform(CM_EXIT, 0, 0);
    } catch (...) {
        // A refused mouse press is remembered so TakeRefusedPress can drop that press. A refusal
        // that came from the keyboard leaves no mark.
        FRefusedPress = byMouse ? control : nullptr;
        if (old)
            old->Widget()->setFocus(Qt::OtherFocusReason);
        Application->HandleException(this);
        return false;
    }
    FFocusedControl = control;
    FActiveControl = control;
    // The screen's active control follows only when this form is the active one.
    if (Active())
        Screen->SetActiveControl(control);
    std::vector<TWinControl*> entering;
    // Collected from the control up to its containers, then run in reverse, so outer containers
    // get CM_ENTER before the controls inside them.
    for (TWinControl* w = control; w && w != this && !(old && (w == old || w->ContainsControl(old))); w = w->Parent())
        entering.push_back(w);
    try {
        for (auto it = entering.rbegin(); it != entering.rend(); ++it)
            (*it)->Perform(CM_ENTER, 0, 0);
    } catch (...) {
        // An exception during the enter events does not undo the focus change already made.
        Application->HandleException(this);
    }
    // Every control of the form hears of the change; labels draw their focus frames from it.
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
    return true;
}

void TCustomForm::FocusControl(TWinControl* control)
{
    // Qt's focus follows only when the exit events let the change through.
    if (SetFocusedControl(control))
        control->Widget()->setFocus(Qt::OtherFocusReason);
}

bool TCustomForm::TakeRefusedPress(TControl* control)
{
    // Returns true just once for the control whose press was refused, then clears the mark.
    if (!FRefusedPress || FRefusedPress != control)
        return false;
    FRefusedPress = nullptr;
    return true;
}

void TCustomForm::ControlRemoving(TControl* control)
{
    // within is true when control is w or any parent of w, so removing a container also clears
    // references to controls inside it.
    auto within = [control](TWinControl* w) {
        for (TControl* c = w; c; c = c->Parent())
            if (c == control)
                return true;
        return false;
    };
    if (FActiveControl && within(FActiveControl))
        FActiveControl = nullptr;
    if (FFocusedControl && within(FFocusedControl))
        FFocusedControl = nullptr;
    if (FRefusedPress == control)
        FRefusedPress = nullptr;
    if (Screen->ActiveControl() && within(Screen->ActiveControl()))
        Screen->SetActiveControl(nullptr);
}

TWinControl* TCustomForm::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int count = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    // With no current control, or one not in the list, forward starts at the end so the first step
    // wraps to index 0, and backward starts at 0 so it wraps to the last. For example, with count
    // 4 going forward the start is 3 and the first candidate is index 0.
    int start = it == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int step = 0; step < count; ++step) {
        i = goForward ? (i + 1) % count : (i - 1 + count) % count;
        TWinControl* c = list[i];
        // Coming back round to current ends the search, so current itself is never returned.
        if (c == current)
            break;
        // checkParent keeps the search among current's siblings; with no current control any
        // parent is accepted.
        if ((!checkTabStop || c->TabStop()) && (!checkParent || !current || c->Parent() == current->Parent()) &&
            c->CanFocus())
            return c;
    }
    return nullptr;
}

void TCustomForm::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, false))
        FocusControl(next);
}

void TCustomForm::SelectFirst()
{
    // The remembered active control takes precedence over the first tab stop.
    TWinControl* first = FActiveControl ? FActiveControl : FindNextControl(nullptr, true, true, false);
    if (first && first->CanFocus())
        FocusControl(first);
}

void TCustomForm::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    Widget()->activateWindow();
    Screen->SetActiveForm(this);
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
    // A form activated with no focused control focuses its first control.
    if (!FFocusedControl)
        SelectFirst();
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

namespace {

// CM_ACTIONEXECUTE executes the action and any other message updates it; a null component takes
// nothing.
bool OfferActionTo(TComponent* component, UINT Msg, TBasicAction* Action)
{
    if (!component)
        return false;
    return Msg == CM_ACTIONEXECUTE ? component->ExecuteAction(Action) : component->UpdateAction(Action);
}

// The visible controls inside container, each before the controls it holds.
bool OfferActionToControls(TWinControl* container, UINT Msg, TBasicAction* Action)
{
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* control = container->Controls(i);
        if (!control->Visible())
            continue;
        if (OfferActionTo(control, Msg, Action))
            return true;
        auto* inner = dynamic_cast<TWinControl*>(control);
        if (inner && OfferActionToControls(inner, Msg, Action))
            return true;
    }
    return false;
}

}  // namespace

bool TCustomForm::OfferAction(UINT Msg, TBasicAction* Action)
{
    // The active control is offered the action first, then the form itself, then every visible
    // control depth-first. The first that accepts stops the search.
    return OfferActionTo(ActiveControl(), Msg, Action) || OfferActionTo(this, Msg, Action) ||
           OfferActionToControls(this, Msg, Action);
}

void TCustomForm::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_ACTIONEXECUTE || Message.Msg == CM_ACTIONUPDATE) {
        // A result of 1 tells DispatchAction that the action was taken.
        Message.Result = OfferAction(Message.Msg, reinterpret_cast<TBasicAction*>(Message.LParam)) ? 1 : 0;
        return;
    }
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB) {
        const TShiftState shift = KeyDataToShiftState(Message.LParam);
        if (!shift.Contains(ssCtrl)) {
            // Tab moves forward and Shift+Tab backward among tab stops; a result of 1 marks the
            // key as handled.
            SelectNext(FFocusedControl, !shift.Contains(ssShift), true);
            Message.Result = 1;
            return;
        }
        // Ctrl+Tab is the page control's: the dialog key goes round the controls.
    }
    if (Message.Msg == WM_SETFOCUS) {
        DefaultHandler(Message);
        // When the window gains focus, the focused control gets Qt's focus back.
        if (FFocusedControl && FFocusedControl->Widget())
            FFocusedControl->Widget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

bool TApplication::DispatchAction(UINT Msg, TBasicAction* Action)
{
    const LPARAM action = reinterpret_cast<LPARAM>(Action);
    TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
    // The active form is asked first, then the main form unless it is that same form.
    if (active && active->Perform(Msg, 0, action) == 1)
        return true;
    return FMainForm && FMainForm != active && FMainForm->Perform(Msg, 0, action) == 1;
}
TApplication::~TApplication() = default;

namespace {
struct InitProcs {
    std::vector<std::function<void()>> waiting;
    bool initialized = false;
};
InitProcs& Inits()
{
    static InitProcs inits;
    return inits;
}
}  // namespace

// Before Initialize, procs wait in the order they were added; afterwards they run at once.
void vt::AddInitProc(std::function<void()> Proc)
{
    if (Inits().initialized)
        Proc();
    else
        Inits().waiting.push_back(std::move(Proc));
}

void TApplication::Initialize()
{
    vt::EnsureQtApplication();
    Inits().initialized = true;
    // The list is swapped out first. A proc that adds another then runs it immediately, since
    // initialized is already true, instead of changing the list being iterated.
    std::vector<std::function<void()>> procs;
    procs.swap(Inits().waiting);
    for (auto& proc : procs)
        proc();
}

void TApplication::FormCreated(TCustomForm* form)
{
    // FreeNotification makes Notification clear FMainForm when the form is destroyed.
    form->FreeNotification(this);
    // The first form created becomes the main form.
    if (!FMainForm)
        FMainForm = form;
    form->DoCreate();
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm)
        FMainForm = nullptr;
}

void TApplication::Run()
{
    // Nothing runs without a main form or after Terminate.
    if (FTerminated || !FMainForm)
        return;
    vt::EnsureQtApplication();
    if (FShowMainForm)
        FMainForm->Show();
    QEventLoop loop;
    EnterModalLoop(&loop);
    // exec is repeated until FTerminated is set; Terminate quits this loop along with the others.
    while (!FTerminated)
        loop.exec();
    LeaveModalLoop(&loop);
}

void TApplication::Terminate()
{
    FTerminated = true;
    // Every registered loop is quit, nested modal ones included. Each one rechecks Terminated and
    // unwinds.
    for (void* loop : FLoops)
        Loop(loop)->quit();
}

void TApplication::EnterModalLoop(void* loop) { FLoops.push_back(loop); }

void TApplication::LeaveModalLoop(void* loop) { std::erase(FLoops, loop); }

void TApplication::ProcessMessages()
{
    vt::EnsureQtApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::ProcessPaintMessages()
{
    vt::EnsureQtApplication();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TApplication::HandleMessage()
{
    vt::EnsureQtApplication();
    // Blocks until at least one event arrives, then processes what is pending.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::HandleException(TObject* Sender)
{
    std::exception_ptr current = std::current_exception();
    // Outside a catch there is no current exception, and nothing happens.
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const vt::EUnexpectedDialog&) {
        // Recorded by the responder, which fails the test; showing it would need another box.
    } catch (const EAbort&) {
    } catch (Exception& e) {
        if (OnException)
            OnException(Sender, &e);
        else
            ShowException(&e);
    } catch (const std::exception& e) {
        // Other standard exceptions are wrapped so that OnException and ShowException get an
        // Exception with the same message.
        Exception wrapped(e.what());
        if (OnException)
            OnException(Sender, &wrapped);
        else
            ShowException(&wrapped);
    }
}

void TApplication::ShowException(const std::exception* E)
{
    // Shown with the stop icon and OK only, captioned with the application's title.
    MessageBox(E->what(), Title(), MB_OK | MB_ICONSTOP);
}

namespace {

std::vector<int> ButtonsOf(UINT flags)
{
    // The low four bits choose the buttons, and an unknown value gives OK alone.
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return {mrOk, mrCancel};
    case MB_ABORTRETRYIGNORE: return {mrAbort, mrRetry, mrIgnore};
    case MB_YESNOCANCEL: return {mrYes, mrNo, mrCancel};
    case MB_YESNO: return {mrYes, mrNo};
    case MB_RETRYCANCEL: return {mrRetry, mrCancel};
    default: return {mrOk};
    }
}

TMsgDlgType TypeOf(UINT flags)
{
    // The next four bits choose the type, and a box with no icon is mtCustom.
    switch (flags & 0xF0) {
    case MB_ICONHAND: return mtError;
    case MB_ICONQUESTION: return mtConfirmation;
    case MB_ICONEXCLAMATION: return mtWarning;
    case MB_ICONASTERISK: return mtInformation;
    default: return mtCustom;
    }
}

}  // namespace

// The answers are the modal results, which have the IDOK/IDYES... values.
int TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags)
{
    // The kind string lets the responder tell the application's box from the system one.
    return vt::ShowMessageBox("MessageBox", Text, Caption, TypeOf(Flags), ButtonsOf(Flags));
}

int MessageBox(HWND, const String& Text, const String& Caption, UINT Type)
{
    return vt::ShowMessageBox("SystemMessageBox", Text, Caption, TypeOf(Type), ButtonsOf(Type));
}

bool TApplication::HelpCommand(WORD Command, LPARAM Data)
{
    // OnHelp may take the command; clearing callHelp returns its result and shows no help.
    bool callHelp = true;
    if (OnHelp) {
        const bool result = OnHelp(Command, Data, callHelp);
        if (!callHelp)
            return result;
    }
    // Without a help file the command is refused with false.
    if (FHelpFile.empty())
        return false;
    vt::ShowHelp(FHelpFile, Command, static_cast<long>(Data));
    return true;
}

bool TApplication::HelpContext(int Context) { return HelpCommand(HELP_CONTEXT, Context); }

bool TApplication::Active() const
{
    // False before a QApplication exists.
    return QGuiApplication::instance() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

String TApplication::ExeName() const { return ParamStr(0); }

String TApplication::Title() const
{
    if (FTitleSet)
        return FTitle;
    // Without a title of its own, the title is the executable's name without path or extension, so
    // "/x/app.exe" gives "app".
    return ChangeFileExt(ExtractFileName(ExeName()), "");
}

void TApplication::BringToFront()
{
    if (TCustomForm* form = Screen->ActiveForm())
        form->Widget()->raise();
}

void TApplication::Minimize()
{
    if (FMainForm)
        FMainForm->SetWindowState(wsMinimized);
}

void TApplication::Restore()
{
    if (FMainForm && FMainForm->WindowState() == wsMinimized)
        FMainForm->SetWindowState(wsNormal);
}

// ---------------------------------------------------------------------------------------------
// TScreen

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner), FHintFont(new TFont), FMessageFont(new TFont) {}

// The cursors go too: a test program ends without DoneApplication. Deleting a cursor reaches none
// of Qt's globals that may be gone by then.
TScreen::~TScreen()
{
    for (auto& [index, handle] : FCursors)
        vt::FreeCursorHandle(handle);
    delete FFonts;
    delete FHintFont;
    delete FMessageFont;
}

// Read each time: the desktop may change its fonts while the program runs.
TFont* TScreen::MessageFont()
{
    // Returns null before Qt is running or when the desktop names no message font. The font
    // returned is the screen's own and is overwritten on each call.
    if (!QApplication::instance())
        return nullptr;
    const QFont font = QApplication::font("QMessageBox");
    if (font.family().isEmpty())
        return nullptr;
    FMessageFont->SetName(vt::FromQString(font.family()));
    // The point size is used when the font has one; otherwise the pixel size goes in as a negative
    // Height.
    if (font.pointSize() > 0)
        FMessageFont->SetSize(font.pointSize());
    else
        FMessageFont->SetHeight(-font.pixelSize());
    TFontStyles style;
    if (font.bold())
        style << fsBold;
    if (font.italic())
        style << fsItalic;
    if (font.underline())
        style << fsUnderline;
    if (font.strikeOut())
        style << fsStrikeOut;
    FMessageFont->SetStyle(style);
    return FMessageFont;
}

int TScreen::Width() const
{
    vt::EnsureQtApplication();
    // Falls back to 800x600 when Qt reports no primary screen.
    return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 800;
}

int TScreen::Height() const
{
    vt::EnsureQtApplication();
    return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().height() : 600;
}

TRect TScreen::WorkAreaRect() const
{
    vt::EnsureQtApplication();
    if (!QGuiApplication::primaryScreen())
        return Rect(0, 0, Width(), Height());
    const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    // Rect takes right and bottom, so the width and height are added to the origin.
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void TScreen::SetCursor(TCursor v)
{
    vt::EnsureQtApplication();
    if (FCursor == v)
        return;
    // crDefault means no override. The previous override is popped before a new one is pushed, so
    // this code keeps at most one cursor on Qt's stack.
    if (FCursor != crDefault)
        QGuiApplication::restoreOverrideCursor();
    FCursor = v;
    if (v != crDefault)
        QGuiApplication::setOverrideCursor(vt::CursorFor(v));
    vt::ScreenCursorChanged(v);
}

// A slot nothing was registered in gives the default cursor, as the class library does.
HCURSOR TScreen::Cursors(int index) const
{
    auto it = FCursors.find(index);
    if (it != FCursors.end())
        return it->second;
    auto fallback = FCursors.find(crDefault);
    return fallback == FCursors.end() ? nullptr : fallback->second;
}

void TScreen::SetCursors(int index, HCURSOR handle)
{
    auto it = FCursors.find(index);
    // Replacing a slot frees the old handle unless the new one is the same. A null handle empties
    // the slot after freeing what it held.
    if (it != FCursors.end() && it->second != handle)
        vt::FreeCursorHandle(it->second);
    if (handle)
        FCursors[index] = handle;
    else
        FCursors.erase(index);
}

void TScreen::FreeCursors()
{
    // The table is emptied after freeing, so the destructor's loop finds nothing left to free.
    for (auto& [index, handle] : FCursors)
        vt::FreeCursorHandle(handle);
    FCursors.clear();
    // The override is popped only while Qt still exists.
    if (FCursor != crDefault && QCoreApplication::instance())
        QGuiApplication::restoreOverrideCursor();
    FCursor = crDefault;
}

TStrings* TScreen::Fonts()
{
    // The list is built once, sorted, on first use; fonts installed afterwards are not seen.
    if (!FFonts) {
        vt::EnsureQtApplication();
        auto* list = new TStringList;
        list->SetSorted(true);
        for (const QString& family : QFontDatabase::families())
            list->Add(vt::FromQString(family));
        FFonts = list;
    }
    return FFonts;
}

void TScreen::AddForm(TCustomForm* form) { FForms.push_back(form); }

void TScreen::RemoveForm(TCustomForm* form)
{
    // The form is removed from every list and, when it was active, from the active slots too, so
    // no pointer to it stays behind.
    std::erase(FForms, form);
    std::erase(FActivations, form);
    std::erase(FModalForms, form);
    if (FActiveForm == form) {
        FActiveForm = nullptr;
        FActiveControl = nullptr;
    }
}

void TScreen::PopModal(TCustomForm* form)
{
    std::erase(FModalForms, form);
}

TCustomForm* TScreen::LastActiveForm(const TCustomForm* except) const
{
    // Walks from the newest activation back.
    for (auto it = FActivations.rbegin(); it != FActivations.rend(); ++it)
        if (*it != except && (*it)->Visible())
            return *it;
    return nullptr;
}

void TScreen::SetActiveForm(TCustomForm* form)
{
    if (FActiveForm == form)
        return;
    TCustomForm* previous = FActiveForm;
    FActiveForm = form;
    if (form) {
        // The form is moved to the end, so FActivations runs from oldest to newest activation with
        // no duplicates.
        std::erase(FActivations, form);
        FActivations.push_back(form);
    }
    // In order: the active control is updated, the previous form is deactivated,
    // OnActiveFormChange fires, and then the new form is activated.
    SetActiveControl(form ? form->ActiveControl() : nullptr);
    if (previous)
        previous->Deactivate();
    if (OnActiveFormChange)
        OnActiveFormChange(this);
    // A handler that switched the active form in between skips this form's Activate.
    if (form && FActiveForm == form)
        form->Activate();
}

void TScreen::SetActiveControl(TWinControl* control)
{
    // No change means no OnActiveControlChange.
    if (FActiveControl == control)
        return;
    FActiveControl = control;
    if (OnActiveControlChange)
        OnActiveControlChange(this);
}

// ---- Published properties ----

namespace {
const vt::EnumRegistration<TFormBorderStyle> kFormBorderStyle{
    "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
const vt::EnumRegistration<TBorderIcon> kBorderIcon{"TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
const vt::EnumRegistration<TPosition> kPosition{
    "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                  "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};
const vt::EnumRegistration<TWindowState> kWindowState{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
const vt::EnumRegistration<TFormStyle> kFormStyle{"TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}};
const vt::ClassRegistration<TCustomForm, TWinControl> kCustomForm{
    "TCustomForm",
    {
        vt::Published("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption),
        vt::Published("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth),
        vt::Published("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight),
        vt::Published("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle),
        vt::Published("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons),
        vt::Published("Position", &TCustomForm::Position, &TCustomForm::SetPosition),
        vt::Published("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState),
        vt::Published("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle),
        vt::Published("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview),
        vt::Published("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl),
    }};
// TForm publishes nothing beyond TCustomForm's list.
const vt::ClassRegistration<TForm, TCustomForm> kForm{"TForm", {}};
}  // namespace

// Window-system calls over Qt: the beep hook, a caret record, classic metrics, mouse grabs,
// QTimer-based window timers and hidden utility windows.
#include "ui/kernel/WinApi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <map>

#include "ui/forms/Forms.h"
#include "ui/kernel/Controls_p.h"
#include "ui/kernel/DragSession.h"

namespace {
// Optional replacement for the system beep; while it is set, MessageBeep hands it the beep type
// and plays no sound.
std::function<void(UINT)> gBeepHook;
// The one caret record the caret calls share; an empty record (null Window) means no caret exists.
vt::CaretState gCaret;
}  // namespace

void vt::SetBeepHook(std::function<void(UINT Type)> hook) { gBeepHook = std::move(hook); }

// Without a hook, the Qt application is made to exist before QApplication::beep is called.
void MessageBeep(UINT Type)
{
    if (gBeepHook) {
        gBeepHook(Type);
        return;
    }
    vt::EnsureQtApplication();
    QApplication::beep();
}

const vt::CaretState& vt::Caret() { return gCaret; }

// Only records the caret's window and size, at the origin and hidden; nothing here draws it, and
// Caret() exposes the record to whoever paints.
bool CreateCaret(HWND Window, void* Bitmap, int Width, int Height)
{
    gCaret = vt::CaretState{Window, Width, Height, TPoint{}, false};
    return true;
}

bool DestroyCaret()
{
    gCaret = vt::CaretState{};
    return true;
}

// Fails when no caret exists or when a non-null Window is not the caret's owner; a null Window
// matches any owner.
bool ShowCaret(HWND Window)
{
    if (!gCaret.Window || (Window && Window != gCaret.Window))
        return false;
    gCaret.Visible = true;
    return true;
}

bool HideCaret(HWND Window)
{
    if (!gCaret.Window || (Window && Window != gCaret.Window))
        return false;
    gCaret.Visible = false;
    return true;
}

// The position is kept only while a caret exists, so a call before CreateCaret returns false and
// changes nothing.
bool SetCaretPos(int X, int Y)
{
    if (!gCaret.Window)
        return false;
    gCaret.Position = Point(X, Y);
    return true;
}

// Always copies the stored position (the origin after DestroyCaret) but reports true only while a
// caret exists.
bool GetCaretPos(TPoint& Point)
{
    Point = gCaret.Position;
    return gCaret.Window != nullptr;
}

// Falls back to 24 bits when there is no primary screen, e.g. before any display is attached.
int ScreenBitsPerPixel()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 24;
}

// Fixed pixel sizes rather than values read from the current style; the screen size comes from the
// global Screen object, and any index not listed gives 0.
int GetSystemMetrics(int Index)
{
    switch (Index) {
    case SM_CXSCREEN: return Screen->Width();
    case SM_CYSCREEN: return Screen->Height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB: case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

// The clock starts on the first call, so the result is milliseconds since then, not since the
// system started; the cast to DWORD keeps the low 32 bits, wrapping after about 49.7 days.
DWORD GetTickCount()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<DWORD>(clock.elapsed());
}

// Only the three modifier keys and three mouse buttons are read; every other key reports up. Down
// sets only the high bit (0x8000, negative as a short), so callers testing `< 0` or `& 0x8000`
// both work; no toggle bit is ever set.
short GetKeyState(int VirtualKey)
{
    vt::EnsureQtApplication();
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    bool down = false;
    switch (VirtualKey) {
    case VK_SHIFT: down = mods & Qt::ShiftModifier; break;
    case VK_CONTROL: down = mods & Qt::ControlModifier; break;
    case VK_MENU: down = mods & Qt::AltModifier; break;
    case VK_LBUTTON: down = buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = buttons & Qt::MiddleButton; break;
    default: break;
    }
    return down ? static_cast<short>(0x8000) : 0;
}

HWND GetCapture()
{
    vt::EnsureQtApplication();
    return QWidget::mouseGrabber();
}

// Returns the widget that held the grab before; a null Window leaves the current grab in place.
HWND SetCapture(HWND Window)
{
    HWND previous = GetCapture();
    if (Window)
        Window->grabMouse();
    return previous;
}

bool ReleaseCapture()
{
    // Releases whichever widget holds the grab, and reports true even when none did.
    if (HWND grabber = GetCapture())
        grabber->releaseMouse();
    return true;
}

namespace {
// Live timers keyed by window and id, so the same id can run on several windows at once; a
// function-local static is built on first use.
std::map<std::pair<QWidget*, UINT>, QTimer*>& Timers()
{
    static std::map<std::pair<QWidget*, UINT>, QTimer*> timers;
    return timers;
}
}  // namespace

// Setting an id that is already running replaces its timer, which restarts the interval. The
// QTimer is a child of the window, so Qt deletes it with the window.
UINT SetTimer(HWND Window, UINT Id, UINT Elapse)
{
    if (!Window)
        return 0;
    KillTimer(Window, Id);
    auto* timer = new QTimer(Window);
    QPointer<QWidget> alive = Window;
    // The QPointer lets a tick that arrives while the window is being torn down do nothing, and
    // FindControl skips widgets that no longer map to a control.
    QObject::connect(timer, &QTimer::timeout, [alive, Id] {
        if (TControl* control = alive ? FindControl(alive) : nullptr)
            vt::Guarded(control, [&] { control->Perform(WM_TIMER, Id, 0); });
    });
    // Drops the map entry when the window dies, so a later KillTimer does not delete a timer Qt
    // has already freed; erasing an absent key does nothing.
    QObject::connect(Window, &QObject::destroyed, [Window, Id] { Timers().erase({Window, Id}); });
    timer->start(static_cast<int>(Elapse));
    Timers()[{Window, Id}] = timer;
    return Id;
}

// False when no timer with this window and id exists, e.g. a second KillTimer for the same pair.
bool KillTimer(HWND Window, UINT Id)
{
    auto it = Timers().find({Window, Id});
    if (it == Timers().end())
        return false;
    delete it->second;
    Timers().erase(it);
    return true;
}

namespace {
// The hidden window: a control that hands every message to a function.
class TUtilityWindow : public TWinControl {
public:
    // No owner: the window is never shown or parented and lives until DeallocateHWnd.
    TUtilityWindow(std::function<void(TMessage&)> handler) : TWinControl(nullptr), FHandler(std::move(handler)) {}
    // Replaces the whole control message path, so no default handling runs; the handler sees every
    // message.
    void WndProc(TMessage& Message) override { FHandler(Message); }

private:
    std::function<void(TMessage&)> FHandler;
};
}  // namespace

// The returned widget is the only handle to the control; DeallocateHWnd finds the control again
// through it.
HWND AllocateHWnd(std::function<void(TMessage& Message)> WndProc)
{
    return (new TUtilityWindow(std::move(WndProc)))->Widget();
}

void DeallocateHWnd(HWND Window)
{
    // The dynamic_cast limits deletion to windows made by AllocateHWnd: any other window, or null,
    // gives nullptr, and deleting nullptr does nothing.
    delete dynamic_cast<TUtilityWindow*>(FindControl(Window));
}

// A window without a control is ignored here, and SendMessage then gives 0.
void PostMessage(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (TControl* control = FindControl(Window))
        PostMessage(control, Msg, WParam, LParam);
}

LRESULT SendMessage(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TControl* control = FindControl(Window);
    return control ? SendMessage(control, Msg, WParam, LParam) : 0;
}

// Flags pick which of move, resize, show and hide apply; InsertAfter is not read. When both show
// and hide are given, the hide runs last and wins.
bool SetWindowPos(HWND Window, HWND InsertAfter, int X, int Y, int Width, int Height, UINT Flags)
{
    if (!Window)
        return false;
    if (!(Flags & SWP_NOMOVE))
        Window->move(X, Y);
    if (!(Flags & SWP_NOSIZE))
        Window->resize(Width, Height);
    if (Flags & SWP_SHOWWINDOW) {
        // Set on every show, so a later show without SWP_NOACTIVATE clears an earlier no-activate
        // request.
        Window->setAttribute(Qt::WA_ShowWithoutActivating, (Flags & SWP_NOACTIVATE) != 0);
        Window->show();
        Window->raise();
    }
    if (Flags & SWP_HIDEWINDOW)
        Window->hide();
    return true;
}

// Returns whether the window was visible before the call, not whether the command succeeded.
bool ShowWindow(HWND Window, int CmdShow)
{
    if (!Window)
        return false;
    const bool wasVisible = Window->isVisible();
    switch (CmdShow) {
    case SW_HIDE: Window->hide(); break;
    case SW_SHOWMINIMIZED: Window->showMinimized(); break;
    case SW_SHOWMAXIMIZED: Window->showMaximized(); break;
    case SW_SHOWNORMAL: case SW_RESTORE: Window->showNormal(); break;
    case SW_SHOWNOACTIVATE:
        // The attribute stays set after this call, so later plain shows also skip activation until
        // it is cleared.
        Window->setAttribute(Qt::WA_ShowWithoutActivating);
        Window->show();
        break;
    default: Window->show(); break;
    }
    return wasVisible;
}

bool GetWindowRect(HWND Window, TRect& Rect)
{
    if (!Window)
        return false;
    if (Window->isWindow()) {  // a top-level window's rectangle takes in its frame
        const QRect frame = Window->frameGeometry();
        Rect = Bounds(frame.x(), frame.y(), frame.width(), frame.height());
        return true;
    }
    // A child window reports its client area in screen coordinates, with no frame.
    const QPoint topLeft = Window->mapToGlobal(QPoint(0, 0));
    Rect = Bounds(topLeft.x(), topLeft.y(), Window->width(), Window->height());
    return true;
}

// Erase is not read; Qt only schedules a paint of the given area, or of the whole widget when Rect
// is null.
bool InvalidateRect(HWND Window, const TRect* Rect, bool Erase)
{
    if (!Window)
        return false;
    if (Rect)
        Window->update(Rect->Left, Rect->Top, Rect->Width(), Rect->Height());
    else
        Window->update();
    return true;
}

bool UpdateWindow(HWND Window)
{
    if (!Window)
        return false;
    // Paints at once rather than queueing, and only when visible; a hidden window still reports
    // true.
    if (Window->isVisible())
        Window->repaint();
    return true;
}

bool IsWindowVisible(HWND Window) { return Window && Window->isVisible(); }
bool IsWindowEnabled(HWND Window) { return Window && Window->isEnabled(); }
// Both ask the top-level window, so a child reports the state of the form that holds it.
bool IsZoomed(HWND Window) { return Window && Window->window()->isMaximized(); }
bool IsIconic(HWND Window) { return Window && Window->window()->isMinimized(); }

bool SetForegroundWindow(HWND Window)
{
    if (!Window)
        return false;
    QWidget* top = Window->window();
    top->raise();
    top->activateWindow();
    return true;
}

// Returns the widget that had focus before, which may be null; a null Window leaves focus where it
// is.
HWND SetFocus(HWND Window)
{
    HWND previous = QApplication::focusWidget();
    if (Window)
        Window->setFocus(Qt::OtherFocusReason);
    return previous;
}

namespace {

// Swallows the window's left presses and double clicks while it lives.
class LeftPressEater : public QObject {
public:
    // The filter is installed for the eater's lifetime and removed by its destructor, so its scope
    // bounds what it swallows.
    explicit LeftPressEater(QWidget* window) : FWindow(window) { window->installEventFilter(this); }
    ~LeftPressEater() override { FWindow->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        // True stops the event; right and middle presses, and events for other watched objects,
        // pass through.
        return watched == FWindow && press && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    }

private:
    QWidget* FWindow;
};

}  // namespace

// Delivers just the window's queued presses, into the eater.
void RemoveQueuedLeftClicks(HWND Window)
{
    if (!Window)
        return;
    // Only posted press and double-click events of this window are delivered here, and the eater
    // swallows their left-button ones; other posted events stay queued.
    LeftPressEater eater(Window);
    QCoreApplication::sendPostedEvents(Window, QEvent::MouseButtonPress);
    QCoreApplication::sendPostedEvents(Window, QEvent::MouseButtonDblClick);
}

// ---- Window placement ----
// Qt keeps no minimised and maximised points: they live on the widget, as the window system
// keeps them with the window.

namespace {
// Dynamic property names on the widget under which SetWindowPlacement keeps the minimised and
// maximised points.
const char* const kMinPosition = "vtMinPosition";
const char* const kMaxPosition = "vtMaxPosition";

// A point never stored reads as (-1, -1).
TPoint StoredPoint(HWND Window, const char* name)
{
    const QVariant stored = Window->property(name);
    return stored.isValid() ? Point(stored.toPoint().x(), stored.toPoint().y()) : Point(-1, -1);
}

// The normal-state rectangle of a form in outer bounds; Qt remembers it while maximised.
TRect NormalBounds(TCustomForm* form)
{
    // A normal or hidden form's own bounds are already its normal rectangle.
    if (form->WindowState() == wsNormal || !form->Widget()->isVisible())
        return form->BoundsRect();
    const QRect g = form->Widget()->normalGeometry();
    const TSize nc = form->NonClientSize();
    // normalGeometry gives the client area, so the non-client size is added back to reach outer
    // bounds.
    return Bounds(g.x(), g.y(), g.width() + nc.cx, g.height() + nc.cy);
}

// A rectangle saved on another screen layout is brought into the work area of the screen that
// holds its centre (else the primary screen), made smaller where it does not fit, as the window
// system does with a placement that would leave the window off the screen. Sizes and centre are
// taken in 64 bits: a damaged rectangle may span the whole integer range.
TRect OnScreen(const TRect& r)
{
    const std::int64_t wantedWidth = std::int64_t(r.Right) - r.Left;
    const std::int64_t wantedHeight = std::int64_t(r.Bottom) - r.Top;
    // Example: a work area of 0,0 1920x1040 and r = (2500,100)-(3300,700) give width 800, height
    // 600 and centre (2900,400), which is on no screen, so the primary is used; left = clamp(2500,
    // 0, 1120) = 1120, top = clamp(100, 0, 440) = 100, giving Bounds(1120, 100, 800, 600).
    const QPoint centre(int(r.Left + wantedWidth / 2), int(r.Top + wantedHeight / 2));
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the rectangle is returned as given.
    if (!screen)
        return r;
    const QRect area = screen->availableGeometry();
    const int width = int(std::min<std::int64_t>(wantedWidth, area.width()));
    const int height = int(std::min<std::int64_t>(wantedHeight, area.height()));
    // Width and height are at most the area's, so the upper bound of each clamp is never below the
    // lower one.
    const int left = std::clamp(r.Left, area.left(), area.left() + area.width() - width);
    const int top = std::clamp(r.Top, area.top(), area.top() + area.height() - height);
    return Bounds(left, top, width, height);
}

// The listed minimising commands give wsMinimized, 3 gives wsMaximized, and any other command
// gives wsNormal.
TWindowState StateOfShowCommand(UINT showCmd)
{
    switch (showCmd) {
    case 2: case 6: case 7: return wsMinimized;
    case 3: return wsMaximized;
    default: return wsNormal;
    }
}
}  // namespace

bool GetWindowPlacement(HWND Window, WINDOWPLACEMENT* Placement)
{
    if (!Window || !Placement)
        return false;
    // A window without a form reports the normal state and its current rectangle.
    auto* form = dynamic_cast<TCustomForm*>(FindControl(Window));
    // No placement flags are reported.
    Placement->flags = 0;
    Placement->showCmd = !form || form->WindowState() == wsNormal ? SW_SHOWNORMAL
                         : form->WindowState() == wsMaximized      ? SW_SHOWMAXIMIZED
                                                                   : SW_SHOWMINIMIZED;
    Placement->ptMinPosition = StoredPoint(Window, kMinPosition);
    Placement->ptMaxPosition = StoredPoint(Window, kMaxPosition);
    if (form)
        Placement->rcNormalPosition = NormalBounds(form);
    else
        GetWindowRect(Window, Placement->rcNormalPosition);
    return true;
}

bool SetWindowPlacement(HWND Window, const WINDOWPLACEMENT* Placement)
{
    if (!Window || !Placement)
        return false;
    // The points are only stored for GetWindowPlacement to return; they do not move the window.
    Window->setProperty(kMinPosition, QPoint(Placement->ptMinPosition.X, Placement->ptMinPosition.Y));
    Window->setProperty(kMaxPosition, QPoint(Placement->ptMaxPosition.X, Placement->ptMaxPosition.Y));
    auto* form = dynamic_cast<TCustomForm*>(FindControl(Window));
    const TRect r = OnScreen(Placement->rcNormalPosition);
    if (!form) {
        Window->setGeometry(r.Left, r.Top, r.Width(), r.Height());
        return true;
    }
    const bool showing = Window->isVisible();
    // SW_HIDE keeps the form's present state rather than mapping to one.
    const TWindowState state = Placement->showCmd == SW_HIDE ? form->WindowState()
                                                             : StateOfShowCommand(Placement->showCmd);
    // A visible maximised or minimised form is made normal first, so SetBoundsRect sets the normal
    // rectangle that the state is then applied over.
    if (showing && form->WindowState() != wsNormal)
        form->SetWindowState(wsNormal);
    form->SetBoundsRect(r);
    // A hidden form only gets its bounds; the stored state is not applied to it.
    if (showing && state != form->WindowState())
        form->SetWindowState(state);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Dropped files: an event filter on the window and its inner widgets turns a drop of local
// files into WM_DROPFILES.

struct TDropFiles {
    // The dropped local paths in drop order; the block travels as the HDROP of WM_DROPFILES.
    std::vector<String> Files;
};

namespace {
class FileDropFilter : public QObject {
public:
    // The object name by which DragAcceptFiles finds the filter among the window's children.
    static constexpr const char* Name = "vt_file_drop";
    // A child of the window, so Qt deletes it with the window.
    explicit FileDropFilter(QWidget* window) : QObject(window), FWindow(window) { setObjectName(Name); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove && e->type() != QEvent::Drop)
            return false;
        auto* drop = static_cast<QDropEvent*>(e);
        // Drags that carry no URLs pass through to the widget's own handling.
        if (!drop->mimeData()->hasUrls())
            return false;
        // Accepting enter and move as well as the drop makes the cursor show that a drop is
        // allowed; returning true keeps the widget's own handling from running.
        drop->acceptProposedAction();
        if (e->type() == QEvent::Drop)
            Deliver(drop->mimeData()->urls());
        return true;
    }

private:
    void Deliver(const QList<QUrl>& urls)
    {
        // Non-local URLs are skipped, so a drop of only remote URLs still sends WM_DROPFILES with
        // an empty list.
        auto* files = new TDropFiles;
        for (const QUrl& url : urls)
            if (url.isLocalFile())
                files->Files.push_back(vt::FromQString(url.toLocalFile()));
        TControl* control = FindControl(FWindow);
        if (!control) {
            // Ownership passes with the message: the block is freed here only when no control
            // receives it, and otherwise the receiver must call DragFinish.
            DragFinish(files);
            return;
        }
        vt::Guarded(control, [&] { control->Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(files), 0); });
    }
    QWidget* FWindow;
};
}  // namespace

void DragAcceptFiles(HWND Window, bool Accept)
{
    if (!Window)
        return;
    // By name: the filter class has no meta-object of its own to be found by.
    QObject* filter = Window->findChild<QObject*>(FileDropFilter::Name, Qt::FindDirectChildrenOnly);
    // Nothing to do when the window already is in the asked-for state; a repeated call installs no
    // second filter.
    if (Accept == (filter != nullptr))
        return;
    Window->setAcceptDrops(Accept);
    if (!Accept) {
        // Deleting the filter also removes it from every object it watches; delete on a null
        // filter does nothing.
        delete filter;
        return;
    }
    filter = new FileDropFilter(Window);
    Window->installEventFilter(filter);
    // Only widgets that exist now get the filter; inner widgets created later do not see drops
    // through it.
    for (QWidget* inner : Window->findChildren<QWidget*>())
        inner->installEventFilter(filter);
}

int DragQueryFileCount(HDROP Drop) { return Drop ? static_cast<int>(Drop->Files.size()) : 0; }

// A null drop or an index outside 0..count-1 gives an empty String.
String DragQueryFile(HDROP Drop, int Index)
{
    return Drop && Index >= 0 && Index < DragQueryFileCount(Drop) ? Drop->Files[static_cast<size_t>(Index)] : String();
}

void DragFinish(HDROP Drop) { delete Drop; }

bool GetCursorPos(TPoint& Point)
{
    // The last point the drag session saw rather than a query of the system pointer; always
    // reports success.
    Point = vt::DragSession::LastMousePoint();
    return true;
}

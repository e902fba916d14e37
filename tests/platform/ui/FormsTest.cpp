// Forms and the application: the form factory, focus events, activation, modal loops,
// Terminate, destroyed forms, dialog keys and the rule that changes made by code fire no user events.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

#include "ui/controls/Menus.h"
#include "ui/controls/StdCtrls.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/forms/Forms.h"
#include "tests/components/ModalDialog.h"
#include "ui/testing/UiTesting.h"

namespace {

using Log = std::vector<String>;

// A form with two edits and a button, each logging its events.
class LoggingForm : public TForm {
public:
    // The form keeps only a reference to the caller's Log, so that Log must outlive the form;
    // every test here declares the Log before the form that writes to it.
    explicit LoggingForm(TComponent* owner, Log& log) : TForm(owner), log(log)
    {
        SetBounds(0, 0, 300, 200);
        // Creation order matters: the tests expect Edit1 to be the first tab stop and Tab from
        // Edit1 to reach Edit2.
        Edit1 = Add(new TEdit(this), "Edit1", 10);
        Edit2 = Add(new TEdit(this), "Edit2", 40);
        Button1 = new TButton(this);
        Button1->SetName("Button1");
        Button1->SetBounds(10, 70, 75, 25);
        Button1->SetParent(this);
        // The button logs enter and click but no exit, so leaving it adds nothing to the log.
        Button1->OnEnter = [this](TObject*) { this->log.push_back("enter Button1"); };
        Button1->OnClick = [this](TObject*) { this->log.push_back("click Button1"); };
        // Name() is read when the event fires, not here, so a name set after construction but
        // before Show appears in the log.
        OnActivate = [this](TObject*) { this->log.push_back("activate " + Name()); };
    }
    // Each edit gets its own name captured by value, so its handlers log that name even though
    // they share this form's log.
    TEdit* Add(TEdit* e, const String& name, int top)
    {
        e->SetName(name);
        e->SetBounds(10, top, 100, 21);
        e->SetParent(this);
        e->OnEnter = [this, name](TObject*) { log.push_back("enter " + name); };
        e->OnExit = [this, name](TObject*) { log.push_back("exit " + name); };
        return e;
    }
    Log& log;
    TEdit* Edit1;
    TEdit* Edit2;
    TButton* Button1;
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override { vt::EnsureTestApplication(); }
    // When a test never calls Shown, form is still null and the delete does nothing.
    void TearDown() override { delete form; }
    // The form has no owner, so the delete in TearDown is what frees it. Waiting until idle lets
    // the activation and first focus events land before a test reads the log.
    LoggingForm* Shown(const String& name = "Form1")
    {
        form = new LoggingForm(nullptr, log);
        form->SetName(name);
        form->Show();
        vt::ProcessEventsUntilIdle();
        return form;
    }
    Log log;
    LoggingForm* form = nullptr;
};

// A dialog or single border is fixed: the window manager is told the window has one size, so it
// offers neither resizing nor maximising; a sizeable border keeps its limits.
TEST_F(FormsTest, OnlyASizeableBorderLetsTheWindowBeResized)
{
    for (TFormBorderStyle style : {bsDialog, bsSingle, bsSizeable}) {
        TForm dialog(nullptr);
        dialog.SetBorderStyle(style);
        dialog.SetBorderIcons({biSystemMenu, biMinimize, biMaximize});
        dialog.SetBounds(10, 10, 400, 300);
        dialog.Show();
        vt::ProcessEventsUntilIdle();
        const QWidget* window = dialog.Widget();
        // A window whose minimum and maximum sizes are equal is treated as fixed.
        const bool fixed = window->minimumSize() == window->maximumSize();
        EXPECT_EQ(fixed, style != bsSizeable) << style;
        // The widget's size is the client area, not the frame.
        EXPECT_EQ(window->size(), QSize(dialog.ClientWidth(), dialog.ClientHeight())) << style;
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), style != bsDialog) << style;
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), style != bsDialog) << style;
        // A window manager that minimises or maximises the dialog anyway finds it back as it was.
        dialog.Widget()->showMinimized();
        vt::ProcessEventsUntilIdle();
        // A single border may still be minimised; only a dialog border refuses it.
        EXPECT_EQ(window->isMinimized(), style != bsDialog) << style;
        dialog.Widget()->showMaximized();
        vt::ProcessEventsUntilIdle();
        // Maximising is kept only for a sizeable border; the others return to their fixed size.
        EXPECT_EQ(window->isMaximized(), style == bsSizeable) << style;
        dialog.Hide();
    }
}

TEST_F(FormsTest, FirstShowActivatesTheFormAndEntersTheFirstTabStop)
{
    Shown();
    // Activation is logged before the first tab stop is entered.
    EXPECT_EQ(log, (Log{"activate Form1", "enter Edit1"}));
    EXPECT_EQ(Screen->ActiveForm(), form);
    EXPECT_EQ(form->ActiveControl(), form->Edit1);
}

TEST_F(FormsTest, ExitRunsBeforeEnterAndBeforeTheClickedButtonsClick)
{
    Shown();
    // Clearing drops the show-time entries, so only the Tab and click sequence is compared.
    log.clear();
    vt::SendKey(form->Edit1, VK_TAB);
    vt::ClickControl(form->Button1);
    // Each exit comes before the next enter, and the button's enter comes before its click.
    EXPECT_EQ(log, (Log{"exit Edit1", "enter Edit2", "exit Edit2", "enter Button1", "click Button1"}));
    EXPECT_EQ(form->ActiveControl(), form->Button1);
}

TEST_F(FormsTest, AnExitThatRaisesKeepsTheFocusAndTheClickIsLost)
{
    // Only one answer is queued, for the first error box; the second has none.
    vt::DialogResponder responder;
    responder.Answer(mrOk);
    Shown();
    // An exit handler that throws is shown to the user as an error box.
    form->Edit1->OnExit = [this](TObject*) {
        log.push_back("exit Edit1");
        throw EConvertError("'x' is not a valid date");
    };
    log.clear();
    // Both the click and the Tab try to leave Edit1, and each raises in OnExit, so the focus never
    // moves.
    vt::ClickControl(form->Button1);
    vt::SendKey(form->Edit1, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), form->Edit1);
    EXPECT_EQ(log, (Log{"exit Edit1", "exit Edit1"}));  // no enter, no click
    // TakeFailures holds the boxes shown with no answer queued.
    EXPECT_EQ(responder.TakeFailures().size(), 1u);  // the second box had no answer queued
    ASSERT_EQ(responder.Shown().size(), 2u);
    EXPECT_EQ(responder.Shown()[0].Text, "'x' is not a valid date");
    EXPECT_EQ(responder.Shown()[0].Caption, Application->Title());
}

// Records the value of Instance as the constructor sees it.
TForm* seenInConstructor = nullptr;
struct TFactoryForm : TForm {
    static TFactoryForm* Instance;
    explicit TFactoryForm(TComponent* owner) : TForm(owner) { seenInConstructor = Instance; }
};
TFactoryForm* TFactoryForm::Instance = nullptr;

TEST_F(FormsTest, CreateFormStoresTheReferenceBeforeTheConstructorRuns)
{
    // CreateForm fills the referenced pointer; the first form created becomes the main form, owned
    // by Application.
    Application->CreateForm(TFactoryForm::Instance);
    EXPECT_NE(TFactoryForm::Instance, nullptr);
    // The constructor saw the new form, so the pointer was stored before the constructor ran.
    EXPECT_EQ(seenInConstructor, TFactoryForm::Instance);
    EXPECT_EQ(Application->MainForm(), TFactoryForm::Instance);
    EXPECT_EQ(TFactoryForm::Instance->Owner(), Application);
}

TEST_F(FormsTest, ReturnFromAModalFormActivatesTheCallerButAMessageBoxDoesNot)
{
    Shown("Main");
    LoggingForm dialog(nullptr, log);
    dialog.SetName("Dialog");
    dialog.OnShow = [&](TObject*) {
        // A real message box over the modal form, closed from the event loop.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->done(0);
        });
        Application->MessageBox("Saved", "Done", MB_OK);
        // Queued after the box returns; Click on a button whose ModalResult is mrOk ends ShowModal
        // with mrOk.
        QTimer::singleShot(0, [&] { dialog.Button1->Click(); });
    };
    dialog.Button1->SetModalResult(mrOk);
    log.clear();
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    vt::ProcessEventsUntilIdle();
    // Closing the message box logs no second "activate Dialog"; returning from the modal form logs
    // "activate Main".
    EXPECT_EQ(log, (Log{"activate Dialog", "enter Edit1", "click Button1", "activate Main"}));
    EXPECT_EQ(Screen->ActiveForm(), form);
}

TEST_F(FormsTest, CloseOfAModalFormAnswersCancelAndCloseQueryCanRefuse)
{
    TForm dialog(nullptr);
    int queries = 0;
    // The second close is asked for only once the first was refused: two requests landing in
    // one turn of the loop would be answered by one query.
    dialog.OnCloseQuery = [&](TObject*, bool& canClose) {
        // The first query has queries at 1 and refuses; the second has 2 and allows the close.
        canClose = ++queries > 1;
        if (!canClose)
            QTimer::singleShot(0, [&] { dialog.Close(); });
    };
    dialog.OnShow = [&](TObject*) { QTimer::singleShot(0, [&] { dialog.Close(); }); };
    // A modal form closed without a modal result answers mrCancel.
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(dialog.Visible());
}

// Alt+F4 that no key handler takes closes the form, whether it comes as a key or as the
// window system's close request; a handler that sets the key to 0 keeps the form open both ways.
TEST_F(FormsTest, AltF4AndTheCloseRequestCloseAModalFormUnlessAKeyHandlerSwallowsIt)
{
    struct Case {
        bool swallow;
        bool asCloseRequest;
    };
    // Every combination of swallowing the key or not and sending it as a key or as a close
    // request.
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        // A fresh Log per case, declared before the dialog so it outlives it.
        Log log;
        LoggingForm dialog(nullptr, log);
        if (c.swallow)
            dialog.Edit1->OnKeyDown = [](TObject*, WORD& Key, TShiftState Shift) {
                if (Shift.Contains(ssAlt) && Key == VK_F4)
                    Key = 0;
            };
        bool stillOpen = false;
        dialog.OnShow = [&](TObject*) {
            QTimer::singleShot(0, [&] {
                // The focus is put on Edit1 so its key handler is the one that sees the key; a
                // swallow also keeps the form open for a close request, so that request reaches
                // the same handler.
                dialog.Edit1->SetFocus();
                if (c.asCloseRequest) {
                    QCloseEvent request;
                    QCoreApplication::sendEvent(dialog.Widget(), &request);
                } else {
                    vt::SendKey(dialog.Edit1, VK_F4, {ssAlt});
                }
                // A ModalResult still at mrNone means nothing closed the form; setting mrOk then
                // ends the loop with a result that differs from the mrCancel of a close.
                stillOpen = dialog.ModalResult() == mrNone;
                if (stillOpen)
                    dialog.SetModalResult(mrOk);
            });
        };
        EXPECT_EQ(dialog.ShowModal(), c.swallow ? mrOk : mrCancel) << c.swallow << c.asCloseRequest;
        EXPECT_EQ(stillOpen, c.swallow);
    }
}

TEST_F(FormsTest, TerminateEndsAModalLoopAndARunThatFollows)
{
    TForm dialog(nullptr);
    // Terminate is called from inside the modal loop.
    dialog.OnShow = [&](TObject*) { QTimer::singleShot(0, [] { Application->Terminate(); }); };
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_TRUE(Application->Terminated());
    // Had Terminate not come first, Run would block the test.
    Application->Run();  // returns at once: Terminate came before it
}

TEST_F(FormsTest, TerminateBeforeRunEndsItWithoutShowingTheMainForm)
{
    // A separate application object, not the global Application, so its state does not reach other
    // tests.
    TApplication app(nullptr);
    TForm* main = nullptr;
    // CreateForm makes the form the main form without showing it; Run would show it had Terminate
    // not come first.
    app.CreateForm(main);
    app.Terminate();
    app.Run();
    EXPECT_FALSE(main->Visible());
}

// Run after the forms are gone finds no main form to show and returns, whichever way they went.
TEST_F(FormsTest, TheApplicationForgetsItsMainFormWhenTheFormIsDestroyed)
{
    // Two ways to lose the main form: deleting it directly, or destroying all components the
    // application owns.
    const std::vector<std::pair<const char*, std::function<void(TApplication&, TForm*)>>> teardowns = {
        {"main form deleted", [](TApplication&, TForm* main) { delete main; }},
        {"all forms destroyed", [](TApplication& app, TForm*) { app.DestroyComponents(); }},
    };
    for (const auto& [name, tearDown] : teardowns) {
        SCOPED_TRACE(name);
        TApplication app(nullptr);
        TForm* main = nullptr;
        TForm* other = nullptr;
        app.CreateForm(main);
        app.CreateForm(other);
        ASSERT_EQ(app.MainForm(), main);
        tearDown(app, main);
        EXPECT_EQ(app.MainForm(), nullptr);
        app.Run();  // returns at once instead of showing a freed form
        // Run returned because there was no main form, not through Terminate.
        EXPECT_FALSE(app.Terminated());
    }
}

TEST_F(FormsTest, EnterAndEscReachTheDefaultAndCancelButtons)
{
    Shown();
    // Enter in any control reaches the default button, Esc the cancel button.
    form->Button1->SetDefault(true);
    form->Button1->SetModalResult(mrOk);
    auto* cancel = new TButton(form);
    cancel->SetBounds(100, 70, 75, 25);
    cancel->SetParent(form);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    log.clear();
    vt::SendKey(form->Edit1, VK_RETURN);
    EXPECT_EQ(form->ModalResult(), mrOk);
    vt::SendKey(form->Edit1, VK_ESCAPE);
    EXPECT_EQ(form->ModalResult(), mrCancel);
    // Only Button1 logs clicks, and neither key moves the focus, so no enter or exit is logged.
    EXPECT_EQ(log, (Log{"click Button1"}));
}

TEST_F(FormsTest, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst)
{
    Shown();
    Log keys;
    // With KeyPreview the form's OnKeyDown runs before the focused control's.
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        keys.push_back("form " + IntToStr(key));
        // F2 is set to 0 here, so the edit never sees it: the log holds "form 113" with no
        // matching edit entry.
        if (key == VK_F2)
            key = 0;
    };
    form->Edit1->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keys.push_back("edit " + IntToStr(key)); };
    form->Edit1->OnKeyPress = [&](TObject*, char& key) {
        if (key == 'b')
            key = 0;  // swallowed: never typed
    };
    vt::SendKey(form->Edit1, VK_F2);
    vt::SendKey(form->Edit1, 'A');
    // Key downs are logged by virtual-key code, 65 to 67, while OnKeyPress sees characters; the
    // 'A' sent without Shift types a lowercase a, and the swallowed 'b' is never typed, leaving
    // "aac".
    vt::TypeText(form->Edit1, "abc");
    EXPECT_EQ(keys, (Log{"form 113", "form 65", "edit 65", "form 65", "edit 65", "form 66", "edit 66", "form 67",
                         "edit 67"}));
    EXPECT_EQ(form->Edit1->Text(), "aac");
}

TEST_F(FormsTest, ChangesMadeByCodeFireNoUserEvents)
{
    Shown();
    int events = 0;
    auto count = [&](TObject*) { ++events; };
    auto* check = new TCheckBox(form);
    check->SetCaption("Active");
    check->SetBounds(150, 10, 80, 17);
    check->SetParent(form);
    check->OnClick = count;
    auto* combo = new TComboBox(form);
    combo->SetParent(form);
    combo->Items()->SetText("a\nb\nc");
    combo->OnChange = count;
    form->Edit1->OnChange = count;

    check->SetChecked(true);
    // Setting the text to "b" selects the matching item, so ItemIndex ends at 1 even after being
    // set to 2.
    combo->SetItemIndex(2);
    combo->SetText("b");
    form->Edit1->SetText("typed by code");
    EXPECT_EQ(events, 0);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_TRUE(check->Checked());

    // The point lies inside the check box, so the click turns the box from checked to unchecked.
    vt::ClickControl(check, 6, 8);  // the user's click toggles and fires
    vt::TypeText(form->Edit1, "x");
    // One event from the click and one from typing the x.
    EXPECT_EQ(events, 2);
    EXPECT_FALSE(check->Checked());
    EXPECT_TRUE(form->Edit1->Modified());
}

TEST_F(FormsTest, ComingBackFromAnotherProgramIsNoActivation)
{
    Shown();
    log.clear();
    // Deactivate and activate sent to the form's window stand for leaving to another program and
    // coming back.
    QEvent away(QEvent::WindowDeactivate);
    QApplication::sendEvent(form->Widget(), &away);
    QEvent back(QEvent::WindowActivate);
    QApplication::sendEvent(form->Widget(), &back);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Screen->ActiveForm(), form);
}

TEST_F(FormsTest, MaximisingFillsTheScreenAndResizesTheForm)
{
    Shown();
    int resizes = 0;
    form->OnResize = [&](TObject*) { ++resizes; };
    form->SetWindowState(wsMaximized);
    vt::ProcessEventsUntilIdle();
    // Eight pixels of tolerance allow for the window frame.
    EXPECT_NEAR(form->ClientWidth(), Screen->WorkAreaRect().Width(), 8);  // less the frame
    EXPECT_GT(resizes, 0);
}

TEST_F(FormsTest, RightClickOpensTheControlsPopupMenu)
{
    Shown();
    TPopupMenu menu(nullptr);
    auto* item = new TMenuItem(&menu);
    item->SetCaption("&Delete");
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    menu.Items()->Add(item);
    form->Edit2->SetPopupMenu(&menu);
    TPoint shownAt;
    // The hook is called instead of showing the menu; it records where the menu would appear and
    // clicks the item found by its caption without the ampersand.
    vt::SetPopupMenuHook([&](TPopupMenu* m, int x, int y) {
        shownAt = Point(x, y);
        m->Items()->Find("Delete")->Click();
    });
    vt::ClickControl(form->Edit2, 5, 5, mbRight);
    // Cleared before the locals the hook captures go out of scope.
    vt::SetPopupMenuHook(nullptr);
    EXPECT_EQ(shownAt, form->Edit2->ClientToScreen(Point(5, 5)));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(menu.PopupComponent(), form->Edit2);
}

TEST_F(FormsTest, ScreenCursorOverridesEveryWindowUntilReset)
{
    // A screen cursor other than crDefault is set as the application's override cursor.
    Screen->SetCursor(crHandPoint);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // crDefault removes the override again.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(FormsTest, HelpOpensTheNamedHelpFileThroughTheResponder)
{
    vt::DialogResponder responder;
    // Without a help file HelpCommand answers false and shows nothing.
    EXPECT_FALSE(Application->HelpCommand(HELP_TAB, -3));  // no help file yet
    Application->SetHelpFile("/opt/vantrel/Vantrel.hlp");
    EXPECT_TRUE(Application->HelpCommand(HELP_TAB, -3));
    EXPECT_EQ(responder.Last().Kind, "Help");
    EXPECT_EQ(responder.Last().Text, "/opt/vantrel/Vantrel.hlp");
}

TEST(DialogResponderTest, RecordsEveryBoxAndFailsLoudlyWithoutAnAnswer)
{
    vt::EnsureTestApplication();
    vt::DialogResponder responder;
    // Answers are used in order: the first box gets mrNo, the second mrYes, which MessageBox
    // returns as IDYES.
    responder.Answer(mrNo).Answer(mrYes);
    EXPECT_EQ(MessageDlg("Delete it?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
    EXPECT_EQ(Application->MessageBox("Sure?", "Comfirm Delete", MB_YESNO | MB_ICONQUESTION), IDYES);
    ASSERT_EQ(responder.Shown().size(), 2u);
    // MessageDlg's caption comes from its type: a confirmation is captioned "Confirm".
    EXPECT_EQ(responder.Shown()[0].Caption, "Confirm");
    EXPECT_EQ(responder.Shown()[0].Buttons, (std::vector<int>{mrYes, mrNo}));
    EXPECT_EQ(responder.Last().Text, "Sure?");
    EXPECT_EQ(responder.Last().Caption, "Comfirm Delete");
    // A MessageBox with MB_ICONQUESTION is recorded as a confirmation.
    EXPECT_EQ(responder.Last().Type, mtConfirmation);

    // A box with no answer queued throws and is also recorded as a failure.
    EXPECT_THROW(ShowMessage("nobody answers"), vt::EUnexpectedDialog);
    EXPECT_EQ(responder.TakeFailures().size(), 1u);
}

TEST(DialogResponderTest, FileDialogsTakeThePathAndCancelAnswers)
{
    vt::EnsureTestApplication();
    vt::DialogResponder responder;
    TOpenDialog open(nullptr);
    open.SetFilter("Access Database|*.mdb");
    open.SetDefaultExt("mdb");
    // The answered path has no extension; DefaultExt adds ".mdb". The next Execute is cancelled.
    responder.AnswerFile("/data/camp").Answer(mrCancel);
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), "/data/camp.mdb");
    EXPECT_FALSE(open.Execute());
    // A cancelled Execute leaves the earlier file name in place.
    EXPECT_EQ(open.FileName(), "/data/camp.mdb");
    EXPECT_EQ(responder.Last().Kind, "Open");
    EXPECT_EQ(responder.Last().Text, "Access Database|*.mdb");
}

// The file types as the dialog offers them: each description once with its patterns, also when
// the description already shows them.
TEST(FileDialogTest, OffersEachFileTypeWithItsPatternsOnce)
{
    vt::EnsureTestApplication();
    TOpenDialog open(nullptr);
    open.SetFilter("PDF files (*.pdf)|*.pdf|Pictures (*.gif;*.bmp)|*.gif;*.bmp|Camps|*.mdb;*.db|All|*.*");
    QStringList offered;
    // The driver gets the real dialog; it reads the offered filters and rejects, so Execute
    // answers false.
    vt::testing::ModalDialogDriver driver([&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) offered = files->nameFilters();
        dialog->reject();
    });
    EXPECT_FALSE(open.Execute());
    // Ran guards against an empty filter list caused by the callback never running.
    ASSERT_TRUE(driver.Ran());
    // Semicolons between patterns become spaces, and a description that already shows its patterns
    // does not get them twice.
    EXPECT_EQ(offered, QStringList({"PDF files (*.pdf)", "Pictures (*.gif *.bmp)", "Camps (*.mdb *.db)", "All (*.*)"}));
}

}  // namespace

// File utilities on a temporary directory: copying with progress and through a temporary name,
// cancelling and failing part way, masks, directory helpers, locks, the folder browser, the file
// operator's collisions and trash, and launcher links.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "components/system/FileUtil.h"
#include "rtl/Exceptions.h"
#include "ui/controls/ComCtrls.h"
#include "ui/controls/StdCtrls.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/forms/Forms.h"
#include "ui/kernel/WinApi.h"
#include "ui/testing/UiTesting.h"
#include "tests/components/ModalDialog.h"
#include "tests/fixtures/ScratchMount.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder under the system temp directory, and the two XDG variables point
// inside it. Trash, launcher entries and autostart entries made by the code under test therefore
// land in data/ and config/ here, where the tests read them back.
class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called before any form, dialog or progress window is built by the tests below.
        vt::EnsureTestApplication();
        // The process id in the folder name keeps test processes running at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("vt-fileutil-" + std::to_string(::getpid()));
        // Clearing first means a folder left by an earlier run with the same process id cannot
        // leak files into this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Path("") yields the folder itself with a trailing separator, since appending an empty path
    // to a std::filesystem::path adds one; several tests rely on that form.
    String Path(const String& name) const { return (dir / name).string(); }
    // Creates any missing parent folders, writes the bytes unchanged in binary mode, and returns
    // the full path for use as a source.
    String Write(const String& name, const String& content)
    {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    }
    // Reads the whole file as raw bytes, so contents compare exactly, including zero-length files.
    static String Read(const String& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The names left in a folder (a temporary copy left behind would show here).
    std::vector<String> Names(const String& sub = "") const
    {
        std::vector<String> names;
        for (const auto& e : fs::directory_iterator(dir / sub))
            names.push_back(e.path().filename().string());
        // Sorted so comparisons do not depend on the order the file system lists entries in.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(FileUtilTest, PathTextHelpersCutAtTheSlash)
{
    struct Case {
        String in, normal, removed;
    };
    // NormalDir adds one trailing slash unless the text is empty or already ends in one.
    // RemoveBackSlash takes one off but leaves the root "/" as it is. For example, "/usr/lib/"
    // gives "/usr/lib/" and "/usr/lib".
    for (const Case& c : std::vector<Case>{{"", "", ""},
                                            {"/", "/", "/"},
                                            {"/usr/lib", "/usr/lib/", "/usr/lib"},
                                            {"/usr/lib/", "/usr/lib/", "/usr/lib"},
                                            {"c", "c/", "c"}}) {
        EXPECT_EQ(NormalDir(c.in), c.normal) << c.in;
        EXPECT_EQ(RemoveBackSlash(c.in), c.removed) << c.in;
    }
    EXPECT_FALSE(ValidFileName(""));
    // The length 3 is passed so the embedded NUL stays inside the string instead of ending it; a
    // name with a NUL in it must be refused.
    EXPECT_FALSE(ValidFileName(String("a\0b", 3)));
    // Brackets, quotes, angle brackets and the pipe sign are all accepted, as is a full path with
    // a space.
    for (const char* good : {"/home/camp/Roster 2026.txt", "report[final].txt", "a<b>c", "say \"hi\"", "a|b"})
        EXPECT_TRUE(ValidFileName(good)) << good;
    // Both short/long name conversions must hand the name back unchanged, spaces included.
    EXPECT_EQ(LongToShortPath("/home/camp/Long Name.txt"), "/home/camp/Long Name.txt");
    EXPECT_EQ(ShortToLongFileName("x.txt"), "x.txt");
}

TEST_F(FileUtilTest, CopyIntoADirectoryKeepsTheNameTheBytesAndTheDateAndDrivesTheProgressBar)
{
    // 16384 bytes is two blocks of 8192, so the copy loop runs twice with data and then once more
    // on an empty read before it stops.
    const String content(16384, 'x');  // two full blocks, then an empty read
    const String source = Write("in/data.bin", content);
    // Access and modification times are both set to a fixed second, so an equal date on the copy
    // shows the date was carried over rather than both simply being "now".
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    fs::create_directories(dir / "out");

    TProgressBar bar(nullptr);
    // The bar starts at 50 so the check below shows the copy sets Max to the byte count (16384)
    // and leaves Position back at 0.
    bar.SetPosition(50);
    CopyFile(source, Path("out"), &bar);
    EXPECT_EQ(Read(Path("out/data.bin")), content);
    EXPECT_EQ(FileDateTime(Path("out/data.bin")), FileDateTime(source));
    EXPECT_EQ(bar.Max(), 16384);
    EXPECT_EQ(bar.Position(), 0);
    // Only the target name is present, so no temporary name used during the copy is left behind in
    // the folder.
    EXPECT_EQ(Names("out"), std::vector<String>{"data.bin"});

    // A zero-byte source must still produce the named file, with size 0, when the destination is a
    // full file name rather than a folder.
    CopyFile(Write("empty", ""), Path("out/empty.copy"));
    EXPECT_EQ(GetFileSize(Path("out/empty.copy")), 0);
}

TEST_F(FileUtilTest, AFailedCopyLeavesTheDestinationAsItWas)
{
    const String source = Write("source.txt", "new text");
    const String dest = Write("dest.txt", "old text");

    ::chmod(dest.c_str(), 0444);
    try {
        CopyFile(source, dest);
        FAIL() << "a read-only destination was overwritten";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + dest);
    }
    EXPECT_EQ(Read(dest), "old text");
    // With the third argument true the same read-only file is replaced.
    CopyFileEx(source, dest, true, false);  // allowed to overwrite it
    EXPECT_EQ(Read(dest), "new text");

    // A destination folder that cannot be made: its parent is a file.
    Write("blocker", "");
    EXPECT_THROW(CopyFile(source, Path("blocker/sub/dest.txt")), EFCreateError);
    EXPECT_THROW(CopyFile(Path("missing.txt"), dest), EFOpenError);
    // A folder given as the source is refused with the open error, the same as a missing file.
    EXPECT_THROW(CopyFile(Path("."), dest), EFOpenError);  // a folder is no file to copy
    EXPECT_EQ(Read(dest), "new text");
    // After all the failures only the three files written by this test remain, so no failed
    // attempt left a temporary file behind.
    EXPECT_EQ(Names(), (std::vector<String>{"blocker", "dest.txt", "source.txt"}));
}

TEST_F(FileUtilTest, MoveRenamesOrCopiesIntoAFolderAndDeletesTheSource)
{
    const String a = Write("a.txt", "A");
    MoveFile(a, Path("b.txt"));
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(Read(Path("b.txt")), "A");

    fs::create_directories(dir / "folder");
    // A rename onto an existing folder cannot succeed, so the file is copied into the folder under
    // its own name and the source is then deleted.
    MoveFile(Path("b.txt"), Path("folder"));  // renaming onto a folder fails: copied into it
    EXPECT_EQ(Read(Path("folder/b.txt")), "A");
    EXPECT_FALSE(FileExists(Path("b.txt")));

    MoveFileEx(Path("folder/b.txt"), Path("folder/c.txt"), true);
    EXPECT_EQ(Names("folder"), std::vector<String>{"c.txt"});
}

TEST_F(FileUtilTest, DeleteByMaskTakesMatchingFilesOnly)
{
    Write("x/a.tmp", "");
    Write("x/b.tmp", "");
    Write("x/c.txt", "");
    Write("x/.hidden.tmp", "");
    fs::create_directories(dir / "x/dir.tmp");
    // "*.tmp" removes a.tmp and b.tmp but leaves the dot file and the folder dir.tmp, even though
    // both names end in .tmp.
    EXPECT_TRUE(DeleteFiles(Path("x/*.tmp")));
    EXPECT_EQ(Names("x"), (std::vector<String>{".hidden.tmp", "c.txt", "dir.tmp"}));

    // A mask that matches nothing does not make the call fail. "*.*" then takes c.txt and the dot
    // file, but still not the folder.
    EXPECT_TRUE(DeleteFilesEx({Path("x/*.none"), Path("x/*.*")}));
    EXPECT_EQ(Names("x"), (std::vector<String>{"dir.tmp"}));
}

TEST_F(FileUtilTest, ClearDirEmptiesRecursivelyAndRemovesTheFolderWhenAsked)
{
    Write("tree/a.txt", "");
    // The deep file is read-only, and the link points to a folder outside the tree; neither may
    // stop or widen the clearing.
    const String readOnly = Write("tree/sub/deep/b.txt", "");
    ::chmod(readOnly.c_str(), 0444);
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", dir / "tree/link");
    Write("outside/kept.txt", "");

    // With false the folder is emptied recursively but kept.
    EXPECT_TRUE(ClearDir(Path("tree"), false));
    EXPECT_TRUE(DirExists(Path("tree")));
    EXPECT_TRUE(Names("tree").empty());
    EXPECT_TRUE(FileExists(Path("outside/kept.txt")));  // a link is removed, not followed

    Write("tree/c.txt", "");
    // A trailing slash on the folder name is accepted, and true removes the folder itself too.
    EXPECT_TRUE(ClearDir(Path("tree/"), true));
    EXPECT_FALSE(fs::exists(dir / "tree"));
    // Clearing a folder that no longer exists reports false.
    EXPECT_FALSE(ClearDir(Path("tree"), true));
}

TEST_F(FileUtilTest, SizesDatesAndAttributes)
{
    const String file = Write("f.txt", "12345");
    EXPECT_EQ(GetFileSize(file), 5);
    // A folder (Path("") is the test folder itself) and a missing name both give -1 as the size.
    EXPECT_EQ(GetFileSize(Path("")), -1);
    EXPECT_EQ(GetFileSize(Path("none")), -1);
    EXPECT_EQ(FileDateTime(Path("none")), 0);
    // The new file's date must lie within 1.0/24 of Now() in the units those two return.
    EXPECT_NEAR(FileDateTime(file), Now(), 1.0 / 24);

    EXPECT_TRUE(DirExists(Path("")));
    EXPECT_FALSE(DirExists(file));
    EXPECT_FALSE(HasAttr(file, faReadOnly));
    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(HasAttr(file, faReadOnly));
    // With a mask of several flags every flag must be set, so a read-only file that is not a
    // folder gives false.
    EXPECT_FALSE(HasAttr(file, faReadOnly | faDirectory));
    // A name starting with a dot counts as hidden.
    EXPECT_TRUE(HasAttr(Write(".dot", ""), faHidden));
    // A missing file gives false even for the empty mask 0.
    EXPECT_FALSE(HasAttr(Path("none"), 0));
    EXPECT_EQ(GetTempDir().back(), '/');
}

TEST_F(FileUtilTest, LocksOfTwoHandlesOnOneFileConflictOnlyWhereTheyOverlap)
{
    const String file = Write("locked.dat", String(100, 'x'));
    // Two separate opens of one file in the same process; the expectations below require
    // byte-range locks taken through the two handles to conflict with each other.
    const int first = ::open(file.c_str(), O_RDWR);
    const int second = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);

    EXPECT_EQ(FileLock(first, 0, 50), 0);
    // Bytes 40 to 59 overlap the first handle's bytes 0 to 49, so the lock is refused with EAGAIN
    // rather than blocking.
    EXPECT_EQ(FileLock(second, 40, 20), EAGAIN);
    // Bytes 50 to 99 only touch the first range, so they do not conflict.
    EXPECT_EQ(FileLock(second, 50, 50), 0);
    EXPECT_EQ(FileUnlock(first, 0, 50), 0);
    // Once bytes 0 to 49 are unlocked, bytes 40 to 49 are free for the second handle.
    EXPECT_EQ(FileLock(second, 40, 10), 0);
    // An invalid handle is reported as EBADF in the return value instead of being thrown.
    EXPECT_EQ(FileLock(-1, 0, 1), EBADF);
    ::close(first);
    ::close(second);
}

TEST_F(FileUtilTest, TheFolderBrowserAsksThePlatformsDirectoryDialog)
{
    vt::DialogResponder responder;
    // Answers are used in order: the first call gets the chosen path with a trailing slash, and
    // the second call gets Cancel.
    responder.AnswerFile(Path("chosen") + "/").Answer(mrCancel);
    String folder = Path("");
    EXPECT_TRUE(BrowseDirectory(folder, "Pick the camp folder"));
    // The answer's trailing slash is stripped from the folder handed back.
    EXPECT_EQ(folder, Path("chosen"));
    EXPECT_EQ(responder.Last().Kind, "SelectDirectory");
    EXPECT_EQ(responder.Last().Caption, "Pick the camp folder");
    // The existing start folder is offered to the dialog as the initial file name.
    EXPECT_EQ(responder.Last().FileName, Path(""));

    folder = Path("missing");  // a folder that does not exist is not offered
    // This call takes the queued Cancel, so it returns false and leaves the variable unchanged;
    // since the start folder is missing, an empty name is offered instead.
    EXPECT_FALSE(BrowseDirectory(folder, ""));
    EXPECT_EQ(folder, Path("missing"));
    EXPECT_EQ(responder.Last().FileName, "");
}

// The real browser: its start on FolderName, each selection change with OK following whether
// the folder exists, and the choice taken with OK.
TEST_F(FileUtilTest, TheFolderBrowsersEventsFollowTheSelectionAndOKOnlyTakesAnExistingFolder)
{
    // The accented folder name checks that non-ASCII UTF-8 names survive the round trip through
    // QString::fromStdString and back to Selection().
    fs::create_directories(Path("Été camp"));
    fs::create_directories(Path("gone"));
    TBrowseFolderDlg browser(nullptr);
    browser.SetDialogText("Pick the camp folder");
    // The trailing slash given here must not appear in Selection() or FolderName().
    browser.SetFolderName(Path("Été camp") + "/");
    std::vector<String> events;
    browser.OnInitialized = [&](TObject*) { events.push_back("init " + browser.Selection()); };
    browser.OnSelChanged = [&](TObject*) { events.push_back("sel " + browser.Selection()); };
    vt::testing::ModalDialogDriver driver([&](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeView*>();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(tree && buttons);
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        // When the dialog first appears, the selection event for the start folder has already
        // fired, followed by the initialized event.
        EXPECT_EQ(events, (std::vector<String>{"sel " + Path("Été camp"), "init " + Path("Été camp")}));
        EXPECT_TRUE(ok->isEnabled());

        // The persistent index is taken while "gone" still exists, so the tree can still select it
        // after the folder is deleted.
        const QPersistentModelIndex gone = model->index(QString::fromStdString(Path("gone")));
        fs::remove(Path("gone"));  // removed while the tree still lists it
        tree->setCurrentIndex(gone);
        EXPECT_EQ(events.back(), "sel " + Path("gone"));
        // OK follows whether the selected folder exists now, not whether the tree lists it.
        EXPECT_FALSE(ok->isEnabled());
        tree->setCurrentIndex(QModelIndex());
        // With no current index, the selection is empty and OK stays disabled.
        EXPECT_EQ(events.back(), "sel ");
        EXPECT_FALSE(ok->isEnabled());
        tree->setCurrentIndex(model->index(QString::fromStdString(Path("Été camp"))));
        EXPECT_EQ(events.back(), "sel " + Path("Été camp"));
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    // Execute is true only because OK was clicked on an existing folder, and that folder becomes
    // FolderName.
    EXPECT_TRUE(browser.Execute());
    EXPECT_TRUE(driver.Ran());
    EXPECT_EQ(browser.FolderName(), Path("Été camp"));
    EXPECT_EQ(browser.Selection(), Path("Été camp"));
}

TEST_F(FileUtilTest, TheFolderBrowserIsCentredByPositionAndHasAHelpButtonOnlyWithAHelpContext)
{
    TForm form(nullptr);
    // An active form in the top-left corner gives dpDefault a position other than the screen
    // centre, so the two cases can be told apart.
    form.SetBounds(0, 0, 200, 100);
    form.Show();
    Screen->SetActiveForm(&form);
    std::vector<std::pair<WORD, LPARAM>> helpAsked;
    // Every help request is recorded. Setting callHelp to false stops any further help handling,
    // so clicking Help never leaves the dialog waiting on an outside help viewer.
    Application->OnHelp = [&](WORD command, LPARAM data, bool& callHelp) {
        helpAsked.emplace_back(command, data);
        callHelp = false;
        return true;
    };
    struct Case {
        TDialogPosition Position;
        int HelpContext;
    } cases[] = {{dpScreenCenter, 0}, {dpScreenCenter, 42}, {dpDefault, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.HelpContext);
        TBrowseFolderDlg browser(nullptr);
        browser.SetPosition(c.Position);
        browser.SetHelpContext(c.HelpContext);
        vt::testing::ModalDialogDriver driver([&](QDialog* dialog) {
            const QPoint screenCentre = dialog->screen()->availableGeometry().center();
            const QPoint centre = dialog->frameGeometry().center();
            // Within one pixel (Manhattan distance) of the centre of the screen's available area
            // counts as centred; this must hold exactly when the position is dpScreenCenter.
            EXPECT_EQ((centre - screenCentre).manhattanLength() <= 1, c.Position == dpScreenCenter)
                << centre.x() << "," << centre.y() << " screen " << screenCentre.x() << "," << screenCentre.y()
                << " size " << dialog->width() << "x" << dialog->height();
            QPushButton* help = nullptr;
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == "&Help")
                    help = button;
            ASSERT_EQ(help != nullptr, c.HelpContext != 0);
            if (help)
                help->click();
        });
        // The driver never presses OK, so every run of the browser returns false.
        EXPECT_FALSE(browser.Execute());
        EXPECT_TRUE(driver.Ran());
    }
    // Application and Screen are shared by all tests, so the handler and the active form are reset
    // here.
    Application->OnHelp = nullptr;
    Screen->SetActiveForm(nullptr);
    // The first case had no Help button to click, so only contexts 42 and 7 were reported, each
    // with HELP_CONTEXT.
    EXPECT_EQ(helpAsked, (std::vector<std::pair<WORD, LPARAM>>{{HELP_CONTEXT, 42}, {HELP_CONTEXT, 7}}));
}

// Runs a step on the event loop, which the file operator turns between blocks.
class Later {
public:
    // The window handler runs the step for whatever message arrives. The single posted WM_USER
    // therefore runs it once, on the first turn of the event loop, which happens inside the file
    // operator's Execute.
    explicit Later(std::function<void()> step)
        : FStep(std::move(step)), FWindow(AllocateHWnd([this](TMessage&) { FStep(); }))
    {
        PostMessage(FWindow, WM_USER, 0, 0);
    }
    // The handler captures this, so a Later must stay in place, unmoved, until the posted message
    // has been handled; destroying it removes the window.
    ~Later() { DeallocateHWnd(FWindow); }

private:
    std::function<void()> FStep;
    HWND FWindow;
};

// Looks among the open forms for one whose caption equals the title, and returns nullptr when none
// matches, for example after the progress window has closed.
TCustomForm* ProgressWindow(const String& title)
{
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->Caption() == title)
            return Screen->Forms(i);
    return nullptr;
}

TEST_F(FileUtilTest, TheOperatorsProgressWindowShowsTheBytesAndItsCancelLeavesTheTargetAsItWas)
{
    // 10 × 8192 = 81920 bytes make ten blocks, so the posted cancel step lands after the first
    // block with nine still to go.
    const String big = Write("src/big.bin", String(10 * 8192, 'n'));
    Write("src/small.txt", "s");
    const String old = Write("dst/big.bin", "old");

    TForm other(nullptr);
    other.Show();
    int shownPosition = -1;
    bool otherEnabled = true;
    // The step runs while the copy is in progress. It records whether the other form is disabled
    // and what the progress bar shows, then clicks Cancel on the progress window.
    Later cancel([&] {
        otherEnabled = other.Enabled();
        TCustomForm* window = ProgressWindow("Copying camp files");
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < window->ComponentCount(); ++i)
            if (auto* bar = dynamic_cast<TProgressBar*>(window->Components(i)))
                shownPosition = bar->Position();
        vt::ClickControl(static_cast<TControl*>(window->FindComponent("CancelButton")));
    });
    TVtFileOperator op(nullptr);
    // The sources are a mask and a plain name joined by ";". flNoConfirmation lets the existing
    // dst/big.bin be replaced without a question.
    op.SetSource(Path("src/*.bin") + ";" + Path("src/small.txt"));
    op.SetDestination(Path("dst"));
    op.SetProgressTitle("Copying camp files");
    op.SetOptions({flNoConfirmation});
    EXPECT_FALSE(op.Execute());
    EXPECT_TRUE(op.Aborted());
    // 8192 is one block out of the 81921 bytes of both files together, so the bar counts the whole
    // operation rather than one file.
    EXPECT_EQ(shownPosition, 8192);  // the first block, of the whole operation's bytes
    EXPECT_FALSE(otherEnabled);
    // The other form is disabled while the progress window is shown and enabled again afterwards.
    EXPECT_TRUE(other.Enabled());
    EXPECT_EQ(Read(old), "old");
    // The cancelled copy leaves the old big.bin untouched, with no temporary file beside it and
    // small.txt not copied.
    EXPECT_EQ(Names("dst"), std::vector<String>{"big.bin"});
    EXPECT_EQ(ProgressWindow("Copying camp files"), nullptr);

    // The Later posted only one message, so this second run is not cancelled and completes both
    // files.
    EXPECT_TRUE(op.Execute());
    EXPECT_FALSE(op.Aborted());
    EXPECT_EQ(Read(old), Read(big));
    EXPECT_EQ(Read(Path("dst/small.txt")), "s");
}

TEST_F(FileUtilTest, TheOperatorAsksBeforeReplacingOrRenamesOnCollision)
{
    Write("src/a.txt", "new a");
    Write("src/b.txt", "new b");
    Write("dst/a.txt", "old a");
    Write("dst/b.txt", "old b");
    TVtFileOperator op(nullptr);
    // The two sources are joined with "|". Without flNoConfirmation each collision asks once: No
    // keeps the old a.txt, and Yes replaces b.txt.
    op.SetSource(Path("src/a.txt") + "|" + Path("src/b.txt"));
    op.SetDestination(Path("dst"));
    op.SetOptions({flSilent});
    {
        vt::DialogResponder responder;
        responder.Answer(mrNo).Answer(mrYes);
        EXPECT_TRUE(op.Execute());
        EXPECT_EQ(responder.Shown().at(0).Text, "Replace the existing file " + Path("dst/a.txt") + "?");
    }
    EXPECT_EQ(Read(Path("dst/a.txt")), "old a");
    EXPECT_EQ(Read(Path("dst/b.txt")), "new b");

    op.SetOptions({flSilent, flRenameOnCollision});
    // Each run with rename on collision finds a.txt and b.txt taken. The first run writes "Copy of
    // ..." and the second "Copy (2) of ...", since "Copy of" is then taken too.
    EXPECT_TRUE(op.Execute());
    EXPECT_TRUE(op.Execute());
    EXPECT_EQ(Names("dst"), (std::vector<String>{"Copy (2) of a.txt", "Copy (2) of b.txt", "Copy of a.txt",
                                                 "Copy of b.txt", "a.txt", "b.txt"}));

    // A failure is shown and reported, not swallowed.
    op.SetSource(Path("src/none.txt"));
    op.SetOptions({flSilent});
    vt::DialogResponder responder;
    responder.Answer(mrOk);
    // A missing source is shown in a message box and makes Execute return false. Aborted stays
    // false, because a failure is not a cancel.
    EXPECT_FALSE(op.Execute());
    EXPECT_FALSE(op.Aborted());
    EXPECT_EQ(responder.Last().Text, "Cannot open file " + Path("src/none.txt"));
}

// A folder moved onto a folder of the same name cannot be renamed there and is copied: the one
// answer covers it, and its source goes only with the copy complete.
TEST_F(FileUtilTest, AMoveAskedOnceKeepsItsSourceUnlessTheCopyIsComplete)
{
    Write("src/roster/a.txt", "new a");
    Write("src/roster/b.txt", "new b");
    Write("dst/roster/a.txt", "old a");
    TVtFileOperator op(nullptr);
    op.SetOperation(foMove);
    op.SetOptions({flSilent});
    op.SetSource(Path("src/roster"));
    op.SetDestination(Path("dst"));
    {
        vt::DialogResponder responder;
        // The one question is about the whole folder. No leaves both trees as they were and is
        // still reported as success.
        responder.Answer(mrNo);
        EXPECT_TRUE(op.Execute());
        EXPECT_EQ(responder.Shown().size(), 1u);
    }
    EXPECT_EQ(Read(Path("src/roster/a.txt")), "new a");
    EXPECT_EQ(Read(Path("dst/roster/a.txt")), "old a");
    {
        vt::DialogResponder responder;
        // Only the first answer is used: a second question would get No and keep the source. The
        // folder moves, its source is removed, and b.txt arrives as well.
        responder.Answer(mrYes).Answer(mrNo);  // a second question would get No
        EXPECT_TRUE(op.Execute());
        ASSERT_EQ(responder.Shown().size(), 1u);
        EXPECT_EQ(responder.Shown()[0].Text, "Replace the existing file " + Path("dst/roster") + "?");
    }
    EXPECT_FALSE(fs::exists(dir / "src/roster"));
    EXPECT_EQ(Read(Path("dst/roster/a.txt")), "new a");
    EXPECT_EQ(Read(Path("dst/roster/b.txt")), "new b");

    // A copy that fails part way (a file stands where a folder must go) keeps the source.
    Write("src/camp/sub/x.txt", "x");
    Write("dst/camp/keep.txt", "k");
    // A file named "sub" blocks the folder the copy needs, so the copy fails part way, and the
    // source must not be deleted.
    Write("dst/camp/sub", "a file");
    op.SetSource(Path("src/camp"));
    op.SetOptions({flSilent, flNoConfirmation, flNoErrorUI});
    EXPECT_FALSE(op.Execute());
    EXPECT_FALSE(op.Aborted());
    EXPECT_EQ(Read(Path("src/camp/sub/x.txt")), "x");
}

TEST_F(FileUtilTest, TheOperatorMovesRenamesAndDeletesIntoTheTrashWhenUndoIsAllowed)
{
    Write("m/one.txt", "1");
    Write("m/sub/two.txt", "2");
    TVtFileOperator op(nullptr);
    op.SetOptions({flSilent});
    op.SetOperation(foMove);
    op.SetSource(Path("m/sub"));
    // "moved" does not exist yet, so the folder arrives under that name, and two.txt sits directly
    // inside it.
    op.SetDestination(Path("moved"));
    EXPECT_TRUE(op.Execute());
    EXPECT_EQ(Read(Path("moved/two.txt")), "2");

    op.SetOperation(foRename);
    op.SetSource(Path("m/one.txt"));
    // A bare destination name renames the item inside its own folder.
    op.SetDestination("renamed.txt");
    EXPECT_TRUE(op.Execute());
    EXPECT_EQ(Names("m"), std::vector<String>{"renamed.txt"});

    op.SetOperation(foDelete);
    // With flAllowUndo the file goes to the trash under XDG_DATA_HOME. Its bytes go in Trash/files
    // and a .trashinfo in Trash/info records the original absolute path.
    op.SetOptions({flSilent, flAllowUndo});
    op.SetSource(Path("m/renamed.txt"));
    EXPECT_TRUE(op.Execute());
    EXPECT_FALSE(FileExists(Path("m/renamed.txt")));
    EXPECT_EQ(Read(Path("data/Trash/files/renamed.txt")), "1");
    EXPECT_NE(Read(Path("data/Trash/info/renamed.txt.trashinfo")).find("Path=" + Path("m/renamed.txt")), String::npos);

    // Without flAllowUndo the folder is deleted outright. flNoErrorUI keeps the failing second
    // delete from opening a message box.
    op.SetOptions({flSilent, flNoErrorUI});
    op.SetSource(Path("moved"));
    EXPECT_TRUE(op.Execute());
    EXPECT_FALSE(fs::exists(dir / "moved"));
    EXPECT_FALSE(op.Execute());  // gone already: a failure, without a message box
}

// Names are taken exactly as given, relative ones too: an operation on a hostile name touches
// that item alone, into the destination named, and one on a name that is not there fails without
// touching the look-alike file beside it.
class HostileNameTest : public FileUtilTest {
protected:
    // The working folder becomes w, so relative names in the tests resolve there. TearDown
    // restores the previous working folder before the base removes the test folder.
    void SetUp() override
    {
        FileUtilTest::SetUp();
        fs::create_directories(dir / "w");
        before = fs::current_path();
        fs::current_path(dir / "w");
    }
    void TearDown() override
    {
        fs::current_path(before);
        FileUtilTest::TearDown();
    }
    // The working folder afresh, holding the look-alikes "report.txt", "notes" and the folder "out".
    void Reset()
    {
        for (const auto& e : fs::directory_iterator(dir / "w"))
            fs::remove_all(e.path());
        Write("w/report.txt", "look-alike");
        Write("w/notes", "look-alike");
        fs::create_directories(dir / "w/out");
    }
    static bool Run(TFileOperation operation, const String& source, const String& dest, TFileOperFlags options)
    {
        TVtFileOperator op(nullptr);
        op.SetOperation(operation);
        // Silent, no confirmation and no error box are always added, so no dialog can block a run
        // and every outcome shows only in the return value and the tree.
        op.SetOptions(options + TFileOperFlags{flSilent, flNoConfirmation, flNoErrorUI});
        op.SetSource(source);
        op.SetDestination(dest);
        return op.Execute();
    }
    std::vector<String> Tree() const
    {
        std::vector<String> paths;
        // All paths under w, relative and sorted, so one comparison covers both what was left and
        // what was added.
        for (const auto& e : fs::recursive_directory_iterator(dir / "w"))
            paths.push_back(e.path().lexically_relative(dir / "w").string());
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    static std::vector<String> Sorted(std::vector<String> paths)
    {
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    fs::path before;
};

// Describes one operation for the name tests: SourceStays means the named item must still be there
// afterwards, and LandsInOut means a copy of it must appear inside "out".
struct NamedOperation {
    const char* What;
    TFileOperation Operation;
    TFileOperFlags Options;
    bool SourceStays;
    bool LandsInOut;
};

const NamedOperation namedOperations[] = {
    {"delete", foDelete, {}, false, false},
    {"delete into the trash", foDelete, {flAllowUndo}, false, false},
    {"copy", foCopy, {}, true, true},
    {"move", foMove, {}, false, true},
};

TEST_F(HostileNameTest, OnlyTheItemNamedIsTouched)
{
    // Each name is one real item spelled exactly so. Blanks, tabs, ";" and "|" (list separators in
    // other tests), brackets and a leading dash must all be taken literally, never trimmed, split,
    // matched as a pattern or read as an option.
    const String names[] = {"report.txt ", " report.txt", "report.txt\t", "\treport.txt", " ", "report.txt;",
                            "notes;report.txt", "notes|report.txt", "[report].txt", "-report.txt", "-rf"};
    for (const NamedOperation& op : namedOperations)
        for (const String& name : names) {
            SCOPED_TRACE(String(op.What) + " \"" + name + "\"");
            Reset();
            Write("w/" + name, "named");
            EXPECT_TRUE(Run(op.Operation, name, "out", op.Options));
            std::vector<String> left{"notes", "out", "report.txt"};
            if (op.SourceStays)
                left.push_back(name);
            if (op.LandsInOut)
                left.push_back("out/" + name);
            EXPECT_EQ(Tree(), Sorted(left));
            // The look-alikes keep their contents, so the operation never fell back to a similar
            // name.
            EXPECT_EQ(Read("report.txt"), "look-alike");
            EXPECT_EQ(Read("notes"), "look-alike");
            if (op.LandsInOut) {
                EXPECT_EQ(Read("out/" + name), "named");
            }
        }
}

TEST_F(HostileNameTest, ANameThatIsNotThereFailsAndTouchesNothing)
{
    // None of these names exist, but each looks like an existing name once trimmed or once a
    // leading dash is dropped. The operation must fail and leave the tree exactly as Reset made
    // it.
    const String names[] = {"report.txt ", " report.txt", "report.txt\t", "\treport.txt", " notes", "-notes"};
    for (const NamedOperation& op : namedOperations)
        for (const String& name : names) {
            SCOPED_TRACE(String(op.What) + " \"" + name + "\"");
            Reset();
            EXPECT_FALSE(Run(op.Operation, name, "out", op.Options));
            EXPECT_EQ(Tree(), (std::vector<String>{"notes", "out", "report.txt"}));
        }
}

// A destination with blanks around it is another name than the folder beside it.
TEST_F(HostileNameTest, TheDestinationIsTheOneNamed)
{
    for (TFileOperation operation : {foCopy, foMove})
        for (const String dest : {"out ", " out", "out\t"}) {
            SCOPED_TRACE(dest);
            Reset();
            EXPECT_TRUE(Run(operation, "report.txt", dest, {}));
            EXPECT_EQ(Read(dest), "look-alike");
            EXPECT_TRUE(fs::is_empty(dir / "w/out"));
        }
}

TEST_F(FileUtilTest, LinksAreDesktopEntriesInTheSpecialFolder)
{
    // The space in the program's path is why Exec must quote it. The expected text shows Icon
    // carries the same path without quotes.
    const String program = Write("bin/camp tool", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    // For CSIDL_PROGRAMS the entry is written to applications under XDG_DATA_HOME, named after the
    // link text, with Type=Application.
    CreateFileLink(program, "Camp Tool", CSIDL_PROGRAMS);
    const String entry = Read(Path("data/applications/Camp Tool.desktop"));
    EXPECT_EQ(entry, "[Desktop Entry]\nType=Application\nExec=\"" + program + "\"\nName=Camp Tool\nIcon=" + program + "\n");

    CreateFileLink(Write("roster.txt", ""), "Roster", CSIDL_STARTUP);
    EXPECT_NE(Read(Path("config/autostart/Roster.desktop")).find("Type=Link\nURL=file://" + Path("roster.txt")),
              String::npos);
    DeleteFileLink("Roster", CSIDL_STARTUP);
    EXPECT_FALSE(FileExists(Path("config/autostart/Roster.desktop")));
}

// A file system of its own (a tmpfs mounted for the test, as a USB stick would be): its items go
// to the trash at its top directory. Mounting needs the rights CI has; elsewhere the tests skip.
class OtherFileSystemTest : public FileUtilTest {
protected:
    void SetUp() override
    {
        FileUtilTest::SetUp();
        // The argument is 4 << 20, which is 4194304. If the mount cannot be made, the test skips
        // with the reason the mount gives.
        stick = std::make_unique<vt::test::ScratchMount>(4 << 20);
        if (!stick->Mounted())
            GTEST_SKIP() << stick->Why();
    }
    // Names are joined to Folder() by plain concatenation, with no separator added.
    String OnStick(const String& name) const { return stick->Folder() + name; }
    String WriteOnStick(const String& name, const String& content)
    {
        fs::create_directories(fs::path(OnStick(name)).parent_path());
        std::ofstream(OnStick(name), std::ios::binary) << content;
        return OnStick(name);
    }
    std::vector<String> NamesOnStick() const
    {
        std::vector<String> names;
        for (const auto& e : fs::directory_iterator(stick->Folder()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Deletes one path into the trash silently. Questions asked along the way still go to any
    // active DialogResponder.
    static bool DeleteWithUndo(const String& path)
    {
        TVtFileOperator op(nullptr);
        op.SetOperation(foDelete);
        op.SetOptions({flSilent, flAllowUndo});
        op.SetSource(path);
        return op.Execute();
    }

    std::unique_ptr<vt::test::ScratchMount> stick;
};

TEST_F(OtherFileSystemTest, ADeletedFileGoesToTheTrashOfItsFileSystemsTopDirectory)
{
    const String uid = std::to_string(::getuid());
    struct Case {
        const char* Prepare;  // what the administrator left at the top directory
        String Trash;
    } cases[] = {{"none", ".Trash-" + uid},
                 {"sticky", ".Trash/" + uid},
                 {"not sticky", ".Trash-" + uid},
                 {"link", ".Trash-" + uid}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Prepare);
        // Both trash candidates are removed on each pass, so one case's trash cannot be picked up
        // by the next.
        fs::remove_all(OnStick(".Trash"));
        fs::remove_all(OnStick(".Trash-" + uid));
        if (String(c.Prepare) == "sticky" || String(c.Prepare) == "not sticky") {
            fs::create_directories(OnStick(".Trash"));
            ::chmod(OnStick(".Trash").c_str(), String(c.Prepare) == "sticky" ? 01777 : 0777);
        } else if (String(c.Prepare) == "link") {
            fs::create_directories(OnStick("elsewhere"));
            fs::create_directory_symlink(OnStick("elsewhere"), OnStick(".Trash"));
        }
        const String file = WriteOnStick("rosters/Zoë's list.txt", "roster");
        EXPECT_TRUE(DeleteWithUndo(file));
        EXPECT_FALSE(FileExists(file));
        const String trash = OnStick(c.Trash);
        EXPECT_EQ(Read(trash + "/files/Zoë's list.txt"), "roster");
        const String info = Read(trash + "/info/Zoë's list.txt.trashinfo");
        // On this file system the recorded path is relative to its top directory and
        // percent-encoded as UTF-8: ë becomes %C3%AB, the apostrophe %27 and the space %20.
        EXPECT_NE(info.find("\nPath=rosters/Zo%C3%AB%27s%20list.txt\n"), String::npos) << info;
        // The trash folder is created with exactly owner read, write and search permission (0700).
        EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    // The home trash under XDG_DATA_HOME is never used for items on this file system.
    EXPECT_FALSE(fs::exists(dir / "data/Trash/info"));  // nothing went to the home trash
}

TEST_F(OtherFileSystemTest, WithoutATrashThereTheUserIsAskedBeforeDeletingForGood)
{
    const String uid = std::to_string(::getuid());
    // A plain file holds the name of the per-user trash folder, so no trash can be made there.
    WriteOnStick(".Trash-" + uid, "a file where the trash would go");
    const String file = WriteOnStick("old.txt", "old");
    {
        vt::DialogResponder responder;
        responder.Answer(mrNo);
        EXPECT_FALSE(DeleteWithUndo(file));
        // With no trash available, the user is asked whether to delete the file for good, and No
        // makes the delete fail.
        EXPECT_EQ(responder.Last().Text, file + " cannot be moved to the trash. Delete it for good?");
    }
    EXPECT_EQ(Read(file), "old");
    // The refused delete leaves no partial record, such as an info file or a trash folder, on the
    // stick.
    EXPECT_EQ(NamesOnStick(), (std::vector<String>{".Trash-" + uid, "old.txt"}));  // no record left behind
    {
        vt::DialogResponder responder;
        responder.Answer(mrYes);
        // Yes deletes the file outright.
        EXPECT_TRUE(DeleteWithUndo(file));
    }
    EXPECT_FALSE(FileExists(file));
}

// Moving across file systems copies: one question, and the source goes after the copy.
TEST_F(OtherFileSystemTest, AMoveOntoAnotherFileSystemAsksOnce)
{
    const String source = Write("camp.txt", "new");
    WriteOnStick("camp.txt", "old");
    TVtFileOperator op(nullptr);
    op.SetOperation(foMove);
    op.SetOptions({flSilent});
    op.SetSource(source);
    op.SetDestination(stick->Folder());
    vt::DialogResponder responder;
    responder.Answer(mrYes);
    EXPECT_TRUE(op.Execute());
    // The file cannot be renamed across file systems, so it is copied, with one question for the
    // collision, and the source is removed after the copy.
    EXPECT_EQ(responder.Shown().size(), 1u);
    EXPECT_EQ(Read(OnStick("camp.txt")), "new");
    EXPECT_FALSE(FileExists(source));
}


// Hostile trees on the scratch tmpfs: names that look like masks, folders copied into themselves,
// links, special files, unreadable folders and the longest names.
class HostileTreeTest : public OtherFileSystemTest {
protected:
    // Every path under the stick's folder, relative, links shown with what they name.
    std::vector<String> Tree(const String& sub = "") const
    {
        std::vector<String> paths;
        const fs::path root = OnStick(sub);
        for (auto e = fs::recursive_directory_iterator(root); e != fs::recursive_directory_iterator(); ++e) {
            String line = e->path().lexically_relative(root).string();
            if (e->is_symlink())
                line += " -> " + fs::read_symlink(e->path()).string();
            paths.push_back(line);
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // Only flSilent is set by default, so questions and errors still show and must be answered
    // through a DialogResponder.
    bool Run(TFileOperation operation, const String& source, const String& dest, TFileOperFlags options = {flSilent})
    {
        TVtFileOperator op(nullptr);
        op.SetOperation(operation);
        op.SetOptions(options);
        op.SetSource(source);
        op.SetDestination(dest);
        return op.Execute();
    }
};

TEST_F(HostileTreeTest, ANameWithSquareBracketsIsItselfAndNoPattern)
{
    struct Case {
        const char* What;
        std::function<bool(const String& name)> Act;
        std::vector<String> Left;
    } cases[] = {
        {"delete", [&](const String& n) { return Run(foDelete, n, "", {flSilent, flNoConfirmation}); },
         {"out", "report1.txt"}},
        {"delete files", [](const String& n) { return DeleteFiles(n); }, {"out", "report1.txt"}},
        {"move", [&](const String& n) { return Run(foMove, n, OnStick("out")); },
         {"out", "out/report[1].txt", "report1.txt"}},
        {"copy", [&](const String& n) { return Run(foCopy, n, OnStick("out")); },
         {"out", "out/report[1].txt", "report1.txt", "report[1].txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(OnStick("out"));
        fs::create_directories(OnStick("out"));
        WriteOnStick("report1.txt", "one");
        WriteOnStick("report[1].txt", "bracketed");
        // Each action names "report[1].txt", which is also a glob pattern matching "report1.txt".
        // Only the bracketed file may be affected, and report1.txt keeps "one".
        EXPECT_TRUE(c.Act(OnStick("report[1].txt")));
        EXPECT_EQ(Tree(), c.Left);
        EXPECT_EQ(Read(OnStick("report1.txt")), "one");
    }
    // "?" matches exactly one character, so report1.txt goes. report[1].txt has three characters
    // there and survives, and the copy in out is not in the folder searched.
    EXPECT_TRUE(DeleteFiles(OnStick("report?.txt")));  // "?" and "*" are still masks
    EXPECT_EQ(Tree(), (std::vector<String>{"out", "out/report[1].txt", "report[1].txt"}));
}

TEST_F(HostileTreeTest, AFolderIsNotCopiedOrMovedIntoItself)
{
    WriteOnStick("d/file.txt", "x");
    fs::create_directories(OnStick("d/sub"));
    // "through" is a link to d, so copying it into d would be copying d into itself.
    fs::create_directory_symlink(OnStick("d"), OnStick("through"));
    const std::vector<String> before = Tree();
    struct Case {
        TFileOperation Operation;
        String Source, Dest, Message;
    } cases[] = {
        {foCopy, "d", "d/sub", "Cannot copy the folder " + OnStick("d") + " into itself"},
        {foMove, "d", "d/sub", "Cannot move the folder " + OnStick("d") + " into itself"},
        {foCopy, "through", "d", "Cannot copy the folder " + OnStick("through") + " into itself"},
        {foCopy, "d", "d", "Cannot copy the folder " + OnStick("d") + " into itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source + " into " + c.Dest);
        vt::DialogResponder responder;
        responder.Answer(mrOk);
        EXPECT_FALSE(Run(c.Operation, OnStick(c.Source), OnStick(c.Dest), {flSilent, flNoConfirmation}));
        EXPECT_EQ(responder.Last().Text, c.Message);
        // Each refusal is reported by message box, returns false, and changes nothing on the
        // stick, link included.
        EXPECT_EQ(Tree(), before);
    }
}

// Copied onto its own parent with rename on collision, a folder becomes "Copy of" it.
TEST_F(HostileTreeTest, AFolderCopiedOntoItsParentWithRenameOnCollisionBecomesACopyOfItself)
{
    WriteOnStick("d/file.txt", "x");
    // The destination is d's own parent, so d collides with itself there. With rename on collision
    // it is copied as "Copy of d" instead of being refused as a copy into itself.
    EXPECT_TRUE(Run(foCopy, OnStick("d"), stick->Folder(), {flSilent, flRenameOnCollision}));
    EXPECT_EQ(Tree(), (std::vector<String>{"Copy of d", "Copy of d/file.txt", "d", "d/file.txt"}));
}

TEST_F(HostileTreeTest, LinksInsideAFolderAreCopiedAsLinks)
{
    WriteOnStick("big/huge.bin", String(100000, 'b'));
    WriteOnStick("d/file.txt", "x");
    // The three links point up with "..", at a name that does not exist, and at a large folder by
    // absolute path. None may be followed: following "up" would recurse into the stick, and
    // following "big" would copy huge.bin.
    fs::create_directory_symlink("..", OnStick("d/up"));
    fs::create_symlink("nowhere.txt", OnStick("d/dangling"));
    fs::create_directory_symlink(OnStick("big"), OnStick("d/big"));
    EXPECT_TRUE(Run(foCopy, OnStick("d"), OnStick("copy")));
    EXPECT_EQ(Tree("copy"), (std::vector<String>{"big -> " + OnStick("big"), "dangling -> nowhere.txt",
                                                  "file.txt", "up -> .."}));
    // The original large file is still whole after the copy.
    EXPECT_EQ(Read(OnStick("big/huge.bin")).size(), 100000u);
}

// A copy onto a link writes through it: the link stays and the file it names gets the bytes, as a
// copy onto a link does on the system the routines come from. A link among the entries of a copied
// folder replaces a link of that name.
TEST_F(HostileTreeTest, ACopyOntoALinkWritesThroughIt)
{
    const String source = WriteOnStick("new.txt", "new");
    WriteOnStick("target/real.txt", "old");
    fs::create_symlink(OnStick("target/real.txt"), OnStick("link.txt"));
    // The destination is a link to a file, so the bytes go into the file it names while the link
    // itself stays a link.
    CopyFile(source, OnStick("link.txt"));
    EXPECT_TRUE(fs::is_symlink(OnStick("link.txt")));
    EXPECT_EQ(Read(OnStick("target/real.txt")), "new");

    WriteOnStick("d/real.txt", "newer");
    // The file operator writes through the link the same way, with flNoConfirmation replacing the
    // existing contents without a question.
    EXPECT_TRUE(Run(foCopy, OnStick("d/real.txt"), OnStick("link.txt"), {flSilent, flNoConfirmation}));
    EXPECT_EQ(Read(OnStick("target/real.txt")), "newer");

    fs::create_symlink("elsewhere", OnStick("d/link"));
    fs::create_directories(OnStick("e"));
    fs::create_symlink("before", OnStick("e/link"));
    EXPECT_TRUE(Run(foCopy, OnStick("d"), OnStick("e"), {flSilent, flNoConfirmation}));
    // The link inside d arrives in the copy as a link with its own relative target, not as a copy
    // of anything it names.
    EXPECT_EQ(fs::read_symlink(OnStick("e/d/link")).string(), "elsewhere");
}

TEST_F(HostileTreeTest, ANamedPipeIsRefusedWithAMessageAndNothingIsWritten)
{
    WriteOnStick("d/file.txt", "x");
    // A named pipe cannot be copied as a file. Copying a folder that holds one must be refused up
    // front, naming the pipe.
    ASSERT_EQ(::mkfifo(OnStick("d/pipe").c_str(), 0644), 0);
    fs::create_directory_symlink(OnStick("d"), OnStick("through"));
    const std::vector<String> before = Tree();
    auto refusal = [](const String& pipe) { return pipe + " is no file, folder or link and is not copied"; };
    // The pipe is named through the path the user gave, so via "through" the message says
    // through/pipe.
    for (const String source : {"d", "through"}) {  // the folder, and the folder through a link
        SCOPED_TRACE(source);
        vt::DialogResponder responder;
        responder.Answer(mrOk);
        EXPECT_FALSE(Run(foCopy, OnStick(source), OnStick("copy")));
        EXPECT_EQ(responder.Last().Text, refusal(OnStick(source + "/pipe")));
    }
    // No "copy" folder or partial copy is left from either refused run.
    EXPECT_EQ(Tree(), before);
    try {
        CopyFile(OnStick("d/pipe"), OnStick("pipe.copy"));
        FAIL() << "a named pipe was copied";
    } catch (const EFOpenError& e) {
        // CopyFile refuses the pipe with EFOpenError and the same message text.
        EXPECT_EQ(e.Message(), refusal(OnStick("d/pipe")));
    }
    EXPECT_EQ(Tree(), before);
}

// Names up to the longest a file system takes copy, the temporary name beside them included.
TEST_F(HostileTreeTest, TheLongestNamesCopy)
{
    fs::create_directories(OnStick("out"));
    // 255 is the common upper limit for one file name on Linux file systems. 247 and 248 cover
    // names a few characters below it.
    for (std::size_t length : {247u, 248u, 255u}) {
        SCOPED_TRACE(length);
        const String name(length, 'n');
        const String source = WriteOnStick(name, "long");
        // Each length is copied twice: once by CopyFile and, after that copy is removed, once by
        // the operator.
        CopyFile(source, OnStick("out"));
        EXPECT_EQ(Read(OnStick("out/" + name)), "long");
        fs::remove(OnStick("out/" + name));
        EXPECT_TRUE(Run(foCopy, source, OnStick("out")));
        EXPECT_EQ(Read(OnStick("out/" + name)), "long");
        fs::remove(source);
    }
    // Three names, one per length, remain in out, with no temporary file left beside them.
    EXPECT_EQ(Tree("out").size(), 3u);  // no temporary file left beside them
}

// An ordinary user's copy of a folder with an unreadable subfolder: refused, nothing written,
// and no exception of the standard library escapes. Runs in a child process under another uid.
TEST_F(HostileTreeTest, AnOrdinaryUsersCopyOfAnUnreadableFolderReturnsFalse)
{
    // Root is needed because only root can switch to another uid in the child process.
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    WriteOnStick("d/file.txt", "x");
    WriteOnStick("d/secret/hidden.txt", "y");
    ::chmod(OnStick("d/secret").c_str(), 0700);
    fs::create_directories(OnStick("out"));
    ::chmod(OnStick("out").c_str(), 0777);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group must be changed first: once the uid is no longer root, setgid would be
        // refused. A failed switch exits with 10.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        // Each unexpected result adds one. The copy and ClearDir must return false, and
        // DeleteFiles on a folder it cannot list must return true. Any exception escaping exits
        // with 20.
        int failures = 0;
        try {
            failures += Run(foCopy, OnStick("d"), OnStick("out"), {flSilent, flNoErrorUI}) ? 1 : 0;
            failures += ClearDir(OnStick("d"), false) ? 1 : 0;
            failures += DeleteFiles(OnStick("d/secret/*")) ? 0 : 1;  // nothing it can list
        } catch (...) {
            ::_exit(20);
        }
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refused copy wrote nothing into out.
    EXPECT_EQ(Tree("out"), std::vector<String>{});
}

}  // namespace

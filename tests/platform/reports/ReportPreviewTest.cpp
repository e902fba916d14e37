// The preview window: the first page at once, page navigation and zoom, Save as PDF through the
// platform's save dialog, every command by keyboard alone, and a long save told and cancelled.
#include "reports/ReportPreview.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>

#include "reports/BandRenderer.h"
#include "reports/ReportHost.h"
#include "rtl/FileNames.h"
#include "rtl/Format.h"
#include "tests/fixtures/PdfText.h"
#include "tests/platform/reports/ReportCamp.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/forms/Forms.h"
#include "ui/testing/UiTesting.h"

namespace {

class ReportPreviewTest : public ::testing::Test {
protected:
  void SetUp() override {
    vt::EnsureTestApplication();
    for (int i = 0; i < 120; ++i) data.camp.AddAttendee("Zed" + IntToStr(1000 + i), "Al");
  }
  void TearDown() override { vt::CloseReportPreviews(); }

  static void Trigger(vt::ReportPreview* preview, const char* caption) {
    for (QAction* action : preview->findChild<QToolBar*>()->actions())
      if (action->text() == caption) return action->trigger();
    FAIL() << "no button " << caption;
  }
  static String PageLabel(vt::ReportPreview* preview) {
    for (QLabel* label : preview->findChildren<QLabel*>())
      if (label->text().startsWith("Page")) return label->text().toStdString();
    return "";
  }

  // What a screen reader names the widget with the keyboard focus.
  static String FocusName() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "(none)";
    if (auto* button = qobject_cast<QAbstractButton*>(focus); button && focus->accessibleName().isEmpty())
      return button->text().toStdString();
    return focus->accessibleName().toStdString();
  }
  static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
  }
  static String ReadFile(const String& file) {
    std::ifstream in(file, std::ios::binary);
    return String(std::istreambuf_iterator<char>(in), {});
  }

  vt::test::ReportCamp data;
};

TEST_F(ReportPreviewTest, OpensOnItsFirstPageAndPagesThrough) {
  vt::ReportPreview* preview = vt::PreviewReport(data.camp.DatabasePath(), "Attendees", "");
  ASSERT_EQ(vt::OpenReportPreviews(), std::vector<vt::ReportPreview*>{preview});
  EXPECT_EQ(preview->windowTitle().toStdString(), "Complete Attendee List");
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->PageIndex(), 0);

  vt::ProcessEventsUntilIdle();  // the rest is laid out while idle
  const int pages = preview->Renderer().PageCount();
  ASSERT_GE(pages, 3);
  EXPECT_EQ(PageLabel(preview), Format("Page 1 of %d", {pages}));
  Trigger(preview, "Next Page");
  EXPECT_EQ(PageLabel(preview), Format("Page 2 of %d", {pages}));
  Trigger(preview, "Last Page");
  EXPECT_EQ(preview->PageIndex(), pages - 1);
  Trigger(preview, "Next Page");  // stays on the last page
  EXPECT_EQ(preview->PageIndex(), pages - 1);
  Trigger(preview, "First Page");
  Trigger(preview, "Previous Page");
  EXPECT_EQ(preview->PageIndex(), 0);

  preview->SetZoomPercent(200);
  EXPECT_EQ(preview->ZoomPercent(), 200);

  Trigger(preview, "Close");
  vt::ProcessEventsUntilIdle();
  EXPECT_TRUE(vt::OpenReportPreviews().empty());
}

TEST_F(ReportPreviewTest, SavesTheReportAsPdf) {
  vt::ReportPreview* preview =
      vt::PreviewReport(data.camp.DatabasePath(), "RoomList", "SessionID = " + IntToStr(data.week1));
  const String file = data.camp.Folder() + "room list.pdf";
  vt::DialogResponder responder;
  responder.AnswerFile(file);
  Trigger(preview, "Save as PDF...");
  EXPECT_EQ(responder.Last().Kind, "Save");
  ASSERT_TRUE(FileExists(file));
  const String text = vt::test::PdfText(file);
  EXPECT_NE(text.find("Smith"), String::npos);
  EXPECT_EQ(text.find("Jones"), String::npos);

  // A file that cannot be written is told, and the commands answer again.
  const String nowhere = data.camp.Folder() + "no such folder/room list.pdf";
  responder.AnswerFile(nowhere).Answer(mrOk);
  Trigger(preview, "Save as PDF...");
  EXPECT_EQ(responder.Last().Text.rfind("The report could not be saved as " + nowhere + ": ", 0), 0u)
      << responder.Last().Text;
  EXPECT_TRUE(preview->findChild<QToolBar*>()->isEnabled());
}

// Keyboard alone: Tab walks every command in the order the tool bar shows them and comes back to
// the page; each command has its usual key, a focused button runs on Space, and Esc closes.
TEST_F(ReportPreviewTest, EveryCommandIsReachedByTabAndItsUsualKey) {
  vt::ReportPreview* preview = vt::PreviewReport(data.camp.DatabasePath(), "Attendees", "");
  ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
  vt::ProcessEventsUntilIdle();
  EXPECT_EQ(FocusName(), "Page");
  std::vector<String> order;
  for (int i = 0; i < 9; ++i) {
    Press(Qt::Key_Tab);
    order.push_back(FocusName());
  }
  EXPECT_EQ(order, (std::vector<String>{"Print", "Save as PDF", "First Page", "Previous Page", "Next Page",
                                        "Last Page", "Zoom", "Close", "Page"}));

  const int pages = preview->Renderer().PageCount();
  const std::pair<int, int> moves[] = {{Qt::Key_PageDown, 1}, {Qt::Key_End, pages - 1}, {Qt::Key_PageUp, pages - 2},
                                       {Qt::Key_Home, 0}};
  for (auto [key, page] : moves) {
    Press(key);
    EXPECT_EQ(preview->PageIndex(), page) << QKeySequence(key).toString().toStdString();
  }
  Press(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(preview->ZoomPercent(), 125);
  Press(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(preview->ZoomPercent(), 100);

  vt::DialogResponder responder;
  const String byKey = data.camp.Folder() + "by key.pdf", byButton = data.camp.Folder() + "by button.pdf";
  responder.AnswerFile(byKey).AnswerFile(byButton);
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_NE(vt::test::PdfText(byKey).find("Zed1119"), String::npos);
  for (int i = 0; i < 12 && FocusName() != "Save as PDF"; ++i) Press(Qt::Key_Tab);
  Press(Qt::Key_Space);
  EXPECT_NE(vt::test::PdfText(byButton).find("Zed1119"), String::npos);
  EXPECT_EQ(responder.Shown().size(), 2u);

  Press(Qt::Key_Escape);
  vt::ProcessEventsUntilIdle();
  EXPECT_TRUE(vt::OpenReportPreviews().empty());
}

// Save as PDF tells its pages below the page as it goes while the window answers; Cancel stops
// it, and the file of that name is left as it was, with nothing written beside it.
TEST_F(ReportPreviewTest, ASaveShowsItsPagesAndCancelLeavesNoPartOfTheReport) {
  // A card a page for thousands of attendees: the saving runs long after its status shows.
  data.camp.Execute("INSERT INTO Attendees (LastName, FirstName) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                    "SELECT i + 1 FROM n WHERE i < 3000) SELECT 'Many' || i, 'Al' FROM n");
  vt::ReportPreview* preview = vt::PreviewReport(data.camp.DatabasePath(), "AttendeesInfo", "");
  vt::ProcessEventsUntilIdle();
  ASSERT_GE(preview->Renderer().PageCount(), 3000);
  const String file = data.camp.Folder() + "attendees.pdf";
  std::ofstream(file) << "an older file";
  const auto before = std::filesystem::directory_iterator(data.camp.Folder());
  const size_t files = std::distance(std::filesystem::begin(before), std::filesystem::end(before));

  String status;
  std::function<void()> cancelWhenShown = [&] {
    for (QLabel* label : preview->findChildren<QLabel*>())
      if (label->isVisible() && label->text().contains("saved")) status = label->text().toStdString();
    if (status.empty()) return QTimer::singleShot(0, preview, cancelWhenShown);
    preview->findChild<QPushButton*>()->click();
  };
  QTimer::singleShot(0, preview, cancelWhenShown);
  vt::DialogResponder responder;
  responder.AnswerFile(file);
  Trigger(preview, "Save as PDF...");

  EXPECT_TRUE(std::regex_match(status, std::regex("[0-9,]+ of [0-9,]+ pages saved"))) << status;
  EXPECT_EQ(ReadFile(file), "an older file");
  const auto after = std::filesystem::directory_iterator(data.camp.Folder());
  EXPECT_EQ(size_t(std::distance(std::filesystem::begin(after), std::filesystem::end(after))), files);
  EXPECT_TRUE(responder.Shown().size() == 1u) << "a cancelled save is no failure to report";
  Trigger(preview, "Next Page");  // the commands answer again
  EXPECT_EQ(preview->PageIndex(), 1);
  EXPECT_FALSE(preview->findChild<QPushButton*>()->isVisible());
}

}  // namespace

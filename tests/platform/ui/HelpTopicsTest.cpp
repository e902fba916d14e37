// The help file read into topics and the topics window: its list, the chosen topic's text,
// keyboard use, accessible names, and the files it cannot read.
#include "ui/dialogs/HelpTopics.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>

#include "rtl/Exceptions.h"
#include "ui/testing/UiTesting.h"

namespace {

void Press(QWidget* widget, Qt::Key key)
{
    // Only the press is sent, straight to the widget; running events until idle lets the dialog
    // finish reacting before the test checks it.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    vt::ProcessEventsUntilIdle();
}

class HelpTopicsTest : public ::testing::Test {
protected:
    void SetUp() override { vt::EnsureTestApplication(); }
    // Removing the folder means each test starts without the files of an earlier one.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    String Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(folder_);
        const std::filesystem::path path = folder_ / name;
        // The file is written in binary mode, so the "\r\n" line ends reach the reader as written.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    const std::filesystem::path folder_ = std::filesystem::temp_directory_path() / "vt-help-topics-test";
};

TEST_F(HelpTopicsTest, TopicsAreReadInFileOrderWithoutTheNotesAboveThemOrTheirBlankLines)
{
    const String file = Write("Camp.hlp",
                              "Notes of the file.\n== Attendees page\n\nLists the attendees.\r\n"
                              "Search finds them.\n\n== Reports page\r\nPrints the lists.\n== Empty\n");
    const std::vector<vt::HelpTopic> topics = vt::ReadHelpTopics(file);
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].Title, "Attendees page");
    // A topic's lines are joined with "\n", with no "\r" kept.
    EXPECT_EQ(topics[0].Text, "Lists the attendees.\nSearch finds them.");
    EXPECT_EQ(topics[1].Title, "Reports page");
    EXPECT_EQ(topics[1].Text, "Prints the lists.");
    EXPECT_EQ(topics[2].Text, "");
}

TEST_F(HelpTopicsTest, AFileThatCannotBeReadOrHoldsNoTopicIsNamedInTheRefusal)
{
    const struct {
        String file;
        const char* says;
    } cases[] = {
        {(folder_ / "Missing.hlp").string(), "' cannot be read ("},  // then the system's reason
        {Write("Plain.hlp", "Only notes, no == topic line.\n"), "' holds no help topics."},
    };
    for (const auto& c : cases) {
        try {
            vt::ReadHelpTopics(c.file);
            ADD_FAILURE() << c.file;
        } catch (const EInOutError& e) {
            // rfind with position 0 only matches at the start, so a result of 0 means the message
            // begins with the expected text.
            EXPECT_EQ(e.Message().rfind("The help file '" + c.file + c.says, 0), 0u) << e.Message();
        }
    }
}

// The window lists every topic and shows the first; the arrow keys choose another, whose text
// and title then show; Tab reaches the text and Close, which Enter presses; Esc closes it too.
TEST_F(HelpTopicsTest, TheWindowListsTheTopicsAndShowsTheOneChosenByKeyboard)
{
    vt::HelpTopicsWindow window({{"Attendees page", "Lists the attendees."}, {"Reports page", "Prints the lists."}});
    QDialog* dialog = window.Window();
    dialog->show();
    vt::ProcessEventsUntilIdle();
    auto* list = dialog->findChild<QListWidget*>("Topics");
    auto* text = dialog->findChild<QTextBrowser*>("TopicText");
    ASSERT_TRUE(list && text);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Attendees page");
    EXPECT_EQ(list->item(1)->text(), "Reports page");
    EXPECT_EQ(text->toPlainText(), "Lists the attendees.");
    // The list holds the focus when the window opens, so the arrow keys work at once.
    EXPECT_EQ(dialog->focusWidget(), list);

    Press(list, Qt::Key_Down);
    EXPECT_EQ(text->toPlainText(), "Prints the lists.");
    EXPECT_EQ(text->accessibleName(), "Reports page");
    EXPECT_EQ(list->accessibleName(), "Topics");
    EXPECT_EQ(dialog->windowTitle(), "Help Topics");

    Press(list, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter on a topic shows it and keeps the window";
    Press(list, Qt::Key_Tab);
    EXPECT_EQ(dialog->focusWidget(), text);
    Press(text, Qt::Key_Tab);
    auto* close = qobject_cast<QPushButton*>(dialog->focusWidget());
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    Press(close, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());

    // The window is shown again so that Esc can be tried on its own.
    dialog->show();
    vt::ProcessEventsUntilIdle();
    Press(list, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace

// The help file read into topics, and the window that lists them and shows the chosen one.
#include "ui/dialogs/HelpTopics.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "rtl/Exceptions.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/forms/Forms.h"
#include "ui/kernel/Controls_p.h"

namespace vt {

namespace {

// A line opens a topic only when it starts with exactly these three characters, space included,
// and the rest of the line is the title. So "== Intro" gives the title "Intro", while "==Intro" is
// ordinary text of the topic before it.
const char* const kTitleMark = "== ";

// The file is read in binary so its bytes pass unchanged; the \r of CRLF endings is removed later,
// line by line. When the file cannot be opened or its read goes bad, EInOutError names the file
// and the C library's reason taken from errno.
String ReadWholeFile(const String& helpFile)
{
    std::ifstream file(helpFile, std::ios::binary);
    std::ostringstream text;
    if (file)
        text << file.rdbuf();
    // A stream that never opened fails the first test, and bad() catches an error while rdbuf was
    // being copied.
    if (!file || file.bad())
        throw EInOutError("The help file '" + helpFile + "' cannot be read (" + std::strerror(errno) + ").");
    return text.str();
}

// A topic's text without the blank lines around it.
String Trimmed(const String& text)
{
    // Only line breaks are skipped at the start, so spaces that indent the first line stay. At the
    // end spaces and tabs go as well. For example "\n  a b \n\n" starts at index 1 and ends at 'b'
    // (index 5), giving "  a b".
    const size_t first = text.find_first_not_of("\r\n");
    // Empty text, or text made only of line breaks, gives the empty string.
    if (first == String::npos)
        return "";
    return text.substr(first, text.find_last_not_of("\r\n \t") - first + 1);
}

// Enter on a topic keeps the window: the topic shows once chosen, and the dialog would take
// Enter for its Close button.
class TopicList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // The base handler runs first, so the list still reacts to the key itself. Accepting Return
    // and Enter afterwards keeps them from reaching the dialog.
    void keyPressEvent(QKeyEvent* event) override
    {
        QListWidget::keyPressEvent(event);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
    }
};

}  // namespace

// The whole file is read before any topic is built, so a read error is raised first. Lines before
// the first title are dropped because no topic exists yet to take them.
std::vector<HelpTopic> ReadHelpTopics(const String& helpFile)
{
    std::istringstream lines(ReadWholeFile(helpFile));
    std::vector<HelpTopic> topics;
    String line;
    while (std::getline(lines, line)) {
        // getline splits on \n only, so the \r left by a CRLF line is removed here; titles and
        // text then carry no carriage return.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // rfind from position 0 only matches at the very start, so this is a prefix test.
        if (line.rfind(kTitleMark, 0) == 0)
            topics.push_back({line.substr(std::strlen(kTitleMark)), ""});
        else if (!topics.empty())
            topics.back().Text += line + "\n";
    }
    // Reached for an empty file and for a file that has text but no title line.
    if (topics.empty())
        throw EInOutError("The help file '" + helpFile + "' holds no help topics.");
    // Each line was appended with its own "\n", so every topic ends in a break until it is trimmed
    // here. Blank lines between a title and its first text go too.
    for (HelpTopic& topic : topics)
        topic.Text = Trimmed(topic.Text);
    return topics;
}

// The dialog is held by value and every widget is created as its child, so destroying Parts
// destroys them all. The three pointers do not own what they point to.
struct HelpTopicsWindow::Parts {
    std::vector<HelpTopic> Topics;
    QDialog Dialog;
    QListWidget* List = nullptr;
    QLabel* Title = nullptr;
    QTextBrowser* Text = nullptr;

    void Show(int index)
    {
        // Guards the row -1 that currentRowChanged reports when the list has no current item.
        if (index < 0 || index >= int(Topics.size()))
            return;
        const QString title = ToQString(Topics[size_t(index)].Title);
        Title->setText(title);
        Text->setAccessibleName(title);
        Text->setPlainText(ToQString(Topics[size_t(index)].Text));
    }
};

HelpTopicsWindow::HelpTopicsWindow(std::vector<HelpTopic> topics) : FParts(std::make_unique<Parts>())
{
    Parts& p = *FParts;
    p.Topics = std::move(topics);
    p.Dialog.setWindowTitle(QStringLiteral("Help Topics"));
    p.Dialog.setAccessibleName(QStringLiteral("Help Topics"));
    p.Dialog.resize(760, 520);

    auto* listLabel = new QLabel(QStringLiteral("&Topics"), &p.Dialog);
    p.List = new TopicList(&p.Dialog);
    p.List->setObjectName(QStringLiteral("Topics"));
    p.List->setAccessibleName(QStringLiteral("Topics"));
    for (const HelpTopic& topic : p.Topics)
        p.List->addItem(ToQString(topic.Title));
    // With the & mnemonic in "&Topics", Alt+T on the label moves the focus to the list.
    listLabel->setBuddy(p.List);
    // Every title whole, with room for the scroll bar.
    p.List->setMinimumWidth(p.List->sizeHintForColumn(0) + 2 * p.List->frameWidth() +
                            p.List->verticalScrollBar()->sizeHint().width());

    p.Title = new QLabel(&p.Dialog);
    p.Text = new QTextBrowser(&p.Dialog);
    p.Text->setObjectName(QStringLiteral("TopicText"));
    p.Text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    p.Text->setTabChangesFocus(true);
    p.Title->setBuddy(p.Text);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &p.Dialog);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setAccessibleName(QStringLiteral("Close"));
    // Close has the reject role, and Esc also rejects a QDialog, so both end exec through reject.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &p.Dialog, &QDialog::reject);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(listLabel);
    listColumn->addWidget(p.List);
    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(p.Title);
    textColumn->addWidget(p.Text);
    auto* columns = new QHBoxLayout;
    columns->addLayout(listColumn);
    columns->addLayout(textColumn, 1);
    auto* whole = new QVBoxLayout(&p.Dialog);
    whole->addLayout(columns);
    whole->addWidget(buttons);
    // Tab goes from the list to the text and then to Close.
    QWidget::setTabOrder(p.List, p.Text);
    QWidget::setTabOrder(p.Text, close);

    // This is connected before setCurrentRow(0), so choosing the first row already fills the title
    // and the text. The lambda holds Parts by reference, and Parts outlives the dialog it
    // contains.
    QObject::connect(p.List, &QListWidget::currentRowChanged, &p.Dialog, [&p](int row) { p.Show(row); });
    p.List->setCurrentRow(0);
    p.List->setFocus();
}

HelpTopicsWindow::~HelpTopicsWindow() = default;

// exec runs a nested event loop until Close or Esc rejects the dialog.
void HelpTopicsWindow::ShowModal() { FParts->Dialog.exec(); }

// The dialog stays owned by this object; the pointer is valid only while it lives.
QDialog* HelpTopicsWindow::Window() const { return &FParts->Dialog; }

// Every command opens the topics window.
void ShowHelp(const String& helpFile, unsigned, long)
{
    // The responder is checked before Qt is started or the file is read, so with a responder
    // installed the file need not exist.
    if (DialogResponder* responder = DialogResponder::Current()) {
        // The help window asks nothing: it is recorded but takes no answer.
        ShownDialog shown;
        shown.Kind = "Help";
        shown.Text = helpFile;
        shown.Caption = "Help Topics";
        responder->Record(shown);
        return;
    }
    EnsureQtApplication();
    std::vector<HelpTopic> topics;
    try {
        topics = ReadHelpTopics(helpFile);
    } catch (const EInOutError& unreadable) {
        ShowMessageBox("MessageBox", unreadable.Message(), "Help Topics", mtError, {mrOk});
        return;
    }
    // The window is a temporary and is destroyed with its dialog once ShowModal returns.
    HelpTopicsWindow(std::move(topics)).ShowModal();
}

}  // namespace vt

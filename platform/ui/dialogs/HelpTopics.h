// The program's help: its help file and the topics window that shows it. A help file is UTF-8
// text in which a line "== Title" starts a topic and the lines after it, up to the next such
// line, are the topic's text; lines before the first topic are notes of the file's own.
#pragma once

#include <memory>
#include <vector>

#include "rtl/StrUtils.h"

class QDialog;

namespace vt {

struct HelpTopic {
    String Title;
    String Text;
};

// The topics in the order of the file. Raises EInOutError naming the file when it cannot be
// read or holds no topic.
std::vector<HelpTopic> ReadHelpTopics(const String& helpFile);

// The topics window: the list of titles beside the text of the chosen one, and Close; Esc
// closes it too. The first topic is chosen when it opens.
class HelpTopicsWindow {
public:
    explicit HelpTopicsWindow(std::vector<HelpTopic> topics);
    ~HelpTopicsWindow();
    HelpTopicsWindow(const HelpTopicsWindow&) = delete;
    HelpTopicsWindow& operator=(const HelpTopicsWindow&) = delete;

    void ShowModal();
    QDialog* Window() const;

private:
    struct Parts;
    std::unique_ptr<Parts> FParts;
};

// The application's help command: the topics window of the help file, or a message naming the
// file when it cannot be read. With a test responder installed it is recorded ("Help", the
// file as its text) instead.
void ShowHelp(const String& helpFile, unsigned command, long data);

}  // namespace vt

// Message boxes and file dialogs over Qt, or answered by the test responder when one is
// installed. Every box goes through vt::ShowMessageBox so that both roads see the same texts.
#include "ui/dialogs/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "rtl/Exceptions.h"
#include "rtl/FileNames.h"
#include "rtl/StringList.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/forms/Forms.h"
#include "ui/kernel/Controls_p.h"

namespace {

// Boxes and dialogs belong to the window the user works in: the active window, which may be one
// that is no form (a report preview), else the active form, when there is one.
QWidget* ActiveFormWidget()
{
    // Qt's active window wins even when it is no form; only without one does the screen's active
    // form count, and with neither the box or dialog opens with no parent.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return Screen->ActiveForm() ? Screen->ActiveForm()->Widget() : nullptr;
}

// mtCustom and any type not listed here take the application's title as caption.
String CaptionOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return Application->Title();
    }
}

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// One row per modal result: the label Qt shows (an '&' marks the mnemonic letter) and the role Qt
// uses to place the button.
struct ButtonText {
    int result;
    const char* text;
    QMessageBox::ButtonRole role;
};
// Results with no row here get no button; this table's order does not decide the shown order,
// since RealMessageBox walks its own list first.
constexpr ButtonText kButtons[] = {
    {mrOk, "OK", QMessageBox::AcceptRole},       {mrCancel, "Cancel", QMessageBox::RejectRole},
    {mrAbort, "&Abort", QMessageBox::RejectRole}, {mrRetry, "&Retry", QMessageBox::AcceptRole},
    {mrIgnore, "&Ignore", QMessageBox::AcceptRole}, {mrYes, "&Yes", QMessageBox::YesRole},
    {mrNo, "&No", QMessageBox::NoRole},           {mrAll, "&All", QMessageBox::YesRole},
    {mrNoToAll, "N&o to All", QMessageBox::NoRole}, {mrYesToAll, "Yes to &All", QMessageBox::YesRole},
};

// Offered in the class library's button order.
std::vector<int> ResultsOf(TMsgDlgButtons buttons)
{
    // This table alone fixes the order of the results, whatever the set holds: {mbOK, mbCancel,
    // mbYes} gives mrYes, mrOk, mrCancel.
    static const std::pair<TMsgDlgBtn, int> order[] = {
        {mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel}, {mbAbort, mrAbort},
        {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll}, {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}};
    std::vector<int> results;
    for (const auto& [button, result] : order)
        if (buttons.Contains(button))
            results.push_back(result);
    return results;
}

// Buttons are added in the order of the given results, and the first one made becomes the default,
// so ResultsOf's order decides which answer Enter gives.
int RealMessageBox(const String& text, const String& caption, TMsgDlgType type, const std::vector<int>& buttons)
{
    vt::EnsureQtApplication();
    QMessageBox box(IconOf(type), vt::ToQString(caption), vt::ToQString(text), QMessageBox::NoButton,
                    ActiveFormWidget());
    box.setAccessibleName(vt::ToQString(caption));
    box.setAccessibleDescription(vt::ToQString(text));
    // Each made button is kept with its result so that the clicked button can be mapped back to a
    // modal result after exec.
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (int result : buttons)
        for (const ButtonText& b : kButtons)
            if (b.result == result)
                made.emplace_back(box.addButton(QString::fromUtf8(b.text), b.role), result);
    // addButton with a text creates a QPushButton, which is why the cast to QPushButton holds.
    if (!made.empty())
        box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
    box.exec();
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    // Closed without a button: the cancel answer when there is one, else the first button.
    for (int result : buttons)
        if (result == mrCancel || result == mrNo)
            return result;
    // Whichever of mrCancel or mrNo comes first wins: for mrYes, mrNo, mrCancel a box closed
    // without a button answers mrNo. An empty list answers mrOk.
    return buttons.empty() ? mrOk : buttons.front();
}

// "Text files|*.txt|All (*.*)|*.*" becomes Qt's "Text files (*.txt);;All (*.*)": Qt reads the
// patterns from the parentheses at the end, so a description that already shows its patterns
// there has them written once, parted by blanks.
QString QtFilter(const String& filter)
{
    // Parts are taken in description/pattern pairs; a trailing description without patterns is
    // dropped, and an empty filter gives an empty Qt filter. "All (*.*)|*.*" gives patterns
    // "(*.*)", which the description already ends with, so it is chopped and re-added: "All
    // (*.*)".
    QStringList parts = vt::ToQString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = "(" + parts[i + 1] + ")";
        patterns.replace(';', ' ');
        QString description = parts[i];
        // The comparison uses a copy with ';' replaced by blanks, so "Logs
        // (*.txt;*.log)|*.txt;*.log" is also recognised and becomes "Logs (*.txt *.log)".
        if (QString(description).replace(';', ' ').endsWith(patterns))
            description.chop(patterns.size());
        out << description.trimmed() + " " + patterns;
    }
    return out.join(";;");
}

}  // namespace

namespace vt {

// With a responder installed no window opens: the responder gets the kind, texts, type and
// results, with no string to fill, and its answer is returned as it is.
int ShowMessageBox(const String& kind, const String& text, const String& caption, TMsgDlgType type,
                   const std::vector<int>& buttons)
{
    if (DialogResponder* responder = DialogResponder::Current()) {
        ShownDialog shown;
        shown.Kind = kind;
        shown.Text = text;
        shown.Caption = caption;
        shown.Type = type;
        shown.Buttons = buttons;
        return responder->Respond(shown, nullptr);
    }
    return RealMessageBox(text, caption, type, buttons);
}

}  // namespace vt

// The caption comes from the type and the buttons are turned into results in the fixed order of
// ResultsOf.
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, long HelpCtx)
{
    return vt::ShowMessageBox("MessageDlg", Msg, CaptionOf(DlgType), DlgType, ResultsOf(Buttons));
}

// mtCustom gives no icon; the only answer offered is OK.
void ShowMessage(const String& Msg)
{
    vt::ShowMessageBox("ShowMessage", Msg, Application->Title(), mtCustom, {mrOk});
}

// In both roads a cancel returns false and leaves Directory unchanged; the Qt dialog starts at
// Directory when it is set, else at Root.
bool SelectDirectory(const String& Caption, const String& Root, String& Directory)
{
    if (vt::DialogResponder* responder = vt::DialogResponder::Current()) {
        vt::ShownDialog shown;
        shown.Kind = "SelectDirectory";
        shown.Caption = Caption;
        shown.InitialDir = Root;
        shown.FileName = Directory;
        String path;
        const int result = responder->Respond(shown, &path);
        if (result != mrOk)
            return false;
        Directory = path;
        return true;
    }
    vt::EnsureQtApplication();
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, vt::ToQString(Caption),
                                                             vt::ToQString(Directory.empty() ? Root : Directory));
    if (chosen.isEmpty())
        return false;
    Directory = vt::FromQString(chosen);
    return true;
}

namespace {
// The folder dialog of the options form: one that does not exist may be typed when it may be
// created.
bool PickDirectory(String& Directory, bool allowMissing)
{
    // In the responder road allowMissing has no effect, and the caption is fixed, with no initial
    // directory.
    if (vt::DialogResponder* responder = vt::DialogResponder::Current()) {
        vt::ShownDialog shown;
        shown.Kind = "SelectDirectory";
        shown.Caption = "Select Directory";
        shown.FileName = Directory;
        String path;
        if (responder->Respond(shown, &path) != mrOk)
            return false;
        Directory = path;
        return true;
    }
    vt::EnsureQtApplication();
    QFileDialog dialog(ActiveFormWidget(),
                       QStringLiteral("Select Directory"), vt::ToQString(Directory));
    // AnyFile lets a name that does not exist be accepted; Directory mode takes only existing
    // folders.
    dialog.setFileMode(allowMissing ? QFileDialog::AnyFile : QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    Directory = vt::FromQString(dialog.selectedFiles().front());
    return true;
}

// Without sdAllowCreate a missing folder is refused; with it and without sdPrompt it is taken
// without asking. The question goes through MessageDlg, so a test responder answers it too.
bool MayCreate(TSelectDirOpts options)
{
    if (!options.Contains(sdAllowCreate))
        return false;
    return !options.Contains(sdPrompt) ||
           MessageDlg("The specified directory does not exist. Create it?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
}
}  // namespace

// The dialog is shown again, starting from the last choice, until the chosen folder exists or may
// be created; a cancel at any round returns false with Directory untouched.
bool SelectDirectory(String& Directory, TSelectDirOpts Options)
{
    String chosen = Directory;
    while (true) {
        if (!PickDirectory(chosen, Options.Contains(sdAllowCreate)))
            return false;
        if (DirectoryExists(chosen) || MayCreate(Options))
            break;
    }
    // A missing folder is created only with sdPerformCreate; otherwise its name is returned
    // uncreated. When the creation fails, the exception leaves Directory unchanged.
    if (Options.Contains(sdPerformCreate) && !DirectoryExists(chosen) && !ForceDirectories(chosen))
        throw Exception("Unable to create directory " + chosen);
    Directory = chosen;
    return true;
}

// ---------------------------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TComponent(AOwner), FFiles(new TStringList), FHistoryList(new TStringList)
{
}

// Both string lists are owned by the dialog and made in the constructor.
TOpenDialog::~TOpenDialog()
{
    delete FHistoryList;
    delete FFiles;
}

// The dialog keeps its own list; the caller's list v stays the caller's.
void TOpenDialog::SetHistoryList(TStrings* v) { FHistoryList->Assign(v); }

bool TOpenDialog::Execute() { return ExecuteAs(false); }
bool TSaveDialog::Execute() { return ExecuteAs(true); }

// An extension is added only when a default is set and the name has none: "report" with "txt"
// becomes "report.txt", while "report.csv" stays as it is.
String TOpenDialog::WithDefaultExt(const String& name) const
{
    if (FDefaultExt.empty() || !ExtractFileExt(name).empty())
        return name;
    return name + "." + FDefaultExt;
}

namespace {
// The name field is put into an editable combo box listing the history; the dialog still reads
// the name from its own field.
void OfferHistoryInNameField(QFileDialog& dialog, const QStringList& history)
{
    // The non-native dialog's name field and grid layout are looked up by object name and type;
    // when either is not found, the dialog keeps its plain field.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (!edit || !layout)
        return;
    // The combo takes the edit's grid cell, and setLineEdit moves the edit into the combo, so the
    // dialog's pointer to its field stays valid.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(layout->indexOf(edit), &row, &column, &rowSpan, &columnSpan);
    // The typed text is saved because filling the combo can replace it; it is put back afterwards.
    const QString text = edit->text();
    auto* combo = new QComboBox(&dialog);
    combo->setObjectName(QStringLiteral("fileNameCombo"));
    combo->setEditable(true);
    // NoInsert keeps typed names out of the list, and index -1 leaves no history entry
    // preselected.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setLineEdit(edit);
    // An editable combo makes its first item current while it is filled; the dialog must not
    // see that as a name typed, or it selects that file beside the one picked later.
    const QSignalBlocker quiet(edit);
    combo->addItems(history);
    combo->setCurrentIndex(-1);
    edit->setText(text);
    layout->addWidget(combo, row, column, rowSpan, columnSpan);
}
}  // namespace

// The library's own dialog rather than the desktop's, so that the history and the additions of
// PrepareDialog show.
bool TOpenDialog::ShowFileDialog(bool save, std::vector<String>& chosen)
{
    vt::EnsureQtApplication();
    QFileDialog dialog(ActiveFormWidget(), vt::ToQString(FTitle),
                       vt::ToQString(FFileName.empty() ? FInitialDir : FFileName), QtFilter(FFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save accepts any name; an open takes several existing files only with ofAllowMultiSelect.
    dialog.setFileMode(save                                      ? QFileDialog::AnyFile
                       : FOptions.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                               : QFileDialog::ExistingFile);
    // FFilterIndex counts from 1; an index out of range leaves Qt's first filter selected.
    if (FFilterIndex >= 1 && FFilterIndex <= dialog.nameFilters().size())
        dialog.selectNameFilter(dialog.nameFilters().at(FFilterIndex - 1));
    QStringList history;
    for (int i = 0; i < FHistoryList->Count(); ++i)
        history << vt::ToQString(FHistoryList->Strings(i));
    dialog.setHistory(history);
    if (FFileEditStyle == fsComboBox)
        OfferHistoryInNameField(dialog, history);
    // PrepareDialog runs after all settings, so its changes are not overwritten before the dialog
    // opens.
    PrepareDialog(dialog);
    // On a cancel, chosen is left empty and the caller keeps its old file list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    for (const QString& file : dialog.selectedFiles())
        chosen.push_back(vt::FromQString(file));
    return true;
}

// OnShow and OnClose fire in both roads, on a cancel too.
bool TOpenDialog::ExecuteAs(bool save)
{
    if (OnShow)
        OnShow(this);
    std::vector<String> chosen;
    bool ok;
    if (vt::DialogResponder* responder = vt::DialogResponder::Current()) {
        vt::ShownDialog shown;
        shown.Kind = save ? "Save" : "Open";
        shown.Text = FFilter;
        shown.Caption = FTitle;
        shown.InitialDir = FInitialDir;
        shown.FileName = FFileName;
        // The responder fills one empty slot, so this road yields a single file even when
        // multi-select is on.
        chosen.emplace_back();
        ok = responder->Respond(shown, &chosen.front()) == mrOk;
    } else {
        ok = ShowFileDialog(save, chosen);
    }
    // Only on success is the file list replaced, each name with its default extension, and
    // FileName set to the first; a cancel keeps both as they were.
    if (ok) {
        FFiles->Clear();
        for (const String& file : chosen)
            FFiles->Add(WithDefaultExt(file));
        FFileName = FFiles->Strings(0);
    }
    if (OnClose)
        OnClose(this);
    return ok;
}

// Layout storage helpers of the component library: default names, the ini-or-registry read and
// write helpers, line-break escaping, form placement and grid column widths.
#include "components/storage/Apputils.h"

#include <algorithm>

#include "components/system/FileUtil.h"
#include "components/storage/Placemnt.h"
#include "rtl/Exceptions.h"
#include "rtl/FileNames.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"
#include "ui/grids/Grids.h"
#include "ui/kernel/WinApi.h"

// Hook consulted first by GetDefaultIniName; when it is set, its result replaces the name built
// from the executable.
std::function<String()> OnGetDefaultIniName;
// When not empty, this is inserted between "Software\" and the application part of the default
// registry key.
String DefCompanyName;
// Makes the default registry key use the application title instead of the executable's base name,
// but only while the title is not empty.
bool RegUseAppTitle = false;

// ---- Default names ----

String GetDefaultSection(TComponent* Component)
{
    // A null component gets an empty section name.
    if (!Component)
        return String();
    // A form's section is its class name, so every instance of one form class shares a single
    // section.
    if (dynamic_cast<TCustomForm*>(Component))
        return Component->ClassName();
    // Components that are not controls give "OwnerClass.Name" when a form owns them and their bare
    // name otherwise; for example, Table1 owned by a TMainForm gives "TMainForm.Table1".
    const String name = Component->Name();
    auto* control = dynamic_cast<TControl*>(Component);
    if (!control)
        return dynamic_cast<TCustomForm*>(Component->Owner())
                   ? Format("%s.%s", {Component->Owner()->ClassName(), name})
                   : name;
    // A control on a form joins the form's class name to its own name with no separator, so
    // "TMainForm" and "Grid1" give "TMainFormGrid1"; without a form, the parent's name is joined
    // the same way, and a control with no parent falls back to its bare name.
    if (TCustomForm* form = GetParentForm(control))
        return form->ClassName() + name;
    return control->Parent() ? control->Parent()->Name() + name : name;
}

String GetDefaultIniName()
{
    if (OnGetDefaultIniName)
        return OnGetDefaultIniName();
    // The executable's path with the extension swapped, so C:\App\Tool.exe gives C:\App\Tool.INI.
    return ChangeFileExt(Application->ExeName(), ".INI");
}

String GetDefaultIniRegKey()
{
    // For example, with RegUseAppTitle false, Tool.exe and DefCompanyName "Co", the key becomes
    // "Software\Co\Tool"; an empty company name gives "Software\Tool".
    String key = RegUseAppTitle && !Application->Title().empty()
                     ? Application->Title()
                     : ChangeFileExt(ExtractFileName(Application->ExeName()), "");
    if (!DefCompanyName.empty())
        key = DefCompanyName + "\\" + key;
    return "Software\\" + key;
}

void GetDefaultIniData(TControl* Control, String& IniFileName, String& Section, bool UseRegistry)
{
    // Cleared first, so that an owner without a placement component leaves it empty and a default
    // is chosen below.
    IniFileName = String();
    // Only the control's direct owner is searched, and only when it is a form; the first
    // TFormPlacement among its components supplies the name and any later ones are ignored.
    if (auto* form = dynamic_cast<TCustomForm*>(Control->Owner()))
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* placement = dynamic_cast<TFormPlacement*>(form->Components(i))) {
                IniFileName = placement->IniFileNameOrDefault();
                break;
            }
    // The section comes from GetDefaultSection whichever file name was found.
    Section = GetDefaultSection(Control);
    if (IniFileName.empty())
        IniFileName = UseRegistry ? GetDefaultIniRegKey() : GetDefaultIniName();
}

// ---- Escaping ----

namespace {
// Longest unescaped text StrToIniStr accepts; IniStrToStr allows twice this length for the escaped
// form.
constexpr std::size_t kMaxIniLine = 4096;

void CheckLineLength(const String& Str, std::size_t limit)
{
    // Too long a text throws instead of being cut short.
    if (Str.size() > limit)
        throw Exception("Line too long");
}
}  // namespace

String StrToIniStr(const String& Str)
{
    // The limit is checked on the raw text, before escaping makes it longer.
    CheckLineLength(Str, kMaxIniLine);
    String result;
    for (std::size_t i = 0; i < Str.size(); ++i) {
        const char c = Str[i];
        if (c != '\r' && c != '\n') {
            result += c;
            continue;
        }
        // CR LF and LF CR are one break.
        const char partner = c == '\r' ? '\n' : '\r';
        // For example, "a\r\nb" and "a\n\rb" both give "a\nb" with a literal backslash, while
        // "a\r\rb" gives two escapes because a second CR is not the partner.
        if (i + 1 < Str.size() && Str[i + 1] == partner)
            ++i;
        // Two characters, a backslash and the letter n, take the place of the break.
        result += "\\n";
    }
    return result;
}

String IniStrToStr(const String& Str)
{
    // The escaped form of a text at the limit may be twice as long (each break doubles).
    CheckLineLength(Str, 2 * kMaxIniLine);
    String result;
    for (std::size_t i = 0; i < Str.size(); ++i) {
        // Every escape becomes CR LF whatever break the text held before escaping, so "a\r\nb" and
        // "a\n\rb" both come back as "a\r\nb"; a backslash followed by anything other than n is
        // copied unchanged.
        if (Str[i] == '\\' && i + 1 < Str.size() && Str[i + 1] == 'n') {
            result += "\r\n";
            ++i;
        } else {
            result += Str[i];
        }
    }
    return result;
}

// ---- Reading and writing either kind of storage ----

namespace {
template <class IniUse, class RegUse>
void Dispatch(TObject* IniObject, IniUse iniUse, RegUse regUse)
{
    // The registry type is tested first, so an object matching both casts goes to regUse; an
    // object of neither type calls nothing, and the readers then return their Default.
    if (auto* reg = dynamic_cast<TRegIniFile*>(IniObject))
        regUse(reg);
    else if (auto* ini = dynamic_cast<TIniFile*>(IniObject))
        iniUse(ini);
}

bool EnclosedIn(const String& Value, char quote)
{
    // At least two characters are needed, so a lone quote character does not count as enclosed in
    // itself.
    return Value.size() >= 2 && Value.front() == quote && Value.back() == quote;
}

const char* const kEscapedBreak = "\\n";
}  // namespace

// A value of an ini file holds its line breaks escaped (the registry store keeps them itself).
String IniReadString(TObject* IniObject, const String& Section, const String& Ident, const String& Default)
{
    String result = Default;
    Dispatch(
        IniObject,
        [&](TIniFile* ini) {
            // A missing key keeps Default, which is never run through unescaping.
            if (!ini->ValueExists(Section, Ident))
                return;
            const String text = ini->ReadString(Section, Ident, Default);
            // Only text holding the escape sequence goes through IniStrToStr, so that function's
            // length check applies to such values alone.
            result = text.find(kEscapedBreak) != String::npos ? IniStrToStr(text) : text;
        },
        [&](TRegIniFile* reg) { result = reg->ReadString(Section, Ident, Default); });
    return result;
}

void IniWriteString(TObject* IniObject, const String& Section, const String& Ident, const String& Value)
{
    Dispatch(
        IniObject,
        [&](TIniFile* ini) {
            // A line break would end the line; the reader takes one pair of quotes off, so a
            // quoted value gets a pair to spare.
            const String text = Value.find_first_of("\r\n") != String::npos ? StrToIniStr(Value) : Value;
            // For example, the value 'x' in single quotes is written wrapped in one more pair of
            // double quotes, so reading it back yields 'x' again.
            const bool quoted = EnclosedIn(text, '"') || EnclosedIn(text, '\'');
            ini->WriteString(Section, Ident, quoted ? '"' + text + '"' : text);
        },
        [&](TRegIniFile* reg) { reg->WriteString(Section, Ident, Value); });
}

int IniReadInteger(TObject* IniObject, const String& Section, const String& Ident, int Default)
{
    // Default stays in place when the object is neither kind of storage; the same holds for the
    // other readers.
    int result = Default;
    Dispatch(
        IniObject, [&](TIniFile* ini) { result = ini->ReadInteger(Section, Ident, Default); },
        [&](TRegIniFile* reg) { result = reg->ReadInteger(Section, Ident, Default); });
    return result;
}

void IniWriteInteger(TObject* IniObject, const String& Section, const String& Ident, int Value)
{
    Dispatch(
        IniObject, [&](TIniFile* ini) { ini->WriteInteger(Section, Ident, Value); },
        [&](TRegIniFile* reg) { reg->WriteInteger(Section, Ident, Value); });
}

bool IniReadBool(TObject* IniObject, const String& Section, const String& Ident, bool Default)
{
    bool result = Default;
    Dispatch(
        IniObject, [&](TIniFile* ini) { result = ini->ReadBool(Section, Ident, Default); },
        [&](TRegIniFile* reg) { result = reg->ReadBool(Section, Ident, Default); });
    return result;
}

void IniWriteBool(TObject* IniObject, const String& Section, const String& Ident, bool Value)
{
    Dispatch(
        IniObject, [&](TIniFile* ini) { ini->WriteBool(Section, Ident, Value); },
        [&](TRegIniFile* reg) { reg->WriteBool(Section, Ident, Value); });
}

void IniEraseSection(TObject* IniObject, const String& Section)
{
    Dispatch(
        IniObject, [&](TIniFile* ini) { ini->EraseSection(Section); },
        [&](TRegIniFile* reg) { reg->EraseSection(Section); });
}

void IniDeleteKey(TObject* IniObject, const String& Section, const String& Ident)
{
    Dispatch(
        IniObject, [&](TIniFile* ini) { ini->DeleteKey(Section, Ident); },
        [&](TRegIniFile* reg) { reg->DeleteKey(Section, Ident); });
}

void IniReadSections(TObject* IniObject, TStrings* Strings)
{
    Dispatch(
        IniObject, [&](TIniFile* ini) { ini->ReadSections(Strings); },
        [&](TRegIniFile* reg) { reg->ReadSections(Strings); });
}

// ---- Form placement ----

namespace {
// Value names inside a form's section; the two position keys are also written under a name with a
// screen-resolution suffix.
const char* const kFlags = "Flags";
const char* const kShowCmd = "ShowCmd";
const char* const kPixels = "PixelsPerInch";
const char* const kMinMaxPos = "MinMaxPos";
const char* const kNormPos = "NormPos";
// Four integers separated by commas, parsed back one at a time by Word.
const char* const kPositionFormat = "%d,%d,%d,%d";

// For example, a 1920 by 1080 screen gives "(1920x1080)", so NormPos is also stored as
// "NormPos(1920x1080)".
String ResolutionText() { return Format("(%dx%d)", {Screen->Width(), Screen->Height()}); }

void WriteBothKeys(TObject* IniObject, const String& Section, const String& Ident, const String& Value)
{
    // The resolution's key is written before the plain one, so the plain key always holds the
    // layout last saved at any resolution.
    IniWriteString(IniObject, Section, Ident + ResolutionText(), Value);
    IniWriteString(IniObject, Section, Ident, Value);
}

// The resolution's own key first, then the plain one.
String ReadEitherKey(TObject* IniObject, const String& Section, const String& Ident)
{
    // An empty default means that an absent key and an empty value both fall through to the plain
    // key.
    const String value = IniReadString(IniObject, Section, Ident + ResolutionText(), String());
    return value.empty() ? IniReadString(IniObject, Section, Ident, String()) : value;
}

// Far beyond any screen: a stored coordinate is kept within it, so that a damaged file's extremes
// add to a size without overflowing; the window system brings such a window onto the screen.
constexpr int kFarthestCoordinate = 1 << 28;

// The n-th comma-separated word as a coordinate; a word that is no number gives 0.
int Word(const String& Text, int n)
{
    // Skips n commas; with fewer than n commas present the result is 0. For example, "10, 20,30"
    // with n = 1 starts after the first comma and yields 20, while n = 3 yields 0.
    std::size_t start = 0;
    for (int i = 0; i < n && start != String::npos; ++i) {
        start = Text.find(',', start);
        if (start != String::npos)
            ++start;
    }
    if (start == String::npos)
        return 0;
    // For the last word find returns npos, and npos minus start is large enough that substr takes
    // the rest of the text.
    const int value = StrToIntDef(Trim(Text.substr(start, Text.find(',', start) - start)), 0);
    // For example, a stored 999999999 becomes 268435456.
    return std::clamp(value, -kFarthestCoordinate, kFarthestCoordinate);
}

bool IsSizeable(const TCustomForm* Form)
{
    // Only these two border styles let the user resize the form.
    return Form->BorderStyle() == bsSizeable || Form->BorderStyle() == bsSizeToolWin;
}

void LoadPositionInto(TCustomForm* Form, TObject* IniObject, const String& Section, WINDOWPLACEMENT& Placement)
{
    // The flags already in the placement serve as the default.
    Placement.flags = IniReadInteger(IniObject, Section, kFlags, Placement.flags);
    const String minMax = ReadEitherKey(IniObject, Section, kMinMaxPos);
    const String normal = ReadEitherKey(IniObject, Section, kNormPos);
    // Minimised and maximised points change only when MinMaxPos was found.
    if (!minMax.empty()) {
        Placement.ptMinPosition = Point(Word(minMax, 0), Word(minMax, 1));
        Placement.ptMaxPosition = Point(Word(minMax, 2), Word(minMax, 3));
    }
    TRect& r = Placement.rcNormalPosition;
    // Starting from the form's current bounds means a missing NormPos keeps its size and position.
    r = Bounds(Form->Left(), Form->Top(), Form->Width(), Form->Height());
    if (!normal.empty())
        r = Rect(Word(normal, 0), Word(normal, 1), Word(normal, 2), Word(normal, 3));
    // Stored positions apply only when something was stored and the stored DPI equals the current
    // one; a missing PixelsPerInch defaults to the current value and so counts as a match.
    const bool usable = (!minMax.empty() || !normal.empty()) &&
                        IniReadInteger(IniObject, Section, kPixels, Screen->PixelsPerInch()) ==
                            Screen->PixelsPerInch();
    if (!usable)
        return;
    if (!IsSizeable(Form))
        r = Bounds(r.Left, r.Top, Form->Width(), Form->Height());
    // A zero or negative stored width leaves the window as it is.
    if (r.Right <= r.Left)
        return;
    // A centred position would move the window away from the stored place, so it becomes
    // poDesigned, except at design time.
    if ((Form->Position() == poScreenCenter || Form->Position() == poDesktopCenter) &&
        !Form->ComponentState().Contains(csDesigning))
        Form->SetPosition(poDesigned);
    // Applies the flags, the minimised and maximised points, the normal rectangle and the showCmd
    // prepared by ReadPlacement.
    SetWindowPlacement(Form->Handle(), &Placement);
}

TWindowState DefaultState(TCustomForm* Form)
{
    // The form counts as the main form when none has been assigned yet or when it is this form.
    const bool mainForm = !Application->MainForm() || Application->MainForm() == Form;
    const bool maximisedByDefault =
        Form->FormStyle() == fsMDIForm || (Form->FormStyle() == fsNormal && Form->Position() == poDefault);
    // Only the main form opens maximised by default, and only as an MDI parent or as a normal form
    // with poDefault position.
    return mainForm && maximisedByDefault ? wsMaximized : wsNormal;
}

void LoadStateInto(TCustomForm* Form, TObject* IniObject, const String& Section)
{
    TWindowState state = DefaultState(Form);
    // Stored show commands map onto the three window states; any other value, including the
    // SW_HIDE default for a missing key, keeps DefaultState.
    switch (IniReadInteger(IniObject, Section, kShowCmd, SW_HIDE)) {
    case 1: case 5: case 9: state = wsNormal; break;
    case 2: case 6: case 7: state = wsMinimized; break;
    case 3: state = wsMaximized; break;
    default: break;
    }
    const bool mainForm = !Application->MainForm() || Application->MainForm() == Form;
    if (state == wsMinimized && mainForm) {
        // No application window here: the main form stands for it.
        Form->SetWindowState(wsNormal);
        Application->Minimize();
        return;
    }
    Form->SetWindowState(state);
}
}  // namespace

void vt::WritePlacement(TCustomForm* Form, TObject* IniObject, const String& Section)
{
    WINDOWPLACEMENT placement;
    // The placement is read from the live window, so what is saved is the window's own state
    // rather than the form's properties.
    GetWindowPlacement(Form->Handle(), &placement);
    if (Form->FormStyle() == fsMDIChild && Form->WindowState() == wsMinimized)
        placement.flags |= WPF_SETMINPOSITION;
    IniWriteInteger(IniObject, Section, kFlags, static_cast<int>(placement.flags));
    IniWriteInteger(IniObject, Section, kShowCmd, static_cast<int>(placement.showCmd));
    // The DPI is saved so that LoadPositionInto can reject positions stored at another DPI.
    IniWriteInteger(IniObject, Section, kPixels, Screen->PixelsPerInch());
    const TPoint& min = placement.ptMinPosition;
    const TPoint& max = placement.ptMaxPosition;
    const TRect& r = placement.rcNormalPosition;
    // MinMaxPos holds the minimised X,Y then the maximised X,Y; NormPos holds left, top, right and
    // bottom.
    WriteBothKeys(IniObject, Section, kMinMaxPos, Format(kPositionFormat, {min.X, min.Y, max.X, max.Y}));
    WriteBothKeys(IniObject, Section, kNormPos, Format(kPositionFormat, {r.Left, r.Top, r.Right, r.Bottom}));
}

void vt::ReadPlacement(TCustomForm* Form, TObject* IniObject, const String& Section, bool LoadPosition,
                       bool LoadState)
{
    // With nothing to load, the window's placement is not even read.
    if (!LoadPosition && !LoadState)
        return;
    WINDOWPLACEMENT placement;
    // The current placement is the base, so fields that are not loaded keep their values.
    GetWindowPlacement(Form->Handle(), &placement);
    if (!IsWindowVisible(Form->Handle()))
        placement.showCmd = SW_HIDE;
    if (LoadPosition)
        LoadPositionInto(Form, IniObject, Section, placement);
    if (LoadState)
        LoadStateInto(Form, IniObject, Section);
    Form->Update();
}

// The typed wrappers differ only in the storage type they accept; all of them forward to the same
// vt functions.
void WriteFormPlacement(TCustomForm* Form, TIniFile* IniFile, const String& Section)
{
    vt::WritePlacement(Form, IniFile, Section);
}

void WriteFormPlacementReg(TCustomForm* Form, TRegIniFile* IniFile, const String& Section)
{
    vt::WritePlacement(Form, IniFile, Section);
}

void ReadFormPlacement(TCustomForm* Form, TIniFile* IniFile, const String& Section, bool LoadPosition,
                       bool LoadState)
{
    vt::ReadPlacement(Form, IniFile, Section, LoadPosition, LoadState);
}

void ReadFormPlacementReg(TCustomForm* Form, TRegIniFile* IniFile, const String& Section, bool LoadPosition,
                          bool LoadState)
{
    vt::ReadPlacement(Form, IniFile, Section, LoadPosition, LoadState);
}

namespace {
// The storage of that name, for reading or writing, freed when the use returns.
template <class Use>
void WithStorage(const String& IniFileName, bool UseRegistry, bool ForReading, Use use)
{
    TObject* storage = nullptr;
    // The registry is opened read-only for reading and with full access for writing.
    if (UseRegistry)
        storage = new TRegIniFile(IniFileName, ForReading ? KEY_READ : KEY_ALL_ACCESS);
    else
        storage = new TIniFile(IniFileName);
    try {
        use(storage);
    } catch (...) {
        // The storage is freed on the error path too, and the exception is passed on unchanged.
        delete storage;
        throw;
    }
    delete storage;
}
}  // namespace

void SaveFormPlacement(TCustomForm* Form, const String& IniFileName, bool UseRegistry)
{
    WithStorage(IniFileName, UseRegistry, false,
                [&](TObject* storage) { vt::WritePlacement(Form, storage, Form->ClassName()); });
}

void RestoreFormPlacement(TCustomForm* Form, const String& IniFileName, bool UseRegistry)
{
    WithStorage(IniFileName, UseRegistry, true,
                [&](TObject* storage) { vt::ReadPlacement(Form, storage, Form->ClassName(), true, true); });
}

// ---- Grid layout ----

namespace {
void SaveGridColumns(TCustomGrid* Grid, TObject* IniObject)
{
    const String section = GetDefaultSection(Grid);
    for (int i = 0; i < Grid->ColCount(); ++i)
        IniWriteInteger(IniObject, section, Format("Item%d", {i}), Grid->ColWidths(i));
}

void RestoreGridColumns(TCustomGrid* Grid, TObject* IniObject)
{
    const String section = GetDefaultSection(Grid);
    for (int i = 0; i < Grid->ColCount(); ++i)
        Grid->SetColWidths(i, IniReadInteger(IniObject, section, Format("Item%d", {i}), Grid->ColWidths(i)));
}
}  // namespace

void SaveGridLayout(TCustomGrid* Grid, TIniFile* IniFile) { SaveGridColumns(Grid, IniFile); }
void RestoreGridLayout(TCustomGrid* Grid, TIniFile* IniFile) { RestoreGridColumns(Grid, IniFile); }
void SaveGridLayoutReg(TCustomGrid* Grid, TRegIniFile* IniFile) { SaveGridColumns(Grid, IniFile); }
void RestoreGridLayoutReg(TCustomGrid* Grid, TRegIniFile* IniFile) { RestoreGridColumns(Grid, IniFile); }

// ---- Application helpers ----

String GetUniqueFileNameInDir(const String& Path, const String& FileNameMask)
{
    const String dir = NormalDir(Path);
    for (long long i = 0; i < (1LL << 31); ++i) {
        // The counter is the mask's only format argument, so "log%d.txt" tries log0.txt, log1.txt
        // and so on; the name is returned without the directory.
        const String name = Format(FileNameMask, {static_cast<std::int64_t>(i)});
        if (!FileExists(dir + name))
            return name;
    }
    // An empty result means every counter up to 2^31 named an existing file.
    return String();
}

void AppBroadcast(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    for (int i = 0; i < Screen->FormCount(); ++i)
        SendMessage(Screen->Forms(i)->Handle(), Msg, WParam, LParam);
}

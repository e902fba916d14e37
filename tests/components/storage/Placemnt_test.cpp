// Tests of form placement and form storage: a form comes back where the user left it, with its
// chosen properties and named values, from an ini file and from the registry store.
#include "components/storage/Placemnt.h"

#include "StorageFixture.h"
#include "components/storage/Apputils.h"
#include "components/grids/DBStatusLabel.h"
#include "components/system/FileUtil.h"
#include "components/edits/PickDate.h"
#include "components/edits/ToolEditDate.h"
#include "components/edits/ToolEditFile.h"
#include "components/edits/VtCalc.h"
#include "components/lists/VtCheckListBox.h"
#include "components/edits/VtDBCtrl.h"
#include "components/edits/VtDBDateEdit.h"
#include "components/grids/VtDBGrid.h"
#include "components/edits/VtLabel.h"
#include "components/system/VtTimer.h"
#include "components/common/Vtstrutils.h"
#include "rtl/StringList.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/controls/ExtCtrls.h"
#include "ui/controls/StdCtrls.h"
#include "ui/dbcontrols/DBCtrls.h"
#include "ui/kernel/WinApi.h"

#include <filesystem>
#include <fstream>

using vt::testing::StorageKind;
using vt::testing::StorageKindTest;

// A form as a design function makes it: controls, a form storage, then Loaded and OnCreate.
class TPlaceForm : public TForm {
public:
    // Builds the form in the order a design load would: the form's bounds, two edits and a panel,
    // then a form storage set up completely before any component's Loaded runs, and last DoCreate;
    // the version argument lets tests give the design a different form version from the one
    // stored.
    TPlaceForm(TComponent* AOwner, const String& storageName, bool useRegistry, int version = 0) : TForm(AOwner)
    {
        SetName("PlaceForm");
        // These design bounds (left 40, width 320) are what the tests expect back when nothing
        // stored applies.
        SetBounds(40, 50, 320, 240);
        Edit1 = new TEdit(this);
        Edit1->SetName("Edit1");
        Edit1->SetParent(this);
        Edit2 = new TEdit(this);
        Edit2->SetName("Edit2");
        Edit2->SetParent(this);
        // Edit2 is moved below Edit1 so the two edits do not overlap; the tests use it as the
        // active control to restore.
        Edit2->SetTop(40);
        Panel1 = new TPanel(this);
        Panel1->SetName("Panel1");
        Panel1->SetParent(this);
        // The storage is owned by the form, so deleting the form deletes the storage too.
        Storage = new TFormStorage(this);
        // Controls find this storage by this name, as StorageRef does further down.
        Storage->SetName("FormStorage1");
        Storage->SetIniFileName(storageName);
        Storage->SetUseRegistry(useRegistry);
        // All keys of this form go to section "Main", so a stored item like "Edit1.Text" is read
        // back as key "Edit1_Text" in "Main".
        Storage->SetIniSection("Main");
        Storage->SetVersion(version);
        // These three options are why the tests can expect the bounds, the window state and the
        // active control to come back.
        Storage->SetOptions({fpState, fpPosition, fpActiveControl});
        // Items are "component.property"; "Edit1.Font" is a whole font object, and its style is
        // checked after a round trip.
        for (const char* item : {"Edit1.Text", "Panel1.Width", "PlaceForm.Caption", "Edit1.Font"})
            Storage->StoredProps()->Add(item);
        // Named values must exist before a session can set them, so both are registered here with
        // empty text.
        Storage->SetStoredValue("LastFile", Variant(String("")));
        Storage->SetStoredValue("Secret", Variant(String("")));
        // Giving the value a key string makes it stored in encoded form, as XorEncode("camp",
        // "pa55") in the first test.
        Storage->StoredValues()->StoredValue("Secret")->SetKeyString("camp");
        // Loaded is called by hand on each owned component, since no stream load runs here.
        for (int i = 0; i < ComponentCount(); ++i)
            Components(i)->Loaded();
        // DoCreate comes after Loaded, the order a form created from its design gets.
        DoCreate();
    }
    // Public so the tests can change and read the controls and the storage directly.
    TEdit* Edit1;
    TEdit* Edit2;
    TPanel* Panel1;
    TFormStorage* Storage;
};

namespace {
class PlacementStorageTest : public StorageKindTest {
protected:
    // Each form of a parameterised test uses the same storage name and the registry flag of the
    // parameter, so a later form reads what an earlier one wrote.
    TPlaceForm* NewForm(int version = 0)
    {
        return new TPlaceForm(nullptr, StorageName(GetParam()), GetParam() == StorageKind::Registry, version);
    }
    // Opens a fresh storage object for each read, so it sees what a form has written and closed;
    // "(missing)" tells an absent key from an empty one.
    String Stored(const String& section, const String& key)
    {
        auto storage = OpenStorage(GetParam());
        return IniReadString(storage.get(), section, key, "(missing)");
    }
    // Writes through its own storage object, so a test can plant values before any form exists.
    void Store(const String& section, const String& key, const String& value)
    {
        auto storage = OpenStorage(GetParam());
        IniWriteString(storage.get(), section, key, value);
    }
    // The user's session: the form shown, moved, edited and closed.
    TRect LeaveForm(int version = 0)
    {
        // The form is shown before the changes, so the close below is the close of a shown form
        // and saves.
        TPlaceForm* form = NewForm(version);
        form->Show();
        form->SetBounds(150, 120, 500, 360);
        form->Edit1->SetText("Camp Lakeview");
        form->Panel1->SetWidth(222);
        form->SetCaption("Rosters");
        form->Edit1->Font()->SetStyle({fsBold});
        // Changes the value through the storage; LastFile and Secret were registered empty by the
        // constructor.
        form->Storage->SetStoredValue("LastFile", Variant(String("/home/office/summer.mdb")));
        form->Storage->SetStoredValue("Secret", Variant(String("pa55")));
        // Edit2 is made active so the restore can be checked against a control other than the
        // first.
        form->SetActiveControl(form->Edit2);
        // The bounds are taken before Close so the caller compares against what the user last saw.
        const TRect left = form->BoundsRect();
        form->Close();
        delete form;
        return left;
    }
};
}  // namespace

TEST_P(PlacementStorageTest, AFormComesBackAsTheUserLeftIt)
{
    const TRect left = LeaveForm();
    // The stored item "Edit1.Text" is written as key "Edit1_Text": the dot becomes an underscore.
    EXPECT_EQ(Stored("Main", "Edit1_Text"), "Camp Lakeview");
    // A form built with no version argument stores version 0.
    EXPECT_EQ(Stored("Main", "FormVersion"), "0");
    EXPECT_NE(Stored("Main", "Secret"), "pa55") << "a keyed value is stored encoded";
    EXPECT_EQ(Stored("Main", "Secret"), XorEncode("camp", "pa55"));

    // A new form over the same storage restores at Show, not at construction.
    TPlaceForm* form = NewForm();
    form->Show();
    EXPECT_EQ(form->BoundsRect(), left);
    EXPECT_EQ(form->Edit1->Text(), "Camp Lakeview");
    EXPECT_EQ(form->Panel1->Width(), 222);
    EXPECT_EQ(form->Caption(), "Rosters");
    EXPECT_EQ(form->Edit1->Font()->Style(), TFontStyles{fsBold});
    // The lower-case name still finds LastFile, so value names are matched without regard to case.
    EXPECT_EQ(form->Storage->GetStoredValue("lastfile").AsString(), "/home/office/summer.mdb");
    EXPECT_EQ(form->Storage->GetStoredValue("Secret").AsString(), "pa55");
    EXPECT_EQ(form->ActiveControl(), form->Edit2);
    delete form;
}

TEST_P(PlacementStorageTest, AnOlderStoredVersionLeavesTheDesignAndIsReplacedAtClose)
{
    // Stored with version 1 and read by a design of version 2.
    LeaveForm(1);
    TPlaceForm* form = NewForm(2);
    form->Show();
    // The stored left of 150 is ignored; the design's left of 40 remains.
    EXPECT_LT(form->Left(), 100) << "not at the stored place";
    EXPECT_EQ(form->Width(), 320);
    EXPECT_EQ(form->Edit1->Text(), "");
    form->Close();
    // The close writes the form's current version over the older one.
    EXPECT_EQ(Stored("Main", "FormVersion"), "2");
    delete form;
}

TEST_P(PlacementStorageTest, AFormNeverShownDoesNotOverwriteThePlacement)
{
    LeaveForm();
    // The placement from the last session, kept to compare with after the next form is deleted.
    const String stored = Stored("Main", "NormPos");
    TPlaceForm* form = NewForm();
    // The form is never shown, so deleting it must not replace the stored position with these
    // bounds.
    form->SetBounds(1, 2, 303, 204);
    delete form;
    EXPECT_EQ(Stored("Main", "NormPos"), stored);
}

TEST_P(PlacementStorageTest, ValuesThatDoNotParseGiveTheDesign)
{
    // Each stored text is malformed for its kind: a position that is not four numbers, a state
    // name, a version that is not a number, a width that is not a number.
    Store("Main", "NormPos", "x,y,z");
    Store("Main", "ShowCmd", "max");
    Store("Main", "FormVersion", "new");
    Store("Main", "Panel1_Width", "wide");
    TPlaceForm* form = NewForm();
    // The width before Show is the design width, which must survive the failed read.
    const int width = form->Panel1->Width();
    form->Show();
    EXPECT_EQ(form->Panel1->Width(), width);
    EXPECT_EQ(form->WindowState(), wsNormal);
    delete form;
}

TEST_P(PlacementStorageTest, EraseSectionsTakesTheSectionAndThoseBelowIt)
{
    // "MainX" only starts with "Main" and is not below it, so it must be left alone.
    for (const char* section : {"Main", "Main.Grid", "Main\\Columns", "MainX"})
        Store(section, "Key", "v");
    TPlaceForm* form = NewForm();
    // Erases "Main" and the sections below it, whether joined by a dot or a backslash.
    form->Storage->EraseSections();
    EXPECT_EQ(Stored("Main", "Key"), "(missing)");
    EXPECT_EQ(Stored("Main.Grid", "Key"), "(missing)");
    EXPECT_EQ(Stored("Main\\Columns", "Key"), "(missing)");
    EXPECT_EQ(Stored("MainX", "Key"), "v");
    delete form;
}

TEST_P(PlacementStorageTest, LinksStoreTheirLayoutInTheSamePlace)
{
    TPlaceForm* form = NewForm();
    TIniLink link;
    link.SetStorage(form->Storage);
    // The storage object is only open while a load or save runs, so outside the handlers it is
    // null.
    EXPECT_EQ(link.IniObject(), nullptr) << "no storage is open between operations";
    // The root section is the storage's section followed by a backslash, so a link's sections sit
    // below "Main".
    EXPECT_EQ(link.RootSection(), "Main\\");
    int loads = 0;
    link.OnSave = [&](TObject*) { IniWriteInteger(link.IniObject(), link.RootSection() + "Grid", "Item0", 77); };
    // At the next Show the link reads 77 back; a missing key would add 0.
    link.OnLoad = [&](TObject*) { loads += IniReadInteger(link.IniObject(), link.RootSection() + "Grid", "Item0", 0); };
    form->Show();
    form->Close();
    EXPECT_EQ(Stored("Main\\Grid", "Item0"), "77");
    form->Show();
    EXPECT_EQ(loads, 77);
    delete form;
    // Deleting the form deletes the storage, and the link is cleared, not left pointing at the
    // deleted storage.
    EXPECT_EQ(link.Storage(), nullptr) << "the placement lets its links go";
}

TEST_P(PlacementStorageTest, TheFormsOwnHandlersAreChained)
{
    String events;
    // A plain form with a placement that has no section, so the section falls back to the class
    // name "TForm".
    auto* form = new TForm(nullptr);
    form->OnShow = [&](TObject*) { events += "show "; };
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        events += "query ";
        // After "show query " the text has 11 characters, not above 12, so the first close is
        // refused; after the second query it has 17, so the second is allowed.
        canClose = events.size() > 12;  // the first close is refused
    };
    auto* placement = new TFormPlacement(form);
    placement->SetIniFileName(StorageName(GetParam()));
    placement->SetUseRegistry(GetParam() == StorageKind::Registry);
    // Loaded before DoCreate, as in TPlaceForm, so the placement can run alongside the form's own
    // handlers.
    placement->Loaded();
    form->DoCreate();
    form->Show();
    form->Close();
    // A save happens only when the form's own OnCloseQuery lets the close go ahead.
    EXPECT_EQ(Stored("TForm", "FormVersion"), "(missing)") << "a refused close saves nothing";
    form->Close();
    // Each handler of the form ran once per event, so the placement calls them rather than
    // replacing them.
    EXPECT_EQ(events, "show query query ");
    EXPECT_EQ(Stored("TForm", "FormVersion"), "0");
    delete form;
}

// The placement's own events and those of its stored values run at show and close; destroying
// the placement gives the form its own handlers back.
TEST_P(PlacementStorageTest, ItsEventsRunAndTheFormGetsItsHandlersBack)
{
    String events;
    auto* form = new TForm(nullptr);
    form->OnShow = [&](TObject*) { events += "show "; };
    form->OnCloseQuery = [&](TObject*, bool&) { events += "query "; };
    // OnDestroy is set to check that it is back with the form once the storage is gone.
    form->OnDestroy = [&](TObject*) { events += "destroy "; };
    auto* storage = new TFormStorage(form);
    storage->SetIniFileName(StorageName(GetParam()));
    storage->SetUseRegistry(GetParam() == StorageKind::Registry);
    storage->OnRestorePlacement = [&](TObject*) { events += "restored "; };
    storage->OnSavePlacement = [&](TObject*) { events += "saved "; };
    storage->SetStoredValue("Camp", Variant(String("Lakeview")));
    TStoredValue* camp = storage->StoredValues()->StoredValue("Camp");
    // Changes the value being written, so the stored text is not the value the form holds.
    camp->OnSave = [&](TStoredValue*, Variant& v) { v = Variant(v.AsString() + " 2024"); };
    // Records the text the value gets at each restore: the default at the first Show, then what
    // was stored at close.
    camp->OnRestore = [&](TStoredValue*, Variant& v) { events += "camp=" + v.AsString() + " "; };
    // Only the storage is loaded here; the form has no other components.
    storage->Loaded();
    form->DoCreate();
    form->Show();
    form->Close();
    EXPECT_EQ(Stored("TForm", "Camp"), "Lakeview 2024");
    form->Show();
    // At Show: each value's OnRestore, then OnRestorePlacement, then the form's OnShow. At close:
    // the form's OnCloseQuery, then OnSavePlacement; the value's OnSave adds nothing to the
    // events. The second restore sees the text OnSave wrote.
    EXPECT_EQ(events, "camp=Lakeview restored show query saved camp=Lakeview 2024 restored show ");

    events.clear();
    // Deleting the storage while the form lives hands the form back its own handlers.
    delete storage;
    form->Close();
    delete form;
    // Only the form's handlers run now: no restored or saved entries.
    EXPECT_EQ(events, "query destroy ");
}

TEST_P(PlacementStorageTest, AFailedSaveAtCloseIsShownAndTheFormStillCloses)
{
    std::vector<String> shown;
    Application->OnException = [&](TObject*, Exception* e) { shown.push_back(e->Message()); };
    TPlaceForm* form = NewForm();
    // Every save through this storage throws from here on.
    form->Storage->OnSavePlacement = [](TObject*) { throw Exception("No space left on device"); };
    form->Show();
    form->Close();
    Application->OnException = nullptr;
    // The exception from the save does not stop the close.
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(shown, std::vector<String>{"No space left on device"});
    // Cleared before the delete, so a save during destruction cannot throw again.
    form->Storage->OnSavePlacement = nullptr;
    delete form;
}

// Destroyed without being closed, as the forms left open are at the program's end, a form saves
// to the section of its own class.
TEST_P(PlacementStorageTest, AFormDestroyedWithoutClosingSavesToItsOwnSection)
{
    TPlaceForm* form = NewForm();
    // An empty section makes the section the form's own class name.
    form->Storage->SetIniSection("");
    form->Show();
    // The bounds are changed after Show and the form is deleted without Close.
    form->SetBounds(150, 120, 500, 360);
    delete form;
    // The position is stored as left, top, right, bottom: 150, 120, 150+500=650, 120+360=480.
    EXPECT_EQ(Stored("TPlaceForm", "NormPos"), "150,120,650,480");
    // The section is the form's most derived class, not its base class.
    EXPECT_EQ(Stored("TCustomForm", "NormPos"), "(missing)");
}

// A stored text with a line break is kept escaped; one that cannot be kept (a text over the
// line limit) is reported once, and every other property and value is saved all the same.
TEST_P(PlacementStorageTest, ALineBreakInAStoredTextIsKeptAndAFailingTextSpoilsNothingElse)
{
    const bool registry = GetParam() == StorageKind::Registry;
    // 5000 characters plus a line break, too long for a line of the ini file.
    const String tooLong = String(5000, 'x') + "\n";
    struct Case {
        String Caption;
        std::vector<String> Shown;
        String Restored;
    } cases[] = {
        {"Rosters\nSummer", {}, registry ? "Rosters\nSummer" : "Rosters\r\nSummer"},
        {tooLong, registry ? std::vector<String>{} : std::vector<String>{"Line too long"},
         registry ? tooLong : String()},  // the design's caption
    };
    for (const Case& c : cases) {
        // The first 12 characters of the caption label a failure with its case.
        SCOPED_TRACE(c.Caption.substr(0, 12));
        // Each case starts without the stored file of the previous one, so its caption cannot
        // carry over.
        std::remove(StorageName(GetParam()).c_str());
        std::vector<String> shown;
        Application->OnException = [&](TObject*, Exception* e) { shown.push_back(e->Message()); };
        TPlaceForm* form = NewForm();
        form->Show();
        form->SetCaption(c.Caption);
        form->Edit1->SetText("Camp Lakeview");
        form->Panel1->SetWidth(222);
        form->Storage->SetStoredValue("LastFile", Variant(String("/home/office/summer.mdb")));
        form->Close();
        delete form;
        Application->OnException = nullptr;
        // The list of exceptions shown is exactly one entry or none, so a failure is not reported
        // per property.
        EXPECT_EQ(shown, c.Shown);

        form = NewForm();
        form->Show();
        EXPECT_EQ(form->Caption(), c.Restored);
        // The other items and values came back even when the caption failed.
        EXPECT_EQ(form->Edit1->Text(), "Camp Lakeview");
        EXPECT_EQ(form->Panel1->Width(), 222);
        EXPECT_EQ(form->Storage->GetStoredValue("LastFile").AsString(), "/home/office/summer.mdb");
        delete form;
    }
}

// A form whose own window answers the size-limits query.
class TLimitedForm : public TForm {
public:
    using TForm::TForm;
    // Lets the form answer the message first, then raises only the minimum tracking width to 300
    // in the reply.
    void WndProc(TMessage& Message) override
    {
        TForm::WndProc(Message);
        if (Message.Msg == WM_GETMINMAXINFO)
            reinterpret_cast<MINMAXINFO*>(Message.LParam)->ptMinTrackSize.X = 300;
    }
};

TEST(Placement, AFormKeepsToTheSizeLimitsItsWindowAnswers)
{
    vt::EnsureTestApplication();
    TLimitedForm form(nullptr);
    form.Show();
    // A width of 200 is below the 300 the window answered, so the form is held at 300.
    form.SetBounds(10, 10, 200, 100);
    EXPECT_EQ(form.Width(), 300);
    form.SetBounds(10, 10, 900, 50);
    // Only the minimum width was changed, so a width of 900 and a height of 50 pass through.
    EXPECT_EQ(form.Width(), 900) << "other limits stay the system's";
    EXPECT_EQ(form.Height(), 50);
}

TEST(Placement, PreventResizeHoldsTheSizeAndTakesTheMaximiseButton)
{
    vt::EnsureTestApplication();
    TForm form(nullptr);
    form.SetBounds(10, 10, 400, 300);
    auto* placement = new TFormPlacement(&form);
    placement->SetActive(false);
    // Set before Loaded, which is when the maximise button goes.
    placement->SetPreventResize(true);
    placement->Loaded();
    EXPECT_FALSE(form.BorderIcons().Contains(biMaximize));
    form.Show();
    form.SetBounds(10, 10, 640, 480);
    // Once shown, the form keeps its 400 x 300 size against SetBounds.
    EXPECT_EQ(form.Width(), 400);
    EXPECT_EQ(form.Height(), 300);
    placement->SetPreventResize(false);
    // Turning PreventResize off gives back the maximise button and allows resizing.
    EXPECT_TRUE(form.BorderIcons().Contains(biMaximize));
    form.SetBounds(10, 10, 640, 480);
    EXPECT_EQ(form.Width(), 640);
}

TEST_P(PlacementStorageTest, DuplicateValueNamesAreRefused)
{
    TPlaceForm* form = NewForm();
    // A new, unnamed item added straight to the collection, so its name is checked at SetName.
    auto* item = static_cast<TStoredValue*>(form->Storage->StoredValues()->Add());
    // "LASTFILE" matches the existing "LastFile" without regard to case, so the name is refused
    // with an exception.
    EXPECT_THROW(item->SetName("LASTFILE"), Exception);
    // Asking for a name that is not there gives an empty variant, not an exception.
    EXPECT_TRUE(form->Storage->GetStoredValue("Unknown").IsEmpty());
    delete form;
}

TEST_P(PlacementStorageTest, ADamagedStoreLeavesTheFormAsDesignedAndSaysWhy)
{
    if (GetParam() == StorageKind::IniFile)
        std::filesystem::create_directories(FIniPath);  // a folder where the file should be
    else
        std::ofstream(vt::RegistryFile()) << "[HKEY_CURRENT_USER\\Software\n garbage\n";
    String shown;
    Application->OnException = [&](TObject*, Exception* e) { shown = e->Message(); };
    TPlaceForm* form = NewForm();
    form->Show();
    // A store that cannot be read does not stop the form from showing, and the form keeps its
    // design width of 320.
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->BoundsRect().Width(), 320);
    if (GetParam() == StorageKind::Registry) {
        // Only the registry store's message is checked, for the word "damaged".
        EXPECT_NE(shown.find("damaged"), String::npos) << shown;
    }
    form->Close();
    delete form;
    Application->OnException = nullptr;
}

TEST_P(PlacementStorageTest, ControlsFindTheirFormsPlacementFile)
{
    TPlaceForm* form = NewForm();
    String file, section;
    // A control owned by a form with a form storage gets that storage's file, and a section made
    // of the form's class name and the control's name.
    GetDefaultIniData(form->Edit1, file, section, false);
    EXPECT_EQ(file, StorageName(GetParam()));
    EXPECT_EQ(section, "TPlaceFormEdit1");
    TEdit loose(nullptr);
    loose.SetName("Loose");
    // With no owning form, the registry flag set to true gives the program's default registry key
    // as the file.
    GetDefaultIniData(&loose, file, section, true);
    EXPECT_EQ(file, GetDefaultIniRegKey());
    delete form;
}

// Each test of the suite runs once over an ini file and once over the registry store.
INSTANTIATE_TEST_SUITE_P(Storage, PlacementStorageTest,
                         ::testing::Values(StorageKind::IniFile, StorageKind::Registry),
                         vt::testing::StorageKindName);

TEST(Placement, SizeLimitsKeepToTheMinMaxInfo)
{
    vt::EnsureTestApplication();
    TForm form(nullptr);
    form.SetBounds(10, 10, 400, 300);
    auto* placement = new TFormPlacement(&form);
    // Inactive, and Loaded runs before Show, so only the size limits take part.
    placement->SetActive(false);
    placement->Loaded();
    form.Show();
    // The limit is set on the placement after the form is shown and holds from the next resize.
    placement->MinMaxInfo()->SetMinTrackWidth(300);
    form.SetWidth(200);
    EXPECT_EQ(form.Width(), 300);
    form.SetBounds(10, 10, 900, 50);
    EXPECT_EQ(form.Width(), 900) << "other limits stay the system's";
    EXPECT_EQ(form.Height(), 50);
    // A minimum of 0 gives the limit back to the system, so 200 is then allowed.
    placement->MinMaxInfo()->SetMinTrackWidth(0);
    form.SetWidth(200);
    EXPECT_EQ(form.Width(), 200);
}

// ---- Published properties of the library's and the platform's controls, stored by name ----

namespace {

// One stored property: the component that has it, the user's change, and whether a component
// shows that change.
struct StoredPropCase {
    // Names the case together with Prop, as the test's name.
    String ClassName;
    String Prop;
    // Makes the component on the test's form; a control is also parented there.
    std::function<TComponent*(TForm*)> Make;
    std::function<void(TComponent*)> Change;
    // True once the component shows the change; it must be false on a new component.
    std::function<bool(TComponent*)> Changed;
};

template <class C>
TComponent* MakeOn(TForm* form)
{
    // Owned by the form, so deleting the form deletes the component.
    auto* component = new C(form);
    // Only controls get a parent; components that are not controls are only owned by the form.
    if (auto* control = dynamic_cast<TControl*>(component))
        control->SetParent(form);
    return component;
}

// A property changed through its own setter and read back through its own reader.
template <class C, class G, class R, class S, class A, class V>
StoredPropCase Prop(const String& className, const String& prop, R (G::*get)() const, void (S::*set)(A), V value)
{
    // The value is copied into both lambdas; the setter is called with it, and the getter's result
    // is compared with it, so the getter's type must compare with V.
    return {className, prop, MakeOn<C>, [=](TComponent* c) { (dynamic_cast<C*>(c)->*set)(value); },
            [=](TComponent* c) { return (dynamic_cast<C*>(c)->*get)() == value; }};
}

// A reference to the form's storage component.
template <class C>
StoredPropCase StorageRef(const String& className)
{
    // The storage is found by the name "FormStorage1" among the components of the component's
    // owner, the name NewForm gives it.
    auto storage = [](TComponent* c) { return dynamic_cast<TFormPlacement*>(c->Owner()->FindComponent("FormStorage1")); };
    return {className, "IniStorage", MakeOn<C>, [=](TComponent* c) { dynamic_cast<C*>(c)->SetIniStorage(storage(c)); },
            [=](TComponent* c) { return dynamic_cast<C*>(c)->IniStorage() == storage(c); }};
}

TComponent* MakePages(TForm* form)
{
    // Two sheets are added so that page index 1 exists to be made active.
    auto* pages = new TPageControl(form);
    pages->SetParent(form);
    for (const char* name : {"Sheet1", "Sheet2"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetName(name);
        sheet->SetPageControl(pages);
    }
    return pages;
}

// Each case changes the property away from the component's default, which the test checks before
// it makes the change.
const StoredPropCase kStoredProps[] = {
    Prop<TBevel>("TBevel", "Shape", &TBevel::Shape, &TBevel::SetShape, bsFrame),
    Prop<TImage>("TImage", "Stretch", &TImage::Stretch, &TImage::SetStretch, true),
    Prop<TGroupBox>("TGroupBox", "Caption", &TGroupBox::Caption, &TGroupBox::SetCaption, String("Cabins")),
    Prop<TRadioGroup>("TRadioGroup", "Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, 2),
    Prop<TListBox>("TListBox", "Columns", &TListBox::Columns, &TListBox::SetColumns, 3),
    Prop<TBitBtn>("TBitBtn", "Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, blGlyphRight),
    Prop<TDrawGrid>("TDrawGrid", "Options", &TDrawGrid::Options, &TDrawGrid::SetOptions,
                    TGridOptions{goFixedVertLine, goRowSelect}),
    Prop<TDrawGrid>("TDrawGrid", "DefaultColWidth", &TDrawGrid::DefaultColWidth, &TDrawGrid::SetDefaultColWidth, 41),
    Prop<TDBGrid>("TDBGrid", "Options", &TDBGrid::Options, &TDBGrid::SetOptions, TDBGridOptions{dgTitles, dgRowSelect}),
    {"TPageControl", "ActivePageIndex", MakePages, [](TComponent* c) { dynamic_cast<TPageControl*>(c)->SetActivePageIndex(1); },
     [](TComponent* c) { return dynamic_cast<TPageControl*>(c)->ActivePageIndex() == 1; }},
    Prop<TDBEdit>("TDBEdit", "DataField", &TDBEdit::DataField, &TDBEdit::SetDataField, String("LastName")),
    Prop<TDBCheckBox>("TDBCheckBox", "ValueChecked", &TDBCheckBox::ValueChecked, &TDBCheckBox::SetValueChecked,
                      String("Yes")),
    Prop<TVtSpeedButton>("TVtSpeedButton", "Layout", &TVtSpeedButton::Layout, &TVtSpeedButton::SetLayout, blGlyphLeft),
    Prop<TComboEdit>("TComboEdit", "GlyphKind", &TComboEdit::GlyphKind, &TComboEdit::SetGlyphKind, gkEllipsis),
    Prop<TComboEdit>("TComboEdit", "ReadOnly", &TComboEdit::ReadOnly, &TComboEdit::SetReadOnly, true),
    Prop<TDateEdit>("TDateEdit", "Weekends", &TDateEdit::Weekends, &TDateEdit::SetWeekends, TDaysOfWeek{Sat, Sun}),
    Prop<TDateEdit>("TDateEdit", "YearDigits", &TDateEdit::YearDigits, &TDateEdit::SetYearDigits, dyFour),
    Prop<TDBDateEdit>("TDBDateEdit", "ReadOnly", &TDBDateEdit::ReadOnly, &TDBDateEdit::SetReadOnly, true),
    Prop<TVtCalendar>("TVtCalendar", "StartOfWeek", &TVtCalendar::StartOfWeek, &TVtCalendar::SetStartOfWeek, Sun),
    Prop<TVtLabel>("TVtLabel", "ShadowPos", &TVtLabel::ShadowPos, &TVtLabel::SetShadowPos, spRightBottom),
    Prop<TVtDBCalcEdit>("TVtDBCalcEdit", "DataField", &TVtDBCalcEdit::DataField, &TVtDBCalcEdit::SetDataField,
                        String("Amount")),
    Prop<TVtDBComboEdit>("TVtDBComboEdit", "DataField", &TVtDBComboEdit::DataField, &TVtDBComboEdit::SetDataField,
                         String("Notes")),
    Prop<TDBStatusLabel>("TDBStatusLabel", "Style", &TDBStatusLabel::Style, &TDBStatusLabel::SetStyle, lsRecordNo),
    Prop<TVtCheckListBox>("TVtCheckListBox", "CheckKind", &TVtCheckListBox::CheckKind, &TVtCheckListBox::SetCheckKind,
                          ckCheckMarks),
    StorageRef<TVtCheckListBox>("TVtCheckListBox"),
    Prop<TVtDBGrid>("TVtDBGrid", "MultiSelect", &TVtDBGrid::MultiSelect, &TVtDBGrid::SetMultiSelect, true),
    Prop<TVtDBGrid>("TVtDBGrid", "TitleButtons", &TVtDBGrid::TitleButtons, &TVtDBGrid::SetTitleButtons, true),
    StorageRef<TVtDBGrid>("TVtDBGrid"),
    Prop<TFilenameEdit>("TFilenameEdit", "Filter", &TFilenameEdit::Filter, &TFilenameEdit::SetFilter,
                        String("Rosters|*.csv")),
    Prop<TFilenameEdit>("TFilenameEdit", "DialogOptions", &TFilenameEdit::DialogOptions,
                        &TFilenameEdit::SetDialogOptions, TOpenOptions{ofFileMustExist}),
    Prop<TFilenameEdit>("TFilenameEdit", "FileEditStyle", &TFilenameEdit::FileEditStyle,
                        &TFilenameEdit::SetFileEditStyle, fsComboBox),
    Prop<TDirectoryEdit>("TDirectoryEdit", "DialogKind", &TDirectoryEdit::DialogKind, &TDirectoryEdit::SetDialogKind,
                         dkWin32),
    Prop<TVtTimer>("TVtTimer", "ThreadPriority", &TVtTimer::ThreadPriority, &TVtTimer::SetThreadPriority, tpLowest),
    Prop<TVtCalculator>("TVtCalculator", "Value", &TVtCalculator::Value, &TVtCalculator::SetValue, 3.25),
    Prop<TVtFileOperator>("TVtFileOperator", "Options", &TVtFileOperator::Options, &TVtFileOperator::SetOptions,
                          TFileOperFlags{flSilent, flFilesOnly}),
};

class StoredPropTest : public vt::testing::StorageTest, public ::testing::WithParamInterface<StoredPropCase> {
protected:
    // A form with a form storage that keeps one property of component C1.
    TComponent* NewForm()
    {
        // The form is kept in the fixture so the test can show, close and delete it.
        form = new TForm(nullptr);
        form->SetName("PropsForm");
        auto* storage = new TFormStorage(form);
        storage->SetName("FormStorage1");
        // Only the ini file is used, so the stored text can be searched in the file itself.
        storage->SetIniFileName(FIniPath);
        storage->SetIniSection("Props");
        TComponent* component = GetParam().Make(form);
        component->SetName("C1");
        // The one stored item is "C1.<Prop>", saved as key "C1_<Prop>".
        storage->StoredProps()->Add("C1." + GetParam().Prop);
        // Loaded runs last, after the component and the stored item exist.
        storage->Loaded();
        return component;
    }
    // Replaced by each NewForm; the test deletes each form it shows.
    TForm* form = nullptr;
};

}  // namespace

TEST_P(StoredPropTest, ThePropertyLeftAtCloseComesBackByName)
{
    TComponent* component = NewForm();
    form->Show();
    // If the design already has the value, the round trip would prove nothing.
    ASSERT_FALSE(GetParam().Changed(component)) << "the case must change the design";
    GetParam().Change(component);
    form->Close();
    // The key must be in the file after the close, before the form is deleted.
    EXPECT_NE(IniText().find("C1_" + GetParam().Prop + "="), String::npos);
    delete form;

    // A second form, made the same way, reads the property back at Show.
    component = NewForm();
    form->Show();
    EXPECT_TRUE(GetParam().Changed(component));
    delete form;
}

INSTANTIATE_TEST_SUITE_P(Classes, StoredPropTest, ::testing::ValuesIn(kStoredProps),
                         [](const ::testing::TestParamInfo<StoredPropCase>& info) {
                             // A class and property pair is unique in kStoredProps, so each case
                             // gets its own test name.
                             return info.param.ClassName + "_" + info.param.Prop;
                         });

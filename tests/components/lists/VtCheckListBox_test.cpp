// The check-list box: radio, toggle, key and mouse rules, the form stream (current and older
// formats, ancestors) read back by a second box, and the states saved in an ini file or the
// registry.
#include "components/lists/VtCheckListBox.h"

#include <gtest/gtest.h>

#include "tests/components/storage/StorageFixture.h"
#include "components/storage/Apputils.h"
#include "components/storage/Placemnt.h"
#include "ItemInk.h"
#include "rtl/Exceptions.h"
#include "rtl/Locale.h"
#include "rtl/Filer.h"
#include "ui/forms/Forms.h"
#include "ui/testing/UiTesting.h"

namespace {

using vt::testing::StorageKind;

// StorageTest supplies the ini file and registry store. Each test gets a form holding a box named
// "Checks", whose OnStateChange indexes go into changes and whose OnClickCheck calls are counted
// in clickChecks.
class CheckListTest : public vt::testing::StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 300);
        box = NewBox("Checks");
        box->OnStateChange = [this](TObject*, int index) { changes.push_back(index); };
        box->OnClickCheck = [this](TObject*) { ++clickChecks; };
    }
    void TearDown() override
    {
        // The form owns every box made by NewBox, so deleting it frees them before the storage is
        // torn down.
        delete form;
        StorageTest::TearDown();
    }
    // The box is owned and parented by the form. Its name takes part in the default storage
    // section, so a second box with the same name shares the first one's saved states.
    TVtCheckListBox* NewBox(const String& name)
    {
        auto* b = new TVtCheckListBox(form);
        b->SetName(name);
        b->SetParent(form);
        b->SetBounds(10, 10, 200, 200);
        return b;
    }
    // Items are named "item 0" up to "item count-1".
    void Fill(TVtCheckListBox* b, int count)
    {
        for (int i = 0; i < count; ++i)
            b->Items()->Add("item " + IntToStr(i));
    }
    // Each item becomes one character: its state's ordinal added to '0' when the item is enabled,
    // or to 'a' when it is disabled. An enabled grayed item gives '2', a disabled unchecked one
    // 'a', and a disabled checked one 'b'.
    static String States(TVtCheckListBox* b)
    {
        String s;
        for (int i = 0; i < b->Items()->Count(); ++i)
            s += static_cast<char>((b->GetItemEnabled(i) ? '0' : 'a') + b->State(i));
        return s;
    }

    TForm* form = nullptr;
    TVtCheckListBox* box = nullptr;
    std::vector<int> changes;
    int clickChecks = 0;
};

TEST_F(CheckListTest, RadioButtonsKeepExactlyOneItemChecked)
{
    Fill(box, 3);
    box->SetChecked(2, true);
    // Switching to radio buttons keeps the single item that is already checked.
    box->SetCheckKind(ckRadioButtons);
    EXPECT_EQ(States(box), "001");
    // Toggling the checked item leaves it checked, while toggling another item moves the check to
    // it.
    box->ToggleClickCheck(2);
    EXPECT_EQ(States(box), "001");
    box->ToggleClickCheck(0);
    EXPECT_EQ(States(box), "100");
    EXPECT_EQ(box->CheckedIndex(), 0);
    // An index below zero is ignored, and the check stays on item 0.
    box->SetCheckedIndex(-5);
    EXPECT_EQ(box->CheckedIndex(), 0);

    box->SetCheckKind(ckCheckBoxes);
    box->SetChecked(0, false);
    box->SetCheckKind(ckRadioButtons);
    EXPECT_EQ(States(box), "100");  // none checked: the first one is
    // Under radio buttons AllowGrayed refuses to become true.
    box->SetAllowGrayed(true);
    EXPECT_FALSE(box->AllowGrayed());
}

TEST_F(CheckListTest, TogglingCyclesThroughGrayedOnlyWhenAllowedAndSkipsDisabledItems)
{
    Fill(box, 2);
    box->SetItemEnabled(1, false);
    // Without grayed, each toggle flips item 0 between checked and unchecked, starting from
    // unchecked.
    const std::vector<TCheckBoxState> plain{cbChecked, cbUnchecked, cbChecked};
    for (TCheckBoxState expected : plain) {
        box->ToggleClickCheck(0);
        EXPECT_EQ(box->State(0), expected);
    }
    box->SetState(0, cbUnchecked);
    box->SetAllowGrayed(true);
    // Once grayed is allowed, the cycle from unchecked is grayed, checked, unchecked.
    for (TCheckBoxState expected : {cbGrayed, cbChecked, cbUnchecked}) {
        box->ToggleClickCheck(0);
        EXPECT_EQ(box->State(0), expected);
    }
    // The disabled item 1 and the index 7, past the end, both leave every state unchanged.
    box->ToggleClickCheck(1);
    box->ToggleClickCheck(7);
    EXPECT_EQ(box->State(1), cbUnchecked);
    // Six toggles of item 0 give six OnClickCheck calls. OnStateChange also fires for the SetState
    // call, so 3 + 1 + 3 = 7 changes.
    EXPECT_EQ(clickChecks, 6);
    EXPECT_EQ(changes.size(), 7u);  // each change of item 0, none for item 1
}

TEST_F(CheckListTest, KeysToggleTheCurrentItemAndPlusMinusLeaveDisabledItems)
{
    Fill(box, 3);
    box->SetItemEnabled(2, false);
    form->Show();
    box->SetFocus();
    box->SetItemIndex(1);
    // Space toggles the current item 1. Here '+' then checks item 0 and '-' clears items 0 and 1,
    // while the disabled item 2 stays 'a'. Each key counts as one click check.
    vt::SendKey(box, VK_SPACE);
    EXPECT_EQ(States(box), "01a");
    vt::TypeText(box, "+");
    EXPECT_EQ(States(box), "11a");
    vt::TypeText(box, "-");
    EXPECT_EQ(States(box), "00a");
    EXPECT_EQ(clickChecks, 3);
}

TEST_F(CheckListTest, AClickTogglesOnlyInTheCheckArea)
{
    Fill(box, 2);
    form->Show();
    const TRect r = box->ItemRect(1);
    // Three pixels in from the item's left edge lies the check area, and a click there toggles the
    // item. A click near the right end lands on the text and changes nothing.
    vt::ClickControl(box, r.Left + 3, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(States(box), "01");
    vt::ClickControl(box, r.Right - 10, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(States(box), "01");
}

// In a language read right to left the check of a right-to-left box stands at the item's right
// end, where a click toggles it, and the text ends beside it; ctest runs this once more with such
// a language in the environment (rtl.VtCheckListBox).
TEST_F(CheckListTest, RightToLeftReadingPutsTheCheckAtTheRightEnd)
{
    // The locale is read again from the environment, so MiddleEast follows the language that ctest
    // sets for this run.
    ResetLocaleFromSystem();
    const bool rightToLeft = Locale().MiddleEast;
    Fill(box, 2);
    box->SetBiDiMode(bdRightToLeft);
    form->Show();
    const TRect r = box->ItemRect(1);
    const int y = (r.Top + r.Bottom) / 2;
    // The first click lands at the text end of the item and must not toggle it. The second lands
    // on the check.
    vt::ClickControl(box, rightToLeft ? r.Left + 3 : r.Right - 3, y);
    EXPECT_EQ(States(box), "00");
    vt::ClickControl(box, rightToLeft ? r.Right - 3 : r.Left + 3, y);
    EXPECT_EQ(States(box), "01");
    // ItemInk gives the horizontal extent of what is drawn for item 1. That extent is then
    // compared with the item's halves and ends.
    const vt::testing::Ink ink = vt::testing::ItemInk(box, 1);
    ASSERT_FALSE(ink.Empty());
    if (rightToLeft) {
        EXPECT_GT(ink.Left, r.Left + r.Width() / 2);
        EXPECT_GT(ink.Right, r.Right - 20);  // the check
    } else {
        EXPECT_LT(ink.Left, r.Left + 20);
        EXPECT_LT(ink.Right, r.Left + r.Width() / 2);
    }
}

TEST_F(CheckListTest, ItemDataStaysTheUsersBesideTheStatesAndMovesWithTheItem)
{
    TObject data;
    // The user's object lives in Objects, and the check state is kept separately, so setting a
    // state leaves the object pointer untouched.
    box->Items()->AddObject("a", &data);
    box->Items()->Add("b");
    box->SetState(0, cbGrayed);
    EXPECT_EQ(box->Items()->Objects(0), &data);
    // Moving the item carries its state and its object together.
    box->Items()->Move(0, 1);
    EXPECT_EQ(box->State(1), cbGrayed);
    EXPECT_EQ(box->Items()->Objects(1), &data);
    box->Items()->Delete(1);
    EXPECT_EQ(States(box), "0");
    // An index past the end throws EListError rather than returning a state.
    EXPECT_THROW(box->State(3), EListError);
}

// What a box writes into a form stream.
TMemoryStream* Written(TPersistent* instance, TPersistent* ancestor = nullptr)
{
    // The caller owns the returned stream. It is rewound so that a TReader starts at the first
    // property.
    auto* stream = new TMemoryStream;
    TWriter writer(stream);
    // With an ancestor set, the writer leaves out what equals the ancestor. The ancestor test
    // below relies on this.
    writer.SetAncestor(ancestor);
    writer.WriteProperties(instance);
    stream->SetPosition(0);
    return stream;
}

TEST_F(CheckListTest, TheStreamReadsBackEveryTextStateAndEnabledFlag)
{
    Fill(box, 3);
    box->SetState(0, cbGrayed);
    box->SetState(2, cbChecked);
    box->SetItemEnabled(1, false);
    std::unique_ptr<TMemoryStream> stream(Written(box));

    TVtCheckListBox* copy = NewBox("Copy");
    // The item already present must be replaced by the read list, not appended to.
    copy->Items()->Add("to be replaced");
    int copyChanges = 0;
    copy->OnStateChange = [&](TObject*, int) { ++copyChanges; };
    TReader(stream.get()).ReadProperties(copy);
    EXPECT_EQ(copy->Items()->Text(), box->Items()->Text());
    EXPECT_EQ(States(copy), "2a1");
    EXPECT_EQ(States(copy), States(box));
    // Reading sets states without raising OnStateChange.
    EXPECT_EQ(copyChanges, 0);
}

// A list as older versions wrote it: per item a text, checked and enabled flags and, from
// version 1, a state.
class OldCheckList : public TPersistent {
public:
    OldCheckList(int version, bool withState) : FVersion(version), FWithState(withState) {}
    void DefineProperties(TFiler* Filer) override
    {
        // The version is written only when it is above zero, so version 0 streams carry only
        // "Strings". No reader is given, because this class only writes.
        Filer->DefineProperty("InternalVersion", nullptr, [this](TWriter* w) { w->WriteInteger(FVersion); },
                              FVersion > 0);
        Filer->DefineProperty("Strings", nullptr, [this](TWriter* w) {
            w->WriteListBegin();
            const bool checked[] = {true, false, true};
            const bool enabled[] = {true, true, false};
            for (int i = 0; i < 3; ++i) {
                w->WriteString("old " + IntToStr(i));
                w->WriteBoolean(checked[i]);
                w->WriteBoolean(enabled[i]);
                if (FWithState)
                    w->WriteInteger(i == 1 ? static_cast<int>(cbGrayed) : checked[i]);
            }
            w->WriteListEnd();
        }, true);
    }

private:
    int FVersion;
    bool FWithState;
};

TEST_F(CheckListTest, OlderStreamsReadAsCheckedOrUncheckedItemsOrWithTheirStates)
{
    struct Case {
        int Version;
        bool WithState;
        const char* States;
    } cases[] = {{0, false, "10b"}, {1, true, "12b"}};
    for (const Case& c : cases) {
        OldCheckList old(c.Version, c.WithState);
        std::unique_ptr<TMemoryStream> stream(Written(&old));
        TVtCheckListBox* copy = NewBox("Old" + IntToStr(c.Version));
        TReader(stream.get()).ReadProperties(copy);
        EXPECT_EQ(copy->Items()->Text(), "old 0\nold 1\nold 2\n");
        EXPECT_EQ(States(copy), c.States) << c.Version;
    }
}

TEST_F(CheckListTest, AgainstAnAncestorTheListIsWrittenOnlyWhenAnItemDiffers)
{
    TVtCheckListBox* ancestor = NewBox("Ancestor");
    Fill(ancestor, 2);
    Fill(box, 2);
    TVtCheckListBox* copy = NewBox("Copy");
    // Items equal to the ancestor's are not written, so the copy reads no list and stays empty.
    std::unique_ptr<TMemoryStream> same(Written(box, ancestor));
    TReader(same.get()).ReadProperties(copy);
    EXPECT_EQ(copy->Items()->Count(), 0);

    // One differing enabled flag makes the whole list be written, so the copy gets both items.
    box->SetItemEnabled(1, false);
    std::unique_ptr<TMemoryStream> differs(Written(box, ancestor));
    TReader(differs.get()).ReadProperties(copy);
    EXPECT_EQ(States(copy), "0a");
}

TEST_F(CheckListTest, ABrokenStreamRaisesAReadError)
{
    Fill(box, 1);
    std::unique_ptr<TMemoryStream> stream(Written(box));
    // Cutting the last three bytes ends the stream inside the property data.
    stream->SetSize(stream->Size() - 3);
    EXPECT_THROW(TReader(stream.get()).ReadProperties(NewBox("Copy")), EReadError);
}

TEST_F(CheckListTest, StatesAreSavedUnderTheControlsSection)
{
    Fill(box, 3);
    box->SetState(1, cbChecked);
    box->SetState(2, cbGrayed);
    TIniFile ini(FIniPath);
    // States go under the box's default section as a Count key and one ItemN key per item holding
    // the state's ordinal. Item 2, grayed, is stored as 2.
    box->SaveStates(&ini);
    const String section = GetDefaultSection(box);
    EXPECT_NE(IniText().find("[" + section + "]"), String::npos);
    EXPECT_NE(IniText().find("Count=3"), String::npos);
    EXPECT_NE(IniText().find("Item2=2"), String::npos);
}

// Each test runs once against an ini file and once against the registry store. Save and Restore
// open the storage anew on each call and tell the two kinds apart with dynamic_cast.
class CheckListStorageTest : public CheckListTest, public ::testing::WithParamInterface<StorageKind> {
protected:
    void Save(TVtCheckListBox* b)
    {
        auto storage = OpenStorage(GetParam());
        if (auto* ini = dynamic_cast<TIniFile*>(storage.get()))
            b->SaveStates(ini);
        else
            b->SaveStatesReg(static_cast<TRegIniFile*>(storage.get()));
    }
    void Restore(TVtCheckListBox* b)
    {
        auto storage = OpenStorage(GetParam());
        if (auto* ini = dynamic_cast<TIniFile*>(storage.get()))
            b->RestoreStates(ini);
        else
            b->RestoreStatesReg(static_cast<TRegIniFile*>(storage.get()));
    }
};

TEST_P(CheckListStorageTest, RestoringAppliesOnlyAsManyStatesAsThereAreItems)
{
    Fill(box, 4);
    box->SetState(1, cbGrayed);
    box->SetState(3, cbChecked);
    // The stored states are 0, 2, 0, 1.
    Save(box);

    for (int i = 0; i < 4; ++i)
        box->SetState(i, cbChecked);
    // With item 3 deleted, only three stored states apply. They overwrite the checked states set
    // just before, giving "020".
    box->Items()->Delete(3);
    Restore(box);
    EXPECT_EQ(States(box), "020");
}

TEST_P(CheckListStorageTest, RadioButtonsStopAtTheFirstCheckedItem)
{
    Fill(box, 3);
    box->SetState(1, cbChecked);
    box->SetState(2, cbChecked);
    Save(box);
    // States were saved as 0, 1, 1. Restoring into radio buttons keeps only the first checked
    // item.
    box->SetCheckKind(ckRadioButtons);
    Restore(box);
    EXPECT_EQ(States(box), "010");
}

// The box as a form shows it again: radio buttons always hold one checked item (the first) before
// the stored states come in, and the stored choice replaces it.
TEST_P(CheckListStorageTest, AStoredRadioChoiceIsRestored)
{
    Fill(box, 3);
    box->SetCheckKind(ckRadioButtons);
    box->SetCheckedIndex(2);
    Save(box);

    // The box is deleted by hand and is no longer freed by the form. The new box's name "Checks"
    // gives the same section.
    delete box;
    TVtCheckListBox* shown = NewBox("Checks");  // the same section
    Fill(shown, 3);
    shown->SetCheckKind(ckRadioButtons);
    EXPECT_EQ(States(shown), "100");
    Restore(shown);
    EXPECT_EQ(States(shown), "001");
    EXPECT_EQ(shown->CheckedIndex(), 2);
}

// A form whose placement also keeps its check-list box's states: the session a user leaves is the
// one the next form shows.
class PlacedCheckListTest : public CheckListStorageTest {
protected:
    void MakePlacedForm()
    {
        placed = new TForm(nullptr);
        placed->SetName("RosterForm");
        placement = new TFormPlacement(placed);
        placement->SetName("FormPlacement1");
        // The placement stores to the test's ini file or registry key according to the parameter,
        // under section "Roster".
        placement->SetIniFileName(StorageName(GetParam()));
        placement->SetUseRegistry(GetParam() == StorageKind::Registry);
        placement->SetIniSection("Roster");
        days = new TVtCheckListBox(placed);
        days->SetName("Days");
        days->SetParent(placed);
        // Linking the box to the placement makes its states part of what the placement saves and
        // restores, in a subsection of "Roster".
        days->SetIniStorage(placement);
        Fill(days, 4);
        placement->Loaded();
    }
    String Stored(const String& section, const String& key) const
    {
        auto storage = OpenStorage(GetParam());
        // "(missing)" is returned when the key is absent, so a failed save shows up in the
        // comparison.
        return IniReadString(storage.get(), section, key, "(missing)");
    }

    TForm* placed = nullptr;
    TFormPlacement* placement = nullptr;
    TVtCheckListBox* days = nullptr;
};

TEST_P(PlacedCheckListTest, StatesLeftAtCloseComeBackOnTheNextFormsShow)
{
    MakePlacedForm();
    placed->Show();
    days->SetState(1, cbChecked);
    days->SetState(3, cbGrayed);
    placed->Close();
    // The box's subsection is its default section under "Roster". Count 4 and Item3 = 2, the
    // grayed state, were written at Close.
    const String section = "Roster\\" + GetDefaultSection(days);
    EXPECT_EQ(Stored(section, "Count"), "4");
    EXPECT_EQ(Stored(section, "Item3"), "2");
    delete placed;

    MakePlacedForm();
    // Before Show the new box holds only its default states. Show brings back "0102".
    EXPECT_EQ(States(days), "0000");
    placed->Show();
    EXPECT_EQ(States(days), "0102");
    delete placed;
}

TEST_P(PlacedCheckListTest, EitherMayBeFreedFirst)
{
    MakePlacedForm();
    placed->Show();
    // Deleting the placement first clears the box's link to it, so the box is not left pointing at
    // a freed placement.
    delete placement;
    EXPECT_EQ(days->IniStorage(), nullptr);
    placed->Close();
    delete placed;

    // The box gone first: the placement saves at close without it.
    MakePlacedForm();
    placed->Show();
    delete days;
    placed->Close();
    // Deleting the box first does not stop the placement from saving at Close. FormVersion is
    // written as "0".
    EXPECT_EQ(Stored("Roster", "FormVersion"), "0");
    delete placed;
}

// Both placed and plain storage suites run once per storage kind, with test names taken from
// StorageKindName.
INSTANTIATE_TEST_SUITE_P(Storage, PlacedCheckListTest, ::testing::Values(StorageKind::IniFile, StorageKind::Registry),
                         vt::testing::StorageKindName);

INSTANTIATE_TEST_SUITE_P(Storage, CheckListStorageTest,
                         ::testing::Values(StorageKind::IniFile, StorageKind::Registry),
                         vt::testing::StorageKindName);

}  // namespace

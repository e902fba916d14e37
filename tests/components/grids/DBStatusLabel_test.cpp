// The data-set status label over the fixture's people: what it shows (and what assistive
// technology reads) for each state, its own captions, the record number and count, and its name
// in parentheses while designed.
#include "components/grids/DBStatusLabel.h"

#include "rtl/StringList.h"
#include "tests/platform/ui/PeopleFormFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

namespace {

// Each test starts from the fixture's form with a query over People, and a status label bound to
// the fixture's data source and shown on that form.
class DBStatusLabelTest : public PeopleFormFixture {
protected:
    void SetUp() override
    {
        // The query is ordered by PersonID, so the record-number test can count on the order of
        // the fixture's three people, which gives "1:3" and then "3:3".
        SetUpPeopleForm("SELECT PersonID, LastName FROM People ORDER BY PersonID", 300, 100);
        // "qPeople" is the prefix the label shows until SetDatasetName gives it another.
        people->SetName("qPeople");
        label = new TDBStatusLabel(form);
        label->SetName("StatusLabel");
        label->SetParent(form);
        label->SetDataSource(source);
        form->Show();
    }
    // This reads the accessible name rather than the painted text, so each expectation is what
    // assistive technology reads.
    String Shown() const { return vt::Accessible(label).Name; }

    TDBStatusLabel* label = nullptr;
};

}  // namespace

TEST_F(DBStatusLabelTest, ShowsTheStateWithTheDataSetsName)
{
    EXPECT_EQ(Shown(), "qPeople: Closed");
    people->Open();
    EXPECT_EQ(Shown(), "qPeople: Browse");
    people->Edit();
    EXPECT_EQ(Shown(), "qPeople: Edit");
    people->Cancel();
    people->Insert();
    EXPECT_EQ(Shown(), "qPeople: Insert");
    people->Cancel();

    // A dataset name, once set, replaces the component name in the prefix.
    label->SetDatasetName("People");
    EXPECT_EQ(Shown(), "People: Browse");
    // With a handler that empties the name, setting "Persons" leaves only the state, so the
    // handler's value overrides the property.
    label->OnGetDataName = [](TObject*, String& Value) { Value.clear(); };
    label->SetDatasetName("Persons");
    EXPECT_EQ(Shown(), "Browse");
    label->SetShowOptions(doGlyph);
    EXPECT_EQ(Shown(), "");  // no text: nothing is heard, never the component name
    EXPECT_EQ(label->LeftMargin(), 12 + 4);  // one cell of the seven-state strip, and a gap
    // Moving the glyph to the right frees the left margin and puts the same 12 + 4 = 16 pixels on
    // the right.
    label->SetGlyphAlign(glGlyphRight);
    EXPECT_EQ(label->LeftMargin(), 0);
    EXPECT_EQ(label->RightMargin(), 16);
}

TEST_F(DBStatusLabelTest, CaptionsReplaceTheDefaultsAndAreCutToSix)
{
    people->Open();
    label->SetDatasetName("");
    // With both the property and the handler empty, only the caption is left to hear.
    label->OnGetDataName = [](TObject*, String& Value) { Value = ""; };
    // Lines are taken in order: the first is the closed state, the third is editing, and "Find"
    // answers dsFilter. The seventh line is dropped.
    label->Captions()->SetText("Shut\n\nChanging\nNew\nFind\nSums\nSeventh\n");
    EXPECT_EQ(label->Captions()->Count(), 6);
    EXPECT_EQ(Shown(), "Browse");  // an empty line keeps the default
    people->Edit();
    EXPECT_EQ(Shown(), "Changing");
    people->Cancel();
    EXPECT_EQ(label->GetCaption(dsFilter), "Find");
    EXPECT_EQ(label->GetCaption(dsInactive), "Shut");
}

TEST_F(DBStatusLabelTest, RecordNumberAndCount)
{
    label->SetStyle(lsRecordNo);
    EXPECT_EQ(Shown(), "");  // closed: no text to hear
    people->Open();
    EXPECT_EQ(Shown(), "1:3");
    people->Last();
    EXPECT_EQ(Shown(), "3:3");

    // The handlers override the data set's values, and UpdateData reads them again. 5 and 20 give
    // "5:20"; a count of -1 drops it to "5"; a record number of -1 gives "( 20 )"; both -1 give no
    // text.
    int recNo = 5, count = 20;
    label->OnGetRecNo = [&](TObject*, TDataSet*, int& Value) { Value = recNo; };
    label->OnGetRecordCount = [&](TObject*, TDataSet*, int& Value) { Value = count; };
    label->UpdateData();
    EXPECT_EQ(Shown(), "5:20");
    count = -1;
    label->UpdateData();
    EXPECT_EQ(Shown(), "5");
    recNo = -1;
    count = 20;
    label->UpdateData();
    EXPECT_EQ(Shown(), "( 20 )");
    count = -1;
    label->UpdateData();
    EXPECT_EQ(Shown(), "");
}

TEST_F(DBStatusLabelTest, DesignedItShowsItsNameAndTheEditColourWhileEditing)
{
    // UpdateStatus refreshes the text after the design flag changes, because the flag alone does
    // not.
    label->SetComponentStateFlag(csDesigning, true);
    label->UpdateStatus();
    EXPECT_EQ(Shown(), "(StatusLabel)");
    // The flag is cleared before the data set opens, so the colour check runs as at run time.
    label->SetComponentStateFlag(csDesigning, false);

    people->Open();
    label->SetEditColor(clGreen);
    people->Edit();
    // The grab is searched for any pixel whose green channel beats both red and blue by more than
    // 60, which is taken as the edit colour being painted.
    const QImage editing = label->Widget()->grab().toImage();
    bool green = false;
    for (int y = 0; y < editing.height() && !green; ++y)
        for (int x = 0; x < editing.width() && !green; ++x) {
            const QColor c = editing.pixelColor(x, y);
            green = c.green() > c.red() + 60 && c.green() > c.blue() + 60;
        }
    EXPECT_TRUE(green);
}

// Tests of the masked edit through Qt key events: typing, Backspace and Esc go through the mask,
// Text follows the save-literals flag, and leaving an incomplete entry raises.
#include "ui/controls/MaskEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include "rtl/Locale.h"
#include "ui/forms/Forms.h"
#include "ui/kernel/Clipboard.h"
#include "ui/testing/UiTesting.h"

namespace {

class MaskEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        vt::EnsureTestApplication();
        // The form owns the edit, so deleting the form in TearDown frees both.
        form_ = new TForm(nullptr);
        edit_ = new TMaskEdit(form_);
        edit_->SetParent(form_);
        // changes_ counts every OnChange, so a test can tell which actions fire it.
        edit_->OnChange = [this](TObject*) { ++changes_; };
        form_->Show();
    }
    void TearDown() override { delete form_; }

    // Types from the first position of the entry.
    void TypeFromStart(const String& keys) {
        edit_->SetSelStart(0);
        vt::TypeText(edit_, keys);
    }

    TForm* form_ = nullptr;
    TMaskEdit* edit_ = nullptr;
    int changes_ = 0;
};

TEST_F(MaskEditTest, TypedKeysGiveEditTextAndText) {
    struct Case {
        const char* mask;
        const char* keys;
        const char* editText;
        const char* text;
    };
    // Each mask reads "mask;flag;blank", and the flag decides whether Text keeps the literals.
    // Refused keys are skipped: "x" at a digit position, "7" at a letter position. The ">" mask
    // turns the typed "p" into "P".
    for (const Case& c : {
             Case{"00000\\-9999;1;_", "123456789", "12345-6789", "12345-6789"},
             Case{"00000\\-9999;0;_", "12345", "12345-____", "12345"},
             Case{"!\\(999\\)000-0000;1;_", "5551234567", "(555)123-4567", "(555)123-4567"},
             Case{"!\\(999\\)000-0000;0;_", "5551234567", "(555)123-4567", "5551234567"},
             Case{"000\\-00\\-0000;1;_", "12x3456789", "123-45-6789", "123-45-6789"},
             Case{"000\\-00\\-0000;0;_", "123456789", "123-45-6789", "123456789"},
             Case{"!90:00>L;1;_", "1030p", "10:30P", "10:30P"},
             Case{"!90:00>L;0;_", "1030p", "10:30P", "1030P"},
             Case{"!L;1;_", "7q", "q", "q"},
             Case{"!L;0;_", "q", "q", "q"}}) {
        edit_->SetEditMask(c.mask);
        edit_->SetText("");
        TypeFromStart(c.keys);
        EXPECT_EQ(edit_->EditText(), c.editText) << c.mask << " / " << c.keys;
        EXPECT_EQ(edit_->Text(), c.text) << c.mask << " / " << c.keys;
        // MaxLength is the length of the full edit text; for example "12345-6789" gives 10.
        EXPECT_EQ(edit_->MaxLength(), static_cast<int>(String(c.editText).size())) << c.mask;
    }
}

TEST_F(MaskEditTest, BackspaceAndDeleteBlankPositionsAndEscUndoes) {
    edit_->SetEditMask("00000\\-9999;1;_");
    edit_->SetText("12345-6789");
    // Text set from code does not count as modified.
    EXPECT_FALSE(edit_->Modified());
    edit_->SetSelStart(6);
    // The cursor stands just after the "-" at index 5, so Backspace blanks the "5" at index 4.
    vt::SendKey(edit_, VK_BACK);  // skips back over the literal
    EXPECT_EQ(edit_->EditText(), "1234_-6789");
    edit_->SetSelStart(6);
    // Delete blanks the character after the cursor, the "6" at index 6.
    vt::SendKey(edit_, VK_DELETE);
    EXPECT_EQ(edit_->EditText(), "1234_-_789");
    EXPECT_TRUE(edit_->Modified());
    // Esc brings back the text as set from code and clears Modified.
    vt::SendKey(edit_, VK_ESCAPE);
    EXPECT_EQ(edit_->EditText(), "12345-6789");
    EXPECT_FALSE(edit_->Modified());
}

TEST_F(MaskEditTest, OnChangeFiresForTheUsersChangesButNotForTextSetFromCode) {
    edit_->SetEditMask("000;1;_");
    edit_->SetText("999");
    EXPECT_EQ(changes_, 0);
    TypeFromStart("12");
    // Each accepted key is one change.
    EXPECT_EQ(changes_, 2);
    TypeFromStart("x");  // refused by the position: no change
    EXPECT_EQ(changes_, 2);
    vt::SendKey(edit_, VK_ESCAPE);  // back to the text set from code
    EXPECT_EQ(edit_->Text(), "999");
    // Esc counts as the user's change, because it alters what is shown.
    EXPECT_EQ(changes_, 3);
    edit_->SetEditMask("");
    edit_->SetText("plain");
    EXPECT_EQ(changes_, 3);
}

TEST_F(MaskEditTest, ValidateEditRaisesOnlyForAnIncompleteUserEntry) {
    edit_->SetEditMask("!\\(999\\)000-0000;1;_");
    // The entry is incomplete, but it was set from code, so ValidateEdit lets it pass.
    edit_->SetText("(   )12 -4567");  // set from code: not the user's entry
    EXPECT_NO_THROW(edit_->ValidateEdit());

    TypeFromStart("55512");
    try {
        // Leaving the control goes through CM_EXIT, which raises for the user's incomplete entry.
        edit_->Perform(CM_EXIT);
        FAIL() << "an incomplete entry must raise on leaving";
    } catch (const EDBEditError& e) {
        EXPECT_STREQ(e.what(), "Invalid input value.  Use escape key to abandon changes");
    }
    // "55512" fills the digits up to index 6, so index 7 is the first blank.
    EXPECT_EQ(edit_->SelStart(), 7);  // the cursor goes to the first missing position

    TypeFromStart("5551234567");
    EXPECT_NO_THROW(edit_->Perform(CM_EXIT));
    EXPECT_EQ(edit_->Text(), "(555)123-4567");
}

TEST_F(MaskEditTest, PastingTypesTheClipboardThroughTheMaskAndCuttingBlanks) {
    edit_->SetEditMask("000\\-00\\-0000;0;_");
    // "1" and "2" fill positions 0 and 1, "-" is refused at digit position 2, and "3" takes it
    // instead. The literal at 3 is passed over, "x" is refused, and "4" and "5" fill 4 and 5.
    Clipboard()->SetAsText("12-3x45");
    edit_->SetSelStart(0);
    vt::SendKey(edit_, 'V', TShiftState{ssCtrl});
    EXPECT_EQ(edit_->EditText(), "123-45-____");  // "-" and "x" refused by their positions: skipped
    EXPECT_TRUE(edit_->Modified());

    // Positions 4 and 5 hold "45"; cutting copies them and blanks them.
    edit_->SetSelStart(4);
    edit_->SetSelLength(2);
    vt::SendKey(edit_, 'X', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), "45");
    EXPECT_EQ(edit_->EditText(), "123-__-____");
    // With the flag 0, Text keeps neither literals nor blanks, so only "123" remains.
    EXPECT_EQ(edit_->Text(), "123");
}

TEST_F(MaskEditTest, ACharacterOutsideTheBasicPlaneTakesOnePositionOfTheMask) {
    edit_->SetEditMask("cccc;1;_");
    // The emoji is four bytes in UTF-8 but fills a single "c" position, so the four positions are
    // "a", the emoji, "b" and a blank.
    Clipboard()->SetAsText("a\xF0\x9F\x98\x80" "b");  // "a", an emoji, "b"
    edit_->SetSelStart(0);
    vt::SendKey(edit_, 'V', TShiftState{ssCtrl});
    EXPECT_EQ(edit_->EditText(), "a\xF0\x9F\x98\x80" "b_");
    vt::TypeText(edit_, "cd");  // "d" finds no position left
    EXPECT_EQ(edit_->EditText(), "a\xF0\x9F\x98\x80" "bc");
    vt::SendKey(edit_, VK_BACK);
    vt::SendKey(edit_, VK_BACK);
    // Two Backspaces blank "c" and then "b", but never the emoji's bytes.
    EXPECT_EQ(edit_->EditText(), "a\xF0\x9F\x98\x80" "__");
}

TEST_F(MaskEditTest, WithoutAMaskItIsAPlainEdit) {
    // The fixture sets no mask, so IsMasked is false from the start.
    EXPECT_FALSE(edit_->IsMasked());
    vt::TypeText(edit_, "abc");
    EXPECT_EQ(edit_->Text(), "abc");
    vt::SendKey(edit_, VK_BACK);
    EXPECT_EQ(edit_->Text(), "ab");
    EXPECT_NO_THROW(edit_->ValidateEdit());
}

}  // namespace

namespace {

// The mask's "/" stands for the locale's date separator: the same mask set again after the
// separator changed shows the new one, the digits where they were.
TEST_F(MaskEditTest, TheSameMaskSetAgainTakesANewDateSeparator) {
    // The locale is saved so that the separator can be put back at the end.
    const FormatSettings saved = Locale();
    Locale().DateSeparator = "/";
    edit_->SetEditMask("!99/99/9999;1;_");
    TypeFromStart("03042024");
    ASSERT_EQ(edit_->EditText(), "03/04/2024");
    Locale().DateSeparator = ".";
    // The same mask set again is read afresh with the new separator, and the digits keep their
    // places.
    edit_->SetEditMask("!99/99/9999;1;_");
    EXPECT_EQ(edit_->EditText(), "03.04.2024");
    // Typing from the start overwrites the first digit: "03" becomes "13".
    TypeFromStart("1");
    EXPECT_EQ(edit_->Text(), "13.04.2024");
    Locale() = saved;
}

}  // namespace

namespace {

// A person clicks into the edit and types: the digits land from the first blank position
// whatever blank spot was clicked, a click in typed text stays where it was, and a drag or a
// Shift+click still selects.
class MaskEditClickTest : public MaskEditTest {
protected:
    void SetUp() override {
        MaskEditTest::SetUp();
        // The edit's bounds give the clicks a known area to aim at.
        edit_->SetBounds(10, 10, 200, 22);
        // A second edit holds the focus before each click, so that the click is what brings the
        // focus into the masked edit.
        other_ = new TEdit(form_);
        other_->SetParent(form_);
        other_->SetBounds(10, 40, 200, 22);
        // Events run before SetFocus so that both controls are shown and laid out.
        vt::ProcessEventsUntilIdle();
        other_->SetFocus();
    }
    // The x of the point between characters pos - 1 and pos.
    int XAt(int pos) const {
        auto* line = static_cast<QLineEdit*>(edit_->Widget());
        const int y = edit_->Height() / 2;
        // Every x at mid height is tried. The run of x that maps to pos is found, and its middle
        // is returned; if no x maps to pos, the result is -1.
        int first = -1, last = -1;
        for (int x = 0; x < edit_->Width(); ++x)
            if (line->cursorPositionAt(QPoint(x, y)) == pos) {
                if (first < 0) first = x;
                last = x;
            }
        return (first + last) / 2;
    }
    void Mouse(QEvent::Type type, int x, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint at(x, edit_->Height() / 2);
        QMouseEvent event(type, QPointF(at), QPointF(edit_->Widget()->mapToGlobal(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(edit_->Widget(), &event);
    }
    void ClickAt(int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, x, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, x, Qt::NoButton, modifiers);
    }
    // Six pixels in from the right edge lies past any text of these masks.
    void ClickRightOfText() { ClickAt(edit_->Width() - 6); }

    TEdit* other_ = nullptr;
};

TEST_F(MaskEditClickTest, AClickRightOfTheTextTypesFromTheFirstBlankPosition) {
    struct Case {
        const char* mask;
        const char* before;  // edit text set from code, or nothing
        const char* keys;
        const char* editText;
    };
    for (const Case& c : {
             Case{"!99/99/9999;1; ", "", "03042024", "03/04/2024"},
             Case{"!\\(999\\)000-0000;1;_", "", "5551234567", "(555)123-4567"},
             Case{"00000\\-9999;1;_", "", "123456789", "12345-6789"},
             Case{"!\\(999\\)000-0000;1;_", "(555)___-____", "1234567", "(555)123-4567"},
             Case{"!\\(999\\)000-0000;1;_", "(555)___-_567", "1234", "(555)123-4567"}}) {
        edit_->SetEditMask(c.mask);
        edit_->SetText("");
        // SetText("") clears the previous case before any text is set.
        if (*c.before) edit_->SetEditText(c.before);
        other_->SetFocus();
        ClickRightOfText();
        ASSERT_EQ(form_->ActiveControl(), edit_) << c.mask;
        vt::TypeText(edit_, c.keys);
        EXPECT_EQ(edit_->EditText(), c.editText) << c.mask << " / " << c.before;
    }
}

TEST_F(MaskEditClickTest, AClickInTypedTextOrBeforeTheFirstBlankStaysWhereItWas) {
    edit_->SetEditMask("!\\(999\\)000-0000;1;_");
    edit_->SetEditText("(555)12_-____");
    // Position 2 lies inside the typed digits, so the click keeps it, and "9" overwrites the "5"
    // there.
    ClickAt(XAt(2));
    EXPECT_EQ(edit_->SelStart(), 2);
    vt::TypeText(edit_, "9");
    EXPECT_EQ(edit_->EditText(), "(595)12_-____");

    ClickAt(XAt(7));  // the first blank
    EXPECT_EQ(edit_->SelStart(), 7);
    // A click on a later blank is moved back to the first blank, index 7.
    ClickAt(XAt(10));  // a blank past it
    EXPECT_EQ(edit_->SelStart(), 7);

    edit_->SetEditText("(555)___-1234");
    // Index 11 holds the "3" of "1234", so typing "0" there gives "1204".
    ClickAt(XAt(11));  // inside the typed tail
    EXPECT_EQ(edit_->SelStart(), 11);
    vt::TypeText(edit_, "0");
    EXPECT_EQ(edit_->EditText(), "(555)___-1204");
}

TEST_F(MaskEditClickTest, DragAndShiftClickStillSelect) {
    edit_->SetEditMask("!\\(999\\)000-0000;1;_");
    edit_->SetEditText("(555)12_-____");
    edit_->SetFocus();
    Mouse(QEvent::MouseButtonPress, XAt(1), Qt::LeftButton);
    Mouse(QEvent::MouseMove, XAt(12), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, XAt(12), Qt::NoButton);
    EXPECT_EQ(edit_->SelStart(), 1);
    // Dragging from position 1 to position 12 selects 11 characters.
    EXPECT_EQ(edit_->SelLength(), 11);

    ClickAt(XAt(1));
    ClickAt(XAt(6), Qt::ShiftModifier);
    EXPECT_EQ(edit_->SelStart(), 1);
    // Shift+click extends the selection from 1 to 6, five characters.
    EXPECT_EQ(edit_->SelLength(), 5);
}

TEST_F(MaskEditClickTest, TabbingInAndTypingFillsTheEntry) {
    edit_->SetEditMask("!\\(999\\)000-0000;1;_");
    edit_->SetText("");
    other_->SetFocus();
    // Tab brings the focus in from the other edit, with no click to place the cursor.
    vt::SendKey(other_, VK_TAB);
    ASSERT_EQ(vt::QtFocusedControl(), edit_);
    vt::TypeText(edit_, "5551234567");
    EXPECT_EQ(edit_->EditText(), "(555)123-4567");
}

}  // namespace

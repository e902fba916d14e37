// What a person reads on the program's windows at the desktop's default font: every button's
// caption fits inside its button with a margin, every tab of a page control shows without
// scrolling the tabs, no caption lies over another control, the editors are fixed dialogs, and a
// screen reader hears each control by what a sighted person reads for it.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "app/forms/AddEditAttendees.h"
#include "app/forms/AddEditChaperones.h"
#include "app/forms/AddEditSessions.h"
#include "app/forms/Main.h"
#include "tests/app/EditorTesting.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/controls/StdCtrls.h"
#include "ui/grids/DBGrids.h"

namespace vt::test {
namespace {

constexpr int kMargin = 6;  // free space on each side of a caption, inside the button's frame

String Where(const TControl* control) {
  return (control->Owner() ? control->Owner()->Name() + "." : String()) + control->Name();
}

// Every component of every form, each page's and panel's controls included.
template <class Visit>
void ForEachComponent(Visit visit) {
  for (int f = 0; f < Screen->FormCount(); ++f) {
    TCustomForm* form = Screen->Forms(f);
    for (int i = 0; i < form->ComponentCount(); ++i) visit(form->Components(i));
  }
}

int CaptionRoom(const QPushButton* button) {
  const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
  return button->width() - icon - 2 * kMargin;
}

class FormLayout : public StartedCamp {};

TEST_F(FormLayout, EveryButtonCaptionFitsWithAMarginAndEveryTabShows) {
  camp.AddSession("Week 1", EncodeDate(2030, 6, 2), EncodeDate(2030, 6, 7));
  Start();
  int buttons = 0;
  ForEachComponent([&](TComponent* component) {
    if (auto* button = dynamic_cast<TButton*>(component)) {
      const auto* widget = static_cast<const QPushButton*>(button->Widget());
      const int needed = QFontMetrics(widget->font()).horizontalAdvance(widget->text());
      EXPECT_LE(needed, CaptionRoom(widget)) << Where(button) << " \"" << button->Caption() << "\" is "
                                             << button->Width() << " wide";
      ++buttons;
    } else if (auto* pages = dynamic_cast<TPageControl*>(component)) {
      const auto* tabs = static_cast<const QTabWidget*>(pages->Widget());
      EXPECT_LE(tabs->tabBar()->sizeHint().width(), pages->Width()) << Where(pages) << " hides tabs";
    }
  });
  EXPECT_GT(buttons, 0) << "the walk found the buttons";
}

// A caption's label stands clear of every other control on its parent.
TEST_F(FormLayout, NoCaptionLiesOverAnotherControl) {
  camp.AddSession("Week 1", EncodeDate(2030, 6, 2), EncodeDate(2030, 6, 7));
  Start();
  ForEachComponent([&](TComponent* component) {
    auto* label = dynamic_cast<TLabel*>(component);
    // The splash's progress line crosses the about box's art, which it hides while it shows.
    if (!label || !label->Visible() || label->Caption().empty() || !label->Parent() || label->Owner() == AboutForm)
      return;
    const TRect mine = label->BoundsRect();
    TWinControl* parent = label->Parent();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* other = parent->Controls(i);
      if (other == label || !other->Visible()) continue;
      const TRect theirs = other->BoundsRect();
      const bool overlap = mine.Left < theirs.Right && theirs.Left < mine.Right && mine.Top < theirs.Bottom &&
                           theirs.Top < mine.Bottom;
      EXPECT_FALSE(overlap) << Where(label) << " \"" << label->Caption() << "\" (" << mine.Left << ".." << mine.Right
                            << ") lies over " << Where(other) << " (" << theirs.Left << ".." << theirs.Right << ")";
    }
  });
  // The captions the team and league rows read by.
  TMainForm* main = MainForm;
  for (const auto& [label, caption] : {std::pair<TLabel*, const char*>{main->CreateByLabel, "Create By"},
                                       {main->NewNameLabel, "New Name:"},
                                       {main->CoordinatorHeading, "Assign Coordinator"}})
    EXPECT_EQ(label->Caption(), caption);
  EXPECT_EQ(Accessible(main->ComboBox11).Name, "Create By");
  EXPECT_EQ(Accessible(main->Edit4).Name, "New Name:");
}

// The record editors are dialogs of one size: no maximise or minimise button, no resizing.
TEST_F(FormLayout, EditorsAreFixedDialogs) {
  Start();
  for (int f = 0; f < Screen->FormCount(); ++f) {
    TCustomForm* form = Screen->Forms(f);
    if (form == MainForm || form == AboutForm) continue;
    const QWidget* window = form->Widget();
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << form->Name() << " can be resized";
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint))
        << form->Name();
  }
}

// The role a screen reader announces for each kind of control.
QAccessible::Role RoleOf(const TControl* control) {
  if (dynamic_cast<const TCustomGrid*>(control)) return QAccessible::Table;
  if (dynamic_cast<const TButton*>(control)) return QAccessible::PushButton;
  if (dynamic_cast<const TCustomComboBox*>(control)) return QAccessible::ComboBox;
  if (dynamic_cast<const TCustomEdit*>(control)) return QAccessible::EditableText;
  if (dynamic_cast<const TCustomLabel*>(control)) return QAccessible::StaticText;
  return QAccessible::NoRole;
}

// Every control of every window, with rows in its lists: a control a person can reach is named,
// never by its component name nor by what it holds; the component name stays its description.
TEST_F(FormLayout, EveryControlIsNamedAsItReadsNeverByItsComponentNameOrValue) {
  const int week = camp.AddSession("Week 1", EncodeDate(2030, 6, 2), EncodeDate(2030, 6, 7));
  camp.AddSessionType(week, "R", "Resident", 4, 200);
  camp.AddAttendee("Smith", "Ann", EncodeDate(2015, 4, 1));
  camp.Execute("UPDATE Attendees SET Grade = 5, ShirtSize = 'YM', NormalPosition = 'G', City = 'Springfield'");
  Start();
  int named = 0;
  ForEachComponent([&](TComponent* component) {
    auto* control = dynamic_cast<TControl*>(component);
    if (!control || !control->Widget()) return;
    const AccessibleInfo heard = Accessible(control);
    auto* win = dynamic_cast<TWinControl*>(control);
    const bool reachable = win && control->Visible() && (win->TabStop() || dynamic_cast<TCustomGrid*>(control));
    const bool captioned = dynamic_cast<TCustomLabel*>(control) && !control->Caption().empty();
    const String where = Where(control);
    if (control->Hint().empty()) {
      EXPECT_EQ(heard.Description, control->Name()) << where;
    }
    if (!reachable && !captioned) return;
    EXPECT_FALSE(heard.Name.empty()) << where << " has no name";
    EXPECT_NE(heard.Name, control->Name()) << where << " is heard by its component name";
    const bool holdsAValue = dynamic_cast<TCustomEdit*>(control) || dynamic_cast<TCustomComboBox*>(control);
    if (holdsAValue && !control->Text().empty()) {
      EXPECT_NE(heard.Name, control->Text()) << where << " is heard by its value";
    }
    const QAccessible::Role role = RoleOf(control);
    if (role != QAccessible::NoRole) {
      EXPECT_EQ(QAccessible::queryAccessibleInterface(control->Widget())->role(), role) << where;
    }
    ++named;
  });
  EXPECT_GT(named, 100) << "the walk found the windows' controls";
}

// Digits of a figure, whatever the locale's separators and currency.
String Digits(const String& text) {
  String digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

// Long accented texts and eight-digit amounts on every editor page: a box without the focus shows
// the start of its text, and an amount shows every digit. VT_SCREENSHOT_DIR keeps a picture of
// each page for a person to look at (at any scale and locale the run was started with).
TEST_F(FormLayout, LongTextsShowTheirStartAndEightDigitAmountsShowWhole) {
  const int week = camp.AddSession("Sommerlager Garmisch-Partenkirchen für Fortgeschrittene", EncodeDate(2030, 6, 2),
                                   EncodeDate(2030, 6, 7));
  camp.AddSessionType(week, "R", "Resident", 4, 200);
  const int kid = camp.AddAttendee("Müller-Lüdenscheidt", "Zoë", EncodeDate(2015, 4, 1));
  camp.Execute("UPDATE Attendees SET City = 'Garmisch-Partenkirchen', Address = 'Hauptstraße 123, Hinterhaus links', "
               "School = 'Städtisches Gymnasium Garmisch-Partenkirchen', TotalCharged = 99999999.99, "
               "TotalCredits = 0, BalanceDue = 99999999.99");
  camp.Insert("AttendeeTrx", {{"CamperID", kid}, {"SessionID", week}, {"AmountPaid", 99999999.99},
                              {"CheckNo", "Charge"}, {"DatePaid", EncodeDate(2030, 1, 2)}});
  camp.AddChaperone("Jürgen", "Oberstdorfer-Schwangau", 99999999.99);
  camp.Execute("UPDATE Chaperones SET City = 'Garmisch-Partenkirchen', School = 'Städtisches Gymnasium "
               "Garmisch-Partenkirchen', TotalOwed = 99999999.99, TotalPaid = 0, BalanceOwed = 99999999.99");
  Start();
  const auto everyPage = [](TCustomForm* editor, TPageControl* pages, const String& name) {
    for (int i = 0; i < pages->PageCount(); ++i) {
      pages->SetActivePage(pages->Pages(i));
      ProcessEventsUntilIdle();
      if (const char* folder = std::getenv("VT_SCREENSHOT_DIR"))
        SaveScreenshot(editor, String(folder) + "/" + name + "-" + IntToStr(i + 1) + ".png");
      for (int c = 0; c < editor->ComponentCount(); ++c) {
        auto* edit = dynamic_cast<TCustomEdit*>(editor->Components(c));
        if (!edit || edit->Focused() || !dynamic_cast<QLineEdit*>(edit->Widget())) continue;
        if (edit->Text().size() > 20) {
          EXPECT_EQ(static_cast<QLineEdit*>(edit->Widget())->cursorPosition(), 0) << Where(edit) << " shows its end";
        }
        if (Digits(edit->ShownText()).find("99999999") != String::npos) {
          EXPECT_EQ(Digits(edit->ShownText()), "9999999999") << Where(edit) << " " << edit->ShownText();
        }
      }
    }
  };
  const auto edit = [&](TTabSheet* page, auto* const& editor) {
    MainForm->PageControl1->SetActivePage(page);
    RunWhileModal(editor, [&] { MainForm->acEditExecute(MainForm); },
                  [&] { everyPage(editor, editor->PageControl1, editor->Name()); });
  };
  edit(MainForm->TabSheet1, AddEditAttendeesForm);
  edit(MainForm->TabSheet2, AddEditChaperonesForm);
  edit(MainForm->TabSheet3, AddEditSessionsForm);
}

}  // namespace
}  // namespace vt::test

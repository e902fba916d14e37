// The stored design of the main window: actions and tool bar, the page control with its pages,
// the search and session panels, the grids with their columns, and the handler bindings.
#include <initializer_list>
#include <utility>

#include "app/SQLData.h"
#include "app/forms/FormDesigner.h"
#include "app/forms/Main.h"
#include "components/edits/CurrEdit.h"
#include "rtl/StringList.h"
#include "ui/controls/ActnList.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/controls/ExtCtrls.h"
#include "ui/controls/StdCtrls.h"
#include "ui/grids/DBGrids.h"

namespace {

using vt::ColumnDesign;

// The main window's own shapes: an action on its tool bar, the room pages' command bar and arrow column.
class MainDesigner : public vt::FormDesigner {
public:
  using FormDesigner::FormDesigner;

  // Creates the action through the designer under its name and sets caption and hint. It then
  // joins the action to the given manager, which is how the tool bar bound to that manager comes
  // to show it. The hint may be left out.
  TAction* Action(const char* name, TActionManager* manager, const char* caption, const char* hint = "") {
    auto* action = Make<TAction>(name);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetActionList(manager);
    return action;
  }

  // The room pages' "Auto Assign Rooms" bar, below the session bar.
  TPanel* RoomCommands(const char* name, TWinControl* page, TPanel* sessionBar) {
    // The starting top is the session bar's height (44 for Panel5 and Panel6), so when alTop
    // stacks the top-aligned panels it places this one beneath the session bar. Its width follows
    // the page, and its height is 40.
    TPanel* panel = Make<TPanel>(name, page, 0, sessionBar->Height(), page->Width(), 40);
    panel->SetAlign(alTop);
    panel->SetBevelOuter(bvNone);
    // Left justification keeps the caption at the panel's left edge, and the buttons placed on
    // this panel start at x 160, leaving room for it.
    panel->SetAlignment(taLeftJustify);
    panel->SetCaption("Auto Assign Rooms");
    return panel;
  }

  // Beside a page's "Selected Session" caption: the current session, which the window writes.
  TLabel* SessionShown(const char* name, TWinControl* panel, int width) {
    // The label starts with no caption. Turning AutoSize off and fixing the width keeps the label
    // from resizing when the window writes a session into it later.
    TLabel* label = Label(name, panel, 0, 14, "");
    label->SetAutoSize(false);
    label->SetWidth(width);
    return label;
  }

  // The column right of the rooms list that holds the arrow buttons.
  TPanel* RoomArrows(const char* name, TWinControl* page, TPageControl* rooms) {
    // The left edge is the rooms page control's width (502 for PageControl2 and PageControl7), so
    // with alLeft the 40-wide column sits directly to the right of that control.
    TPanel* panel = Make<TPanel>(name, page, rooms->Width(), 0, 40, 100);
    panel->SetAlign(alLeft);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption("");
    return panel;
  }
};

}  // namespace

// Builds the whole window in code, and the order of the calls matters. Aligned controls stack in
// the order they are made, so each bar is made before the grid that fills the space below it.
// Every handler binding comes after the controls it reads, because the binding tables copy the
// control pointers when they are built.
void TMainForm::CreateDesign() {
  MainDesigner d(this);
  SetName("MainForm");
  SetCaption("Tracking Program");
  Font()->SetName("MS Sans Serif");
  SetBounds(0, 0, 1024, 740);

  // The actions below are joined to this manager, and the tool bar shows them, so the manager must
  // exist before any action or the tool bar.
  ActionManager1 = d.Make<TActionManager>("ActionManager1");
  FileExit1 = d.Action("FileExit1", ActionManager1, "E&xit", "Exit|Quits the application");
  acEdit = d.Action("acEdit", ActionManager1, "Edit");
  acAdd = d.Action("acAdd", ActionManager1, "Add");
  acDelete = d.Action("acDelete", ActionManager1, "Delete");
  Action1 = d.Action("Action1", ActionManager1, "About");
  HelpContents1 = d.Action("HelpContents1", ActionManager1, "Help", "Help Contents");
  // Only this action gets a category; the others keep whatever the designer gives them.
  HelpContents1->SetCategory("Help");
  Action3 = d.Action("Action3", ActionManager1, "Refresh Data");
  // The tool bar is made before PageControl1, so the page control's alClient fills what is left
  // below the 28-pixel bar.
  ActionToolBar1 = d.Make<TActionToolBar>("ActionToolBar1", this, alTop, 28);
  ActionToolBar1->SetActionManager(ActionManager1);

  PageControl1 = d.Pages("PageControl1", this, alClient);
  // Shared by the two available-rooms grids, DBGrid7 and DBGrid14, so those grids show the same
  // columns. An entry with one string gives only the field name.
  const std::initializer_list<ColumnDesign> roomColumns = {
      {"HotelName", "Hotel Name"}, {"RoomNumber", "Room"}, {"NumberInRoom", "Total"},
      {"NumberAvailable", "Available"}};

  TabSheet1 = d.Sheet("TabSheet1", PageControl1, "Attendees");
  // A 44-pixel top bar is enough for one row of controls at y 8 to 14.
  Panel1 = d.Bar("Panel1", TabSheet1, 44);
  Label1 = d.Label("Label1", Panel1, 8, 14, "Search:");
  Edit1 = d.Make<TEdit>("Edit1", Panel1, 56, 10, 160, 21);
  // The selected index 0 picks "Last Name" when the window opens.
  ComboBox1 = d.Combo("ComboBox1", Panel1, 224, 10, 110, {"Last Name", "Grade", "City", "First Name", "ZipCode"}, 0);
  BitBtn2 = d.Push("BitBtn2", Panel1, 344, 8, 75, "Search");
  BitBtn3 = d.Push("BitBtn3", Panel1, 424, 8, 75, "Reset");
  BitBtn1 = d.Push("BitBtn1", Panel1, 520, 8, 140, "Edit Company Info");
  BitBtn14 = d.Push("BitBtn14", Panel1, 668, 8, 75, "Exit");
  // Starts with an empty caption at x 924, to the right of the bar's buttons, so the window can
  // write into it later.
  AttendeesProgress = d.Label("AttendeesProgress", Panel1, 924, 14, "");
  // Bottom-aligned controls stack upward in the order they are made. This grid, made first, takes
  // the bottom 160 pixels, the heading made next sits just above it, and DBGrid1's alClient fills
  // the rest.
  DBGrid2 = d.Grid("DBGrid2", TabSheet1, alBottom, 160,
                   {{"SessionID", "Session ID"}, {"SessionType", "Session Type"}, {"Description"},
                    {"LeagueName", "League"}, {"TeamName", "Team"}});
  // Between the two grids, naming the lower one for the eye and for a screen reader alike.
  AttendeeSessionsHeading = d.Make<TLabel>("AttendeeSessionsHeading", TabSheet1, alBottom, 18);
  // With AutoSize off, the label keeps the 18-pixel height it was given instead of shrinking to
  // its text, and tlCenter centres the text vertically in that strip.
  AttendeeSessionsHeading->SetAutoSize(false);
  AttendeeSessionsHeading->SetLayout(tlCenter);
  AttendeeSessionsHeading->SetCaption("Sessions of the selected Attendee");
  DBGrid1 = d.Grid("DBGrid1", TabSheet1, alClient, 0,
                   {{"LastName", "Last Name"}, {"FirstName", "First Name"}, {"DOB"}, {"Grade"},
                    {"EmergencyContact", "Emergency Contact"}, {"EmergencyPhone", "Emergency Phone"}});

  TabSheet2 = d.Sheet("TabSheet2", PageControl1, "Coaches");
  Panel2 = d.Bar("Panel2", TabSheet2, 44);
  Label2 = d.Label("Label2", Panel2, 8, 14, "Search:");
  Edit2 = d.Make<TEdit>("Edit2", Panel2, 56, 10, 160, 21);
  // This is the only search combo that passes csDropDown; the Attendees and Classes search combos
  // use the designer's default style.
  ComboBox2 = d.Combo("ComboBox2", Panel2, 224, 10, 110, {"Last Name", "City", "First Name"}, 0, csDropDown);
  BitBtn4 = d.Push("BitBtn4", Panel2, 344, 8, 75, "Search");
  BitBtn5 = d.Push("BitBtn5", Panel2, 424, 8, 75, "Reset");
  BitBtn6 = d.Push("BitBtn6", Panel2, 660, 8, 75, "Exit");
  DBGrid4 = d.Grid("DBGrid4", TabSheet2, alClient, 0,
                   {{"LastName", "Last Name"}, {"FirstName", "First Name"}, {"Phone"},
                    {"EmailAddress", "Email Address"}});

  TabSheet3 = d.Sheet("TabSheet3", PageControl1, "Classes");
  // The bar is 64 pixels tall rather than 44 so it can hold the radio group, which reaches y 58 (2
  // + 56), and the second row of print buttons that is added at y 36 further down.
  Panel3 = d.Bar("Panel3", TabSheet3, 64);
  Label3 = d.Label("Label3", Panel3, 8, 14, "Search:");
  Edit3 = d.Make<TEdit>("Edit3", Panel3, 56, 10, 160, 21);
  ComboBox3 = d.Combo("ComboBox3", Panel3, 224, 10, 110, {"Begin Date", "Location"}, 0);
  BitBtn7 = d.Push("BitBtn7", Panel3, 344, 8, 75, "Search");
  BitBtn8 = d.Push("BitBtn8", Panel3, 424, 8, 75, "Reset");
  RadioGroup1 = d.Make<TRadioGroup>("RadioGroup1", Panel3, 512, 2, 240, 56);
  RadioGroup1->SetCaption("View Status");
  // The items are added in the order Active, Inactive, All. Three columns put them side by side,
  // and item index 0 selects Active.
  for (const char* item : {"Active", "Inactive", "All"}) RadioGroup1->Items()->Add(item);
  RadioGroup1->SetColumns(3);
  RadioGroup1->SetItemIndex(0);
  BitBtn9 = d.Push("BitBtn9", Panel3, 768, 8, 75, "Exit");
  DBGrid5 = d.Grid("DBGrid5", TabSheet3, alClient, 0,
                   {{"SessionID", "ID"}, {"BeginDate", "Begin Date"}, {"BeginTime", "Begin Time"},
                    {"Location"}, {"EndDate", "End Date"}, {"EndTime", "End Time"}});

  TabSheet4 = d.Sheet("TabSheet4", PageControl1, "Leagues");
  // 104 pixels hold three rows of controls, at label tops 14, 46 and 78.
  Panel4 = d.Bar("Panel4", TabSheet4, 104);
  Label38 = d.Label("Label38", Panel4, 8, 14, "Change to Session:");
  // The session combos on the Leagues, Assign Rooms, Assign Chaperone Rooms, Create Teams and
  // Reports pages get no items here; their OnChange handlers are bound near the end.
  ComboBox6 = d.Combo("ComboBox6", Panel4, 120, 10, 80, {});
  Label27 = d.Label("Label27", Panel4, 216, 14, "Selected Session");
  LeaguesSession = d.SessionShown("LeaguesSession", Panel4, 330);
  Label17 = d.Label("Label17", Panel4, 8, 46, "Import Default Leagues");
  Label19 = d.Label("Label19", Panel4, 216, 46, "Leagues By:");
  ComboBox7 = d.Combo("ComboBox7", Panel4, 296, 42, 80, {"Age", "Grade"}, 0);
  BitBtn10 = d.Push("BitBtn10", Panel4, 392, 40, 75, "Import");
  CoordinatorHeading = d.Label("CoordinatorHeading", Panel4, 8, 78, "Assign Coordinator");
  Label20 = d.Label("Label20", Panel4, 216, 78, "Chaperone:");
  // An index of -1 leaves the chaperone combo with no entry selected.
  ComboBox8 = d.Combo("ComboBox8", Panel4, 296, 74, 160, {}, -1, csDropDown);
  BitBtn11 = d.Push("BitBtn11", Panel4, 464, 72, 75, "Assign");
  BitBtn12 = d.Push("BitBtn12", Panel4, 660, 8, 75, "Exit");
  DBGrid6 = d.Grid("DBGrid6", TabSheet4, alClient, 0,
                   {{"LeagueName", "Name"}, {"Coordinator"}, {"BeginRange", "Begin Range"},
                    {"EndRange", "End Range"}, {"AddBy", "Grouped By"}});

  // Pages are added to PageControl1 in the order of these calls, so "Assign Chaperone Rooms" below
  // comes after this page even though its sheet has a higher number than "Create Teams".
  TabSheet5 = d.Sheet("TabSheet5", PageControl1, "Assign Rooms");
  Panel5 = d.Bar("Panel5", TabSheet5, 44);
  Label39 = d.Label("Label39", Panel5, 8, 14, "Change to Session:");
  ComboBox9 = d.Combo("ComboBox9", Panel5, 120, 10, 80, {});
  Label15 = d.Label("Label15", Panel5, 216, 14, "Selected Session");
  RoomsSession = d.SessionShown("RoomsSession", Panel5, 270);
  BitBtn16 = d.Push("BitBtn16", Panel5, 600, 8, 75, "Exit");
  // Made after Panel5 so that it stacks under the session bar; the buttons placed on it are
  // counted from its own left edge.
  TPanel* autoAssign = d.RoomCommands("AutoAssignPanel", TabSheet5, Panel5);
  BitBtn21 = d.Push("BitBtn21", autoAssign, 160, 8, 120, "Process Rooms");
  BitBtn23 = d.Push("BitBtn23", autoAssign, 296, 8, 130, "Unassign All Rooms");
  RoomsProgress = d.Label("RoomsProgress", autoAssign, 440, 12, "");
  // The order of the next controls sets the layout from left to right. This 502-wide page control
  // is aligned left, the arrow column aligned left comes next, and PageControl3's alClient takes
  // the rest.
  PageControl2 = d.Pages("PageControl2", TabSheet5, alLeft, 502);
  TabSheet8 = d.Sheet("TabSheet8", PageControl2, "Available Rooms");
  DBGrid7 = d.Grid("DBGrid7", TabSheet8, alClient, 0,
                   roomColumns);
  TPanel* arrows = d.RoomArrows("ArrowPanel", TabSheet5, PageControl2);
  // Both arrow buttons share one spot at (4, 120) and the ">>" one starts hidden, so only one
  // shows at a time. Both get click handlers further down.
  BitBtn20 = d.Push("BitBtn20", arrows, 4, 120, 32, "<<");
  BitBtn55 = d.Push("BitBtn55", arrows, 4, 120, 32, ">>");
  BitBtn55->SetVisible(false);
  PageControl3 = d.Pages("PageControl3", TabSheet5, alClient);
  TabSheet9 = d.Sheet("TabSheet9", PageControl3, "Unassigned Attendees");
  DBGrid8 = d.Grid("DBGrid8", TabSheet9, alClient, 0,
                   {{"CamperID", "Code"}, {"LastName", "Last Name"}, {"FirstName", "First Name"}, {"Age"},
                    {"AttendeeRequestID", "RR Code"}, {"SessionType", "Type"}});
  TabSheet10 = d.Sheet("TabSheet10", PageControl3, "Assigned Attendees");
  DBGrid9 = d.Grid("DBGrid9", TabSheet10, alClient, 0,
                   {{"CamperID", "Code"}, {"LastName", "Last Name"}, {"FirstName", "First Name"}, {"Age"},
                    {"AttendeeRequestID", "RR Code"}});

  // Repeats the Assign Rooms layout for chaperones, with its own combo, command bar, arrow column
  // and grids.
  TabSheet14 = d.Sheet("TabSheet14", PageControl1, "Assign Chaperone Rooms");
  Panel6 = d.Bar("Panel6", TabSheet14, 44);
  Label37 = d.Label("Label37", Panel6, 8, 14, "Change to Session:");
  ComboBox13 = d.Combo("ComboBox13", Panel6, 120, 10, 80, {});
  Label21 = d.Label("Label21", Panel6, 216, 14, "Selected Session");
  ChaperoneRoomsSession = d.SessionShown("ChaperoneRoomsSession", Panel6, 400);
  TPanel* chaperoneAutoAssign = d.RoomCommands("ChaperoneAutoAssignPanel", TabSheet14, Panel6);
  BitBtn53 = d.Push("BitBtn53", chaperoneAutoAssign, 160, 8, 120, "Process Rooms");
  BitBtn54 = d.Push("BitBtn54", chaperoneAutoAssign, 296, 8, 130, "Unassign All Rooms");
  ChaperoneRoomsProgress = d.Label("ChaperoneRoomsProgress", chaperoneAutoAssign, 440, 12, "");
  PageControl7 = d.Pages("PageControl7", TabSheet14, alLeft, 502);
  TabSheet17 = d.Sheet("TabSheet17", PageControl7, "Available Rooms");
  DBGrid14 = d.Grid("DBGrid14", TabSheet17, alClient, 0,
                    roomColumns);
  TPanel* chaperoneArrows = d.RoomArrows("ChaperoneArrowPanel", TabSheet14, PageControl7);
  BitBtn52 = d.Push("BitBtn52", chaperoneArrows, 4, 120, 32, "<<");
  // As on the Assign Rooms page, ">>" shares the "<<" spot and starts hidden.
  BitBtn56 = d.Push("BitBtn56", chaperoneArrows, 4, 120, 32, ">>");
  BitBtn56->SetVisible(false);
  PageControl6 = d.Pages("PageControl6", TabSheet14, alClient);
  TabSheet15 = d.Sheet("TabSheet15", PageControl6, "Unassigned Chaperones");
  DBGrid3 = d.Grid("DBGrid3", TabSheet15, alClient, 0,
                   {{"ChaperoneID", "Code"}, {"LastName", "Last Name"}, {"FirstName", "First Name"},
                    {"SessionType", "Type"}});
  TabSheet16 = d.Sheet("TabSheet16", PageControl6, "Assigned Chaperones");
  DBGrid13 = d.Grid("DBGrid13", TabSheet16, alClient, 0,
                    {{"ChaperoneID", "Code"}, {"LastName", "Last Name"}, {"FirstName", "First Name"}});

  TabSheet6 = d.Sheet("TabSheet6", PageControl1, "Create Teams");
  // 168 pixels fit the rows down to the arrow buttons at y 140.
  Panel7 = d.Bar("Panel7", TabSheet6, 168);
  Label40 = d.Label("Label40", Panel7, 8, 14, "Change to Session:");
  ComboBox10 = d.Combo("ComboBox10", Panel7, 120, 10, 80, {});
  Label23 = d.Label("Label23", Panel7, 216, 14, "Selected Session");
  TeamsSession = d.SessionShown("TeamsSession", Panel7, 300);
  Label9 = d.Label("Label9", Panel7, 8, 46, "Auto Create Teams");
  CreateByLabel = d.Label("CreateByLabel", Panel7, 120, 46, "Create By");
  // Index 1 selects "Team".
  ComboBox11 = d.Combo("ComboBox11", Panel7, 180, 42, 70, {"Position", "Team"}, 1);
  Label42 = d.Label("Label42", Panel7, 256, 46, "On Each Team");
  // The three calc edits share one spot at (338, 42), and only this one stays visible. With zero
  // decimals and the ",0" display format it shows whole numbers with thousands separators, for
  // example 1234 as "1,234".
  VtCalcEdit1 = d.Make<TVtCalcEdit>("VtCalcEdit1", Panel7, 338, 42, 50, 21);
  VtCalcEdit1->SetDecimalPlaces(0);
  VtCalcEdit1->SetDisplayFormat(",0");
  // Hidden and holding 1. It is laid over the visible edit, so it never shows.
  VtCalcEdit2 = d.Make<TVtCalcEdit>("VtCalcEdit2", Panel7, 338, 42, 50, 21);
  VtCalcEdit2->SetVisible(false);
  VtCalcEdit2->SetValue(1);
  // Hidden and holding 0, like VtCalcEdit2.
  VtCalcEdit3 = d.Make<TVtCalcEdit>("VtCalcEdit3", Panel7, 338, 42, 50, 21);
  VtCalcEdit3->SetVisible(false);
  VtCalcEdit3->SetValue(0);
  BitBtn13 = d.Push("BitBtn13", Panel7, 392, 40, 130, "Auto Create Teams");
  BitBtn43 = d.Push("BitBtn43", Panel7, 528, 40, 140, "Delete Partial Teams");
  BitBtn15 = d.Push("BitBtn15", Panel7, 676, 40, 210, "Delete all Teams and Start Over");
  TeamsProgress = d.Label("TeamsProgress", Panel7, 720, 14, "");
  // The group gets no items in the design; its OnClick handler is bound near the end.
  RadioGroup2 = d.Make<TRadioGroup>("RadioGroup2", Panel7, 8, 72, 400, 56);
  RadioGroup2->SetCaption("Create Teams For Types");
  BitBtn25 = d.Push("BitBtn25", Panel7, 424, 80, 90, "New Team");
  BitBtn26 = d.Push("BitBtn26", Panel7, 520, 80, 90, "Delete Team");
  Label11 = d.Label("Label11", Panel7, 424, 116, "Rename Team");
  NewNameLabel = d.Label("NewNameLabel", Panel7, 512, 116, "New Name:");
  Edit4 = d.Make<TEdit>("Edit4", Panel7, 580, 112, 98, 21);
  BitBtn27 = d.Push("BitBtn27", Panel7, 684, 110, 60, "Assign");
  Label35 = d.Label("Label35", Panel7, 720, 67, "Assign Chaperone");
  Label36 = d.Label("Label36", Panel7, 720, 84, "Chaperone:");
  ComboBox5 = d.Combo("ComboBox5", Panel7, 796, 80, 150, {}, -1, csDropDown);
  BitBtn19 = d.Push("BitBtn19", Panel7, 796, 110, 60, "Assign");
  // The two arrow buttons share one spot at (424, 140), and ">>" starts hidden, as on the room
  // pages.
  BitBtn24 = d.Push("BitBtn24", Panel7, 424, 140, 60, "<<");
  BitBtn17 = d.Push("BitBtn17", Panel7, 424, 140, 60, ">>");
  BitBtn17->SetVisible(false);
  BitBtn22 = d.Push("BitBtn22", Panel7, 880, 8, 75, "Exit");
  // As on the room pages, the 502-wide page control aligned left and PageControl5's alClient split
  // the space under the tall bar.
  PageControl4 = d.Pages("PageControl4", TabSheet6, alLeft, 502);
  TabSheet11 = d.Sheet("TabSheet11", PageControl4, "Current Teams");
  DBGrid10 = d.Grid("DBGrid10", TabSheet11, alClient, 0,
                    {{"TeamName", "Team Name"}, {"LeagueName", "League"}, {"Chaperone"}});
  PageControl5 = d.Pages("PageControl5", TabSheet6, alClient);
  TabSheet12 = d.Sheet("TabSheet12", PageControl5, "Unassigned Attendees");
  // Shared by the unassigned and assigned grids, so both tabs show the same seven columns.
  const std::initializer_list<ColumnDesign> teamColumns = {
      {"CamperID", "Code"}, {"LastName", "Last Name"}, {"FirstName", "First Name"}, {"Age"},
      {"Grade"}, {"NormalPosition", "Position"}, {"TeammateRequestID", "TR Code"}};
  DBGrid11 = d.Grid("DBGrid11", TabSheet12, alClient, 0, teamColumns);
  TabSheet13 = d.Sheet("TabSheet13", PageControl5, "Assigned Attendees");
  DBGrid12 = d.Grid("DBGrid12", TabSheet13, alClient, 0, teamColumns);

  TabSheet7 = d.Sheet("TabSheet7", PageControl1, "Reports");
  Panel8 = d.Bar("Panel8", TabSheet7, 44);
  Label31 = d.Label("Label31", Panel8, 8, 14, "Change to Session:");
  ComboBox12 = d.Combo("ComboBox12", Panel8, 120, 10, 80, {});
  Label26 = d.Label("Label26", Panel8, 216, 14, "Selected Session");
  ReportsSession = d.SessionShown("ReportsSession", Panel8, 330);
  BitBtn51 = d.Push("BitBtn51", Panel8, 660, 8, 75, "Exit");
  Label25 = d.Label("Label25", TabSheet7, 16, 60, "Session Reports");
  // The left column of report buttons steps down 32 pixels per button, from y 84 to y 372.
  BitBtn33 = d.Push("BitBtn33", TabSheet7, 16, 84, 180, "Print Attendee List");
  BitBtn35 = d.Push("BitBtn35", TabSheet7, 16, 116, 180, "Print Check-In List");
  BitBtn47 = d.Push("BitBtn47", TabSheet7, 16, 148, 180, "Print Check-In List By Type");
  BitBtn34 = d.Push("BitBtn34", TabSheet7, 16, 180, 180, "Print Room List");
  BitBtn45 = d.Push("BitBtn45", TabSheet7, 16, 212, 180, "Print Room List By Room");
  BitBtn32 = d.Push("BitBtn32", TabSheet7, 16, 244, 180, "Print Roster");
  BitBtn46 = d.Push("BitBtn46", TabSheet7, 16, 276, 180, "Print Position Report");
  BitBtn48 = d.Push("BitBtn48", TabSheet7, 16, 308, 180, "Print T-Shirt Report");
  BitBtn49 = d.Push("BitBtn49", TabSheet7, 16, 340, 180, "Print Confirmation Letters");
  BitBtn50 = d.Push("BitBtn50", TabSheet7, 16, 372, 180, "Print Thank You Letters");
  // Push with TButton makes a plain button instead of the default bit button. That is why the
  // report table further down holds TButton pointers, which fit both kinds, since TBitBtn derives
  // from TButton.
  Button1 = d.Push<TButton>("Button1", TabSheet7, 216, 84, 180, "Complete Attendee List");
  BitBtn41 = d.Push("BitBtn41", TabSheet7, 216, 116, 180, "Attendee Detail");
  BitBtn36 = d.Push("BitBtn36", TabSheet7, 416, 84, 180, "Complete Chaperone List");
  BitBtn37 = d.Push("BitBtn37", TabSheet7, 616, 84, 180, "AR Ledger Report");
  BitBtn39 = d.Push("BitBtn39", TabSheet7, 616, 116, 180, "Accounts Receivable Report");
  BitBtn38 = d.Push("BitBtn38", TabSheet7, 616, 148, 180, "AP Ledger Report");
  BitBtn40 = d.Push("BitBtn40", TabSheet7, 616, 180, 180, "Accounts Payable Report");
  // The print buttons of the other pages.
  BitBtn42 = d.Push("BitBtn42", Panel1, 750, 8, 160, "Print Attendee Details");
  // These buttons are put on bars made earlier. The second row of Panel3 at y 36 is the reason
  // that bar was made 64 pixels tall.
  BitBtn30 = d.Push("BitBtn30", Panel3, 8, 36, 170, "Print Check-In List");
  BitBtn31 = d.Push("BitBtn31", Panel3, 184, 36, 170, "Print Attendee List");
  // Placed right of the page's Exit button, which ends at x 675.
  BitBtn29 = d.Push("BitBtn29", Panel5, 684, 8, 110, "Print Room List");
  BitBtn44 = d.Push("BitBtn44", Panel5, 800, 8, 180, "Print Room List By Room");
  BitBtn28 = d.Push("BitBtn28", Panel7, 894, 40, 100, "Print Roster");
  // Opens on the Attendees page whatever order the sheets were made in.
  PageControl1->SetActivePage(TabSheet1);

  // The form and action events are bound after every control exists.
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  FileExit1->OnExecute = [this](TObject* s) { ExitExecute(s); };
  Action1->OnExecute = [this](TObject* s) { Action1Execute(s); };
  HelpContents1->OnExecute = [this](TObject* s) { HelpContents1Execute(s); };
  Action3->OnExecute = [this](TObject* s) { Action3Execute(s); };
  // Each entry pairs a grid with a member-function pointer. The final two entries reuse DBGrid8's
  // and DBGrid9's handlers, so a change to those handlers also changes how the chaperone grids
  // behave.
  const std::pair<TDBGrid*, void (TMainForm::*)(TObject*, TMouseButton, TShiftState, int, int)> mouseUps[] = {
      {DBGrid1, &TMainForm::DBGrid1MouseUp},   {DBGrid2, &TMainForm::DBGrid2MouseUp},
      {DBGrid4, &TMainForm::DBGrid4MouseUp},   {DBGrid5, &TMainForm::DBGrid5MouseUp},
      {DBGrid6, &TMainForm::DBGrid6MouseUp},   {DBGrid8, &TMainForm::DBGrid8MouseUp},
      {DBGrid9, &TMainForm::DBGrid9MouseUp},   {DBGrid11, &TMainForm::DBGrid11MouseUp},
      {DBGrid12, &TMainForm::DBGrid12MouseUp}, {DBGrid10, &TMainForm::DBGrid10MouseUp},
      {DBGrid7, &TMainForm::DBGrid7MouseUp},   {DBGrid14, &TMainForm::DBGrid14MouseUp},
      // The chaperone lists share the handlers of the attendee lists beside the rooms.
      {DBGrid3, &TMainForm::DBGrid8MouseUp},   {DBGrid13, &TMainForm::DBGrid9MouseUp}};
  // The lambda captures the member pointer by value. That matters because the table is local and
  // is gone once CreateDesign returns, while the lambda lives on in the grid.
  for (const auto& [grid, handler] : mouseUps)
    grid->OnMouseUp = [this, handler](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      (this->*handler)(s, b, sh, x, y);
    };
  // Each session combo gets its own change handler, bound in the same table-and-loop way as the
  // grids.
  const std::pair<TComboBox*, void (TMainForm::*)(TObject*)> sessionCombos[] = {
      {ComboBox6, &TMainForm::ComboBox6Change},   {ComboBox9, &TMainForm::ComboBox9Change},
      {ComboBox10, &TMainForm::ComboBox10Change}, {ComboBox12, &TMainForm::ComboBox12Change},
      {ComboBox13, &TMainForm::ComboBox13Change}};
  for (const auto& [combo, handler] : sessionCombos)
    combo->OnChange = [this, handler](TObject* s) { (this->*handler)(s); };
  acEdit->OnExecute = [this](TObject* s) { acEditExecute(s); };
  acAdd->OnExecute = [this](TObject* s) { acAddExecute(s); };
  acDelete->OnExecute = [this](TObject* s) { acDeleteExecute(s); };
  PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
  // Double-clicking any of these four grids runs the same code as the Edit action. The room and
  // team grids are not in this list.
  for (TDBGrid* grid : {DBGrid1, DBGrid4, DBGrid5, DBGrid6}) grid->OnDblClick = [this](TObject* s) { acEditExecute(s); };
  // Key presses reach the handler by reference, so the handler can change or clear the key before
  // the edit acts on it.
  const std::pair<TEdit*, void (TMainForm::*)(TObject*, char&)> searchEdits[] = {
      {Edit1, &TMainForm::Edit1KeyPress}, {Edit2, &TMainForm::Edit2KeyPress}, {Edit3, &TMainForm::Edit3KeyPress}};
  for (const auto& [edit, handler] : searchEdits)
    edit->OnKeyPress = [this, handler](TObject* s, char& key) { (this->*handler)(s, key); };
  const std::pair<TBitBtn*, void (TMainForm::*)(TObject*)> recordButtons[] = {
      {BitBtn1, &TMainForm::BitBtn1Click}, {BitBtn2, &TMainForm::BitBtn2Click}, {BitBtn3, &TMainForm::BitBtn3Click},
      {BitBtn4, &TMainForm::BitBtn4Click}, {BitBtn5, &TMainForm::BitBtn5Click}, {BitBtn7, &TMainForm::BitBtn7Click},
      {BitBtn8, &TMainForm::BitBtn8Click}};
  for (const auto& [button, handler] : recordButtons)
    button->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
  // Every page's Exit button asks the same question.
  for (TBitBtn* exit : {BitBtn14, BitBtn6, BitBtn9, BitBtn12, BitBtn16, BitBtn22, BitBtn51})
    exit->OnClick = [this](TObject* s) { BitBtn14Click(s); };
  // The Assign Rooms buttons and their chaperone counterparts each keep a separate handler, unlike
  // the shared mouse-up handlers of the chaperone grids.
  const std::pair<TBitBtn*, void (TMainForm::*)(TObject*)> roomButtons[] = {
      {BitBtn21, &TMainForm::BitBtn21Click}, {BitBtn20, &TMainForm::BitBtn20Click},
      {BitBtn55, &TMainForm::BitBtn55Click}, {BitBtn23, &TMainForm::BitBtn23Click},
      {BitBtn53, &TMainForm::BitBtn53Click}, {BitBtn52, &TMainForm::BitBtn52Click},
      {BitBtn56, &TMainForm::BitBtn56Click}, {BitBtn54, &TMainForm::BitBtn54Click}};
  for (const auto& [button, handler] : roomButtons)
    button->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
  // The Assign Rooms and Assign Chaperone Rooms page controls each get a change handler.
  // PageControl5 is bound further down, and the other inner page controls get none.
  PageControl3->OnChange = [this](TObject* s) { PageControl3Change(s); };
  PageControl6->OnChange = [this](TObject* s) { PageControl6Change(s); };
  RadioGroup1->OnClick = [this](TObject* s) { RadioGroup1Click(s); };
  RadioGroup2->OnClick = [this](TObject* s) { RadioGroup2Click(s); };
  const std::pair<TBitBtn*, void (TMainForm::*)(TObject*)> pageButtons[] = {
      {BitBtn10, &TMainForm::BitBtn10Click}, {BitBtn11, &TMainForm::BitBtn11Click},
      {BitBtn13, &TMainForm::BitBtn13Click}, {BitBtn43, &TMainForm::BitBtn43Click},
      {BitBtn25, &TMainForm::BitBtn25Click}, {BitBtn26, &TMainForm::BitBtn26Click},
      {BitBtn15, &TMainForm::BitBtn15Click}, {BitBtn24, &TMainForm::BitBtn24Click},
      {BitBtn17, &TMainForm::BitBtn17Click}, {BitBtn19, &TMainForm::BitBtn19Click},
      {BitBtn27, &TMainForm::BitBtn27Click}};
  for (const auto& [button, handler] : pageButtons)
    button->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
  PageControl5->OnChange = [this](TObject* s) { PageControl5Change(s); };
  // Report buttons; a button standing on two pages fires the same handler from both.
  const std::pair<TButton*, void (TMainForm::*)(TObject*)> reportButtons[] = {
      {BitBtn28, &TMainForm::BitBtn28Click}, {BitBtn32, &TMainForm::BitBtn28Click},
      {BitBtn29, &TMainForm::BitBtn29Click}, {BitBtn34, &TMainForm::BitBtn29Click},
      {BitBtn30, &TMainForm::BitBtn30Click}, {BitBtn35, &TMainForm::BitBtn30Click},
      {BitBtn31, &TMainForm::BitBtn31Click}, {BitBtn33, &TMainForm::BitBtn31Click},
      {Button1, &TMainForm::Button1Click},   {BitBtn36, &TMainForm::BitBtn36Click},
      {BitBtn37, &TMainForm::BitBtn37Click}, {BitBtn38, &TMainForm::BitBtn38Click},
      {BitBtn39, &TMainForm::BitBtn39Click}, {BitBtn40, &TMainForm::BitBtn40Click},
      {BitBtn41, &TMainForm::BitBtn41Click}, {BitBtn42, &TMainForm::BitBtn42Click},
      {BitBtn44, &TMainForm::BitBtn44Click}, {BitBtn45, &TMainForm::BitBtn45Click},
      {BitBtn46, &TMainForm::BitBtn46Click}, {BitBtn47, &TMainForm::BitBtn47Click},
      {BitBtn48, &TMainForm::BitBtn48Click}, {BitBtn49, &TMainForm::BitBtn49Click},
      {BitBtn50, &TMainForm::BitBtn50Click}};
  // Pairs such as BitBtn28 and BitBtn32 map to one handler, so the button on a page bar and its
  // copy on the Reports page behave the same.
  for (const auto& [button, handler] : reportButtons)
    button->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
  // Called last, once every control and binding above is in place.
  d.Finish();
}

// The grids name the data module's sources, which exist only once the module has been created
// after this window: the references are resolved then, as a stored design's are.
void TMainForm::LinkDataModule(TSQLDataModule* data) {
  // Each grid is bound to one source of the data module, so a grid stays empty until this runs.
  // Calling it before the module exists would dereference missing sources.
  DBGrid2->SetDataSource(data->dsAttendeesOnSpot);
  DBGrid1->SetDataSource(data->dsAttendees);
  DBGrid4->SetDataSource(data->dsChaperones);
  DBGrid5->SetDataSource(data->dsSessions);
  DBGrid6->SetDataSource(data->dsLeagues);
  DBGrid7->SetDataSource(data->dstRooms);
  DBGrid8->SetDataSource(data->dsAttendeesInRooms);
  DBGrid9->SetDataSource(data->dsAttendeesAlreadyInRooms);
  DBGrid14->SetDataSource(data->dstCRooms);
  DBGrid3->SetDataSource(data->dsChaperonesInRooms);
  DBGrid13->SetDataSource(data->dsChaperonesAlreadyInRooms);
  DBGrid10->SetDataSource(data->dsTeams);
  DBGrid11->SetDataSource(data->dsAttendeesInTeams);
  DBGrid12->SetDataSource(data->dsAttendeesAlreadyInTeams);
  // The link holds dsSessions and calls CurrentSessionMoved through the given lambda. The link is
  // stored in a unique_ptr member, so calling this method again destroys the previous link when
  // the new one is assigned.
  sessionMoves_ = std::make_unique<vt::CurrentRowLink>(data->dsSessions, [this] { CurrentSessionMoved(); });
  // Same arrangement as the session link, for dsAttendees and SelectedAttendeeMoved.
  attendeeMoves_ = std::make_unique<vt::CurrentRowLink>(data->dsAttendees, [this] { SelectedAttendeeMoved(); });
  // Runs after both links are made and every grid has its source.
  FollowSelectedRows(data);
}

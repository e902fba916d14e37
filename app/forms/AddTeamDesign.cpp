// The stored design of TAddTeamForm: the editor frame, the name, league and chaperone with their
// labels, and the handler bindings.
#include "app/forms/AddTeam.h"
#include "app/forms/EditorFrame.h"
#include "app/forms/FormDesigner.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/StdCtrls.h"

// Labels sit at left 16 and inputs at left 104, in rows 32 apart. Each label is four pixels below
// its input's top.
void TAddTeamForm::CreateDesign() {
  vt::FormDesigner d(this);
  SetName("AddTeamForm");
  const vt::EditorFrame frame = vt::DesignEditorFrame(d, this, " - New Team", "BitBtn1", false);
  SetClientWidth(320);
  SetClientHeight(144);
  Label2 = d.Label("Label2", this, 16, 20, "Team Name");
  Edit1 = d.Make<TEdit>("Edit1", this, 104, 16, 200, 21);
  Label1 = d.Label("Label1", this, 16, 52, "League");
  // Both combo boxes are created with no items.
  ComboBox1 = d.Combo("ComboBox1", this, 104, 48, 200, {});
  Label36 = d.Label("Label36", this, 16, 84, "Chaperone");
  ComboBox5 = d.Combo("ComboBox5", this, 104, 80, 200, {});
  BitBtn1 = frame.Done;
  // With width 80 at left 120, Done is centred on the 320-wide client (120 + 40 = 160).
  BitBtn1->SetBounds(120, 112, 80, 25);

  OnActivate = [this](TObject* s) { FormActivate(s); };
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
  // Each of the three inputs gets its own key-press handler, unlike the sessions editor's shared
  // one.
  Edit1->OnKeyPress = [this](TObject* s, char& k) { Edit1KeyPress(s, k); };
  ComboBox1->OnKeyPress = [this](TObject* s, char& k) { ComboBox1KeyPress(s, k); };
  ComboBox5->OnKeyPress = [this](TObject* s, char& k) { ComboBox5KeyPress(s, k); };
  vt::BindEditorKeys(this);
  d.Finish();
}

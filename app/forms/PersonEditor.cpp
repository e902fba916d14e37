// The description pickers and the session's type list of the person editors.
#include "app/forms/PersonEditor.h"

#include "app/SQLData.h"
#include "db/Fields.h"
#include "db/SqlText.h"
#include "rtl/StringList.h"
#include "ui/controls/StdCtrls.h"

namespace vt {

namespace {

// Close then Open re-reads the table, so the list also shows rows stored since the last fill. It
// holds one item per row in the table's order, with duplicates kept. BeginUpdate and EndUpdate
// wrap the rebuild.
void FillList(TDataSet* table, TComboBox* list, const char* column) {
  table->Close();
  table->Open();
  list->Items()->BeginUpdate();
  list->Items()->Clear();
  for (table->First(); !table->Eof(); table->Next()) list->Items()->Add(table->FieldByName(column)->AsString());
  list->Items()->EndUpdate();
}

}  // namespace

// Clearing the list empties the picker's text too, as the class library's combo box does.
void FillPicker(TDataSet* table, TComboBox* picker, const char* descriptionColumn, const char* codeColumn,
                TField* personCode) {
  FillList(table, picker, descriptionColumn);
  picker->SetText("");
  // When Locate succeeds it leaves the table on the matching row, and the description is read from
  // that row. When it fails, the text stays the empty one set just above.
  if (!personCode->IsNull() && table->Locate(codeColumn, personCode->Value(), {}))
    picker->SetText(table->FieldByName(descriptionColumn)->AsString());
}

void PickCode(TDataSet* table, TComboBox* picker, const char* descriptionColumn, const char* codeColumn,
              TField* personCode) {
  table->Close();
  // The filter keeps the rows whose description equals the picker's text exactly. If several rows
  // share a description, the first row of the filtered set supplies the code.
  table->SetFilter(String(descriptionColumn) + " = " + SqlQuote(picker->Text()));
  table->SetFiltered(true);
  table->Open();
  TField* code = table->FieldByName(codeColumn);
  personCode->SetAsString(code->IsNull() ? String() : code->AsString());
  // Taking the filter off and reopening lets later fills and locates on this table see every row
  // again.
  table->Close();
  table->SetFiltered(false);
  table->SetFilter("");
  table->Open();
}

void ZeroNewPersonsTotals(TDataSet* person, const TCheckBox* addEditFlag, std::initializer_list<const char*> totals) {
  // A checked flag means a stored person is being edited, so nothing is touched. For a new person,
  // each listed total that is null becomes 0, and totals already holding a value keep it.
  if (addEditFlag->Checked()) return;
  for (const char* column : totals)
    if (person->FieldByName(column)->IsNull()) person->FieldByName(column)->SetAsFloat(0);
}

void FillSessionTypes(TComboBox* types, TControl* signUp, TControl* remove) {
  FillList(SQLDataModule->tSessionSessionTypes, types, "Description");
  // With no types, no item is selected and both buttons are disabled.
  const bool offered = types->Items()->Count() > 0;
  if (offered) types->SetItemIndex(0);
  signUp->SetEnabled(offered);
  remove->SetEnabled(offered);
}

}  // namespace vt

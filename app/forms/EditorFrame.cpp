// The shared editor frame: dialog properties, key rules, the record editors' Done and the zip
// look-up.
#include "app/forms/EditorFrame.h"

#include "app/SQLData.h"
#include "app/forms/FormDesigner.h"
#include "app/forms/Main.h"
#include "app/forms/MainQueries.h"
#include "db/DataSet.h"
#include "db/Fields.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/MaskEdit.h"
#include "ui/controls/StdCtrls.h"
#include "ui/forms/Forms.h"

namespace vt {

namespace {

const char* const kBlankZip = "     -    ";

// Single-line edits, combo boxes and check boxes: Enter there means "next field". A memo keeps
// it for its line breaks, a button for its click.
bool EnterMovesOn(TComponent* component) {
  // A memo is itself a single-line edit's kind of control (TCustomEdit), so it has to be excluded
  // by name to keep Enter for its line breaks.
  return (dynamic_cast<TCustomEdit*>(component) && !dynamic_cast<TCustomMemo*>(component)) ||
         dynamic_cast<TCustomComboBox*>(component) || dynamic_cast<TCustomCheckBox*>(component);
}

// Chained, not replaced: the rule first, then what the design bound.
TKeyEvent WithAltF4Swallowed(TKeyEvent bound) {
  // The bound handler is captured by value, so it outlives the property being overwritten. It runs
  // after SwallowAltF4, so on Alt+F4 it sees Key already 0.
  return [bound](TObject* Sender, WORD& Key, TShiftState Shift) {
    SwallowAltF4(Key, Shift);
    if (bound) bound(Sender, Key, Shift);
  };
}

// The pending row posted or given up, the dataset reopened and, in edit mode, back on the row.
void EndPending(TDataSet* master, bool save, bool editMode, const TPostCheck& check = nullptr) {
  // The bookmark is taken before the save, because Close/Open loses the position. In add mode no
  // bookmark is taken, and the reopened dataset stays wherever Open leaves it.
  const TBookmark bookmark = editMode ? master->GetBookmark() : TBookmark();
  if (save) StorePending(master, check);
  else master->Cancel();
  // Reopening rereads the rows as they are stored now, including what another copy wrote.
  master->Close();
  master->Open();
  if (editMode && master->BookmarkValid(bookmark)) master->GotoBookmark(bookmark);
}

// The record as the user knows it: its names or description, then its key (the first field).
String RecordName(TDataSet* record) {
  String name;
  for (const char* column : {"LastName", "FirstName", "Description", "LeagueName"})
    if (TField* field = record->FindField(column); field && !field->AsString().empty())
      name += (name.empty() ? "" : " ") + field->AsString();
  // The key is the first field. With LastName "Lee", FirstName "Ann" and key ID 7 this gives "Lee
  // Ann (ID 7)". With no name columns filled it gives just "ID 7".
  TField* key = record->Fields()->Fields(0);
  const String id = key->FieldName() + " " + key->AsString();
  return name.empty() ? id : name + " (" + id + ")";
}

String UnreadableKind(TField* field) {
  switch (field->DataType()) {
    // Only date and time types get the calendar wording; every other field type is reported as
    // money.
    case ftDate: case ftTime: case ftDateTime: return "no date of the calendar";
    default: return "no amount of money the program can hold";
  }
}

// What the user can do when the database refused the save: try again, give up what is pending
// (after the question of what is lost) or go back to the editor with everything as typed.
enum class RefusedChoice { TryAgain, Discard, Stay };

RefusedChoice AskAfterRefusal(const Exception& e, bool editMode) {
  const String what = editMode ? "Your changes to this record were" : "The new record was";
  const int answer = Application->MessageBox(
      e.Message() + "\n\n" + what + " not saved. Do you want to try saving again?\n" +
          "Yes tries again, No discards " + (editMode ? "the changes" : "the new record") +
          ", Cancel goes back to the editor.",
      "Error", MB_YESNOCANCEL);
  if (answer == IDYES) return RefusedChoice::TryAgain;
  // Cancel, or any answer other than Yes or No, returns to the editor without the discard
  // question.
  if (answer != IDNO) return RefusedChoice::Stay;
  const String question = editMode
                              ? "Discard your changes? Everything you changed in this record is lost."
                              : "Discard the new record? Everything you typed into it is lost.";
  return Application->MessageBox(question, "Discard?", MB_YESNO) == IDYES ? RefusedChoice::Discard
                                                                           : RefusedChoice::Stay;
}

// Saves until it goes through or the user gives up; false when the editor stays open.
bool SaveOrGiveUp(TDataSet* master, bool editMode, const TPostRefusedEvent& refused, const TPostCheck& check) {
  // TryAgain only breaks out of the switch, so the loop runs EndPending again with the same check.
  for (;;) {
    try {
      EndPending(master, true, editMode, check);
      return true;
    } catch (const Exception& e) {
      // A handler that returns true has dealt with the refusal, and the editor stays open without
      // the three-way box.
      if (refused && refused(e)) return false;
      switch (AskAfterRefusal(e, editMode)) {
        case RefusedChoice::TryAgain: break;
        // Discard cancels the pending row and reopens the dataset. Returning true lets Done close
        // the editor.
        case RefusedChoice::Discard: EndPending(master, false, editMode); return true;
        case RefusedChoice::Stay: return false;
      }
    }
  }
}

}  // namespace

void StorePending(TDataSet* master, const TPostCheck& check) {
  // The typed values are snapshotted before Post so that any failure, in check or in Post, can put
  // them back.
  const TPendingEdit typed = master->PendingEdit();
  try {
    Transaction transaction(SQLDataModule->dbVantrelADO);
    if (check) check();
    master->Post();
    // Commit is reached only when both check and Post went through; an exception skips it.
    transaction.Commit();
  } catch (...) {
    // The typed values go back before the exception is rethrown, so the caller's handler sees the
    // editor as the user left it.
    master->ResumeEdit(typed);
    throw;
  }
}

EditorFrame DesignEditorFrame(FormDesigner& d, TForm* form, const String& caption,
                              const char* doneName, bool withFlag) {
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons({});
  form->SetKeyPreview(false);
  form->Font()->SetName("MS Sans Serif");
  form->SetCaption(caption);
  form->SetClientWidth(320);
  // The default client size is 320 by 120; a design resizes it as needed.
  form->SetClientHeight(120);

  EditorFrame frame;
  if (withFlag) {
    frame.AddEditFlag = d.Make<TCheckBox>("CheckBox1", form, 16, 16, 97, 17);
    frame.AddEditFlag->SetCaption("CheckBox1");
    frame.AddEditFlag->SetVisible(false);
  }
  frame.Done = d.Make<TBitBtn>(doneName, form, 120, 72, 80, 25);
  frame.Done->SetCaption("Done");
  return frame;
}

void BindEditorKeys(TForm* form) {
  // The form's own key-down handler is wrapped too, not just the controls'.
  form->OnKeyDown = WithAltF4Swallowed(form->OnKeyDown);
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(form->Components(i));
    if (!control) continue;
    control->OnKeyDown = WithAltF4Swallowed(control->OnKeyDown);
    // An OnKeyPress the design already bound is left alone, so Enter is not taken over there.
    if (EnterMovesOn(control) && !control->OnKeyPress)
      control->OnKeyPress = [form](TObject*, char& Key) {
        // The Enter character is '\r'. Focus moves on, but Key is not cleared.
        if (Key == '\r') FocusNextControl(form);
      };
  }
}

void SwallowAltF4(WORD& Key, TShiftState Shift) {
  if (Shift.Contains(ssAlt) && Key == VK_F4) Key = 0;
}

void FocusNextControl(TForm* form) {
  // The arguments ask for the next control going forward, among TabStop controls only, across
  // parents.
  if (TWinControl* next = form->FindNextControl(form->ActiveControl(), true, true, false)) next->SetFocus();
}

void ReportUnreadableValues(TDataSet* record) {
  String unreadable;
  for (int i = 0; i < record->FieldCount(); ++i) {
    TField* field = record->Fields()->Fields(i);
    if (field->IsUnreadable())
      unreadable += "\n" + field->DisplayName() + ": " + field->StoredText() + " (" + UnreadableKind(field) + ")";
  }
  // When no field is unreadable, no box is shown.
  if (unreadable.empty()) return;
  Application->MessageBox("The record " + RecordName(record) + " holds values this program cannot read:" + unreadable +
                              "\n\nThey are kept as they are stored: nothing is written to them unless you enter a "
                              "new value.",
                          "Unreadable Values", MB_OK);
}

void CenterOverMainForm(TForm* editor) {
  // For example, with the main window at Left 100 and Width 800 and an editor 320 wide, Left
  // becomes 100 + (800 − 320) / 2 = 340.
  editor->SetLeft(MainForm->Left() + (MainForm->Width() - editor->Width()) / 2);
  editor->SetTop(MainForm->Top() + (MainForm->Height() - editor->Height()) / 2);
}

void RecordEditorDone(TForm* editor, TDataSet* master, TCheckBox* addEditFlag, const TPostRefusedEvent& refused,
                      const TPostCheck& check) {
  // A checked flag means edit mode.
  const bool editMode = addEditFlag->Checked();
  if (master->Modified()) {
    // In add mode a changed row is saved without asking; only edit mode asks.
    const bool save =
        !editMode ||
        Application->MessageBox("Do you wish to save your changes?", "Commit Changes?", MB_YESNO) == IDYES;
    if (!save) EndPending(master, false, editMode);
    else if (!SaveOrGiveUp(master, editMode, refused, check)) return;
  } else if (master->State() == dsEdit || master->State() == dsInsert) {
    master->Cancel();  // nothing typed: the row the opener prepared is given up, not left pending
  }
  // This is reached after a save, a cancel or a discard. When SaveOrGiveUp returns false, Done has
  // already returned and the editor stays open.
  CloseEditor(editor);
}

void CloseEditor(TForm* editor) {
  // The main window is refreshed before the editor closes.
  MainForm->FormActivate(editor);
  editor->Close();
}

void CloseOverDeletedRecord(TForm* editor, TDataSet* master) {
  // Passing false for edit mode means no bookmark is taken; the reopened dataset is not brought
  // back to a row that is gone.
  EndPending(master, false, false);
  CloseEditor(editor);
}

void CloseIfRecordDeleted(TForm* editor, TDataSet* master, const char* table, const char* keyColumn) {
  TField* key = master->FieldByName(keyColumn);
  // A row still being inserted, or one with a null key, has no stored record to look for.
  if (master->State() == dsInsert || key->IsNull()) return;
  // The key is read as a whole number and bound as the query's single parameter.
  if (!RowExists(table, String(keyColumn) + " = ?", {key->AsInteger()})) CloseOverDeletedRecord(editor, master);
}

void RunThenCloseIfRecordDeleted(TForm* editor, TDataSet* master, const char* table, const char* keyColumn,
                                 const std::function<void()>& command) {
  try {
    command();
  } catch (...) {
    // The record check runs even when the command raised, and then the exception is rethrown
    // unchanged.
    CloseIfRecordDeleted(editor, master, table, keyColumn);
    throw;
  }
  CloseIfRecordDeleted(editor, master, table, keyColumn);
}

void ZipLookup(TCustomMaskEdit* zip, TDataSet* master, const char* cityField, const char* stateField) {
  // A blank zip returns before any look-up, so City and State keep their values.
  if (ZipIsEmpty(zip)) return;
  const String text = zip->Text();
  TADOTable* zips = SQLDataModule->tZipCodes;
  // Copy is 1-based, so "12345-6789" looks up "12345". With no Locate options the match is exact,
  // and a zip that is not listed returns here.
  if (!zips->Locate("Zip", Variant(Copy(text, 1, 5)), {})) return;
  master->SetFieldValues(cityField, zips->FieldValues("City"));
  master->SetFieldValues(stateField, zips->FieldValues("State"));
}

}  // namespace vt

namespace vt {

// A zip counts as empty whether its text is empty or equals the mask's blank text, kBlankZip.
bool ZipIsEmpty(TCustomMaskEdit* zip) { return zip->Text().empty() || zip->Text() == kBlankZip; }

}  // namespace vt

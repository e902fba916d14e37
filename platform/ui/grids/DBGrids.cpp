// The data-aware grid. Grid rows stand for records (row = title offset + RecNo - 1), so the
// grid never copies data: painting reads only the rows in view through DisplayTextAt, and the
// current row and the dataset's cursor follow each other through SelectCell and the data link.
#include "ui/grids/DBGrids.h"
#include "rtl/TypInfo.h"

#include "db/DataSet.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/forms/Forms.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {

// Padding in pixels on each side of cell text; DefaultColumnWidth adds it twice, and DrawAligned
// and DrawTitle indent by it.
constexpr int CellMargin = 2;
// The prompt KeyDown shows before Ctrl+Delete removes a record, and only when dgConfirmDelete is
// set.
const char* const DeleteRecordQuestion = "Delete record?";
// Width that LayoutFromColumns gives grid column 0 when the indicator column is present.
constexpr int IndicatorWidth = 11;

}  // namespace

// ---- columns ------------------------------------------------------------------------------

void TColumnTitle::SetCaption(const String& Value) {
    // An unchanged caption returns early, so assigning the same text costs no relayout of the
    // grid.
    if (Value == FCaption) return;
    FCaption = Value;
    FColumn->Changed();
}

// Falls back in three steps: the title's own caption, then the field's DisplayLabel, then the bare
// FieldName when no active dataset holds a field of that name.
String TColumnTitle::DisplayCaption() const {
    if (!FCaption.empty()) return FCaption;
    TField* field = FColumn->Field();
    return field ? field->DisplayLabel() : FColumn->FieldName();
}

// The column owns its title object, which the destructor deletes.
TColumn::TColumn(TDBGrid* grid) : FGrid(grid), FTitle(new TColumnTitle(this)) {}

TColumn::~TColumn() { delete FTitle; }

void TColumn::SetFieldName(const String& Value) {
    if (Value == FFieldName) return;
    FFieldName = Value;
    Changed();
}

// The field is looked up by name on every call and never cached, so the result is null while the
// dataset is inactive or the name is unknown, and it follows a field list the dataset rebuilds.
TField* TColumn::Field() const {
    TDataSet* dataSet = FGrid->ActiveDataSet();
    return dataSet && !FFieldName.empty() ? dataSet->FindField(FFieldName) : nullptr;
}

void TColumn::SetWidth(int Value) {
    if (Value == FWidth) return;
    FWidth = Value;
    Changed();
}

void TColumn::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    Changed();
}

// Once SetAlignment has run, FAlignmentSet stays true and the field's own alignment is no longer
// consulted.
TAlignment TColumn::Alignment() const {
    if (FAlignmentSet) return FAlignment;
    TField* field = Field();
    return field ? field->Alignment() : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment Value) {
    FAlignmentSet = true;
    FAlignment = Value;
    Changed();
}

// Linear search of the owning list; a column not in the list gets the list size as its index.
int TColumn::Index() const {
    const auto& items = FGrid->Columns()->FItems;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

// Erasing and then inserting at the clamped target leaves the column exactly at that index:
// B.SetIndex(2) on [A,B,C] gives [A,C] after the erase and [A,C,B] after the insert; SetIndex(9)
// on five columns clamps to 4.
void TColumn::SetIndex(int Value) {
    auto& items = FGrid->Columns()->FItems;
    Value = std::clamp(Value, 0, static_cast<int>(items.size()) - 1);
    if (Value == Index()) return;
    items.erase(items.begin() + Index());
    items.insert(items.begin() + Value, this);
    Changed();
}

// Every column property change lays out the whole grid again, which rereads counts and widths from
// all columns.
void TColumn::Changed() { FGrid->LayoutFromColumns(); }

// Columns are owned by this list and deleted with it.
TDBGridColumns::~TDBGridColumns() {
    for (TColumn* column : FItems) delete column;
}

// Creates and appends a column without touching the state or the layout; Add and RebuildColumns
// build on it.
TColumn* TDBGridColumns::AddItem() {
    FItems.push_back(new TColumn(FGrid));
    return FItems.back();
}

// The first Add on generated columns throws them away, so a customized set starts empty;
// csCustomized then keeps RebuildColumns from replacing what the user builds.
TColumn* TDBGridColumns::Add() {
    if (FState == csDefault) Clear();
    FState = csCustomized;
    TColumn* column = AddItem();
    FGrid->LayoutFromColumns();
    return column;
}

// Leaves FState as it is, so a customized list stays customized even when emptied.
void TDBGridColumns::Clear() {
    for (TColumn* column : FItems) delete column;
    FItems.clear();
    FGrid->LayoutFromColumns();
}

// Switching back to csDefault discards any customized columns and regenerates them from the
// dataset's fields.
void TDBGridColumns::SetState(TDBGridColumnsState Value) {
    if (Value == FState) return;
    FState = Value;
    if (FState == csDefault) RebuildColumns();
}

// Only default columns are regenerated: one per visible field in field order, each as wide as
// DefaultColumnWidth says. FFieldName and FWidth are written directly so no per-column Changed
// call lays out the grid; callers such as ActiveChanged and LayoutChanged lay out once afterwards.
// With no active dataset the list is left empty.
void TDBGridColumns::RebuildColumns() {
    if (FState == csCustomized) return;
    for (TColumn* column : FItems) delete column;
    FItems.clear();
    if (TDataSet* dataSet = FGrid->ActiveDataSet()) {
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            TField* field = dataSet->Fields()->Fields(i);
            if (!field->Visible()) continue;
            TColumn* column = AddItem();
            column->FFieldName = field->FieldName();
            column->FWidth = FGrid->DefaultColumnWidth(field);
        }
    }
}

// ---- selected rows ------------------------------------------------------------------------

bool TBookmarkList::CurrentRowSelected() const {
    // The current record counts as selected when its bookmark is in the list; false without an
    // active dataset.
    TDataSet* dataSet = FGrid->ActiveDataSet();
    return dataSet && Find(dataSet->GetBookmark());
}

void TBookmarkList::SetCurrentRowSelected(bool Value) {
    TDataSet* dataSet = FGrid->ActiveDataSet();
    // Returning when the state already matches keeps the list free of duplicates and guarantees
    // the erase below finds the bookmark, so find never returns end.
    if (!dataSet || dataSet->IsEmpty() || Value == CurrentRowSelected()) return;
    const TBookmark current = dataSet->GetBookmark();
    if (Value) FItems.push_back(current);
    else FItems.erase(std::find(FItems.begin(), FItems.end(), current));
    // Only the current row changes its mark, so only that row is repainted.
    FGrid->InvalidateRow(FGrid->Row());
}

// Linear comparison of bookmarks.
bool TBookmarkList::Find(const TBookmark& Item) const {
    return std::find(FItems.begin(), FItems.end(), Item) != FItems.end();
}

// Marked rows may be anywhere in view, so the whole grid is repainted; an empty list skips the
// repaint.
void TBookmarkList::Clear() {
    if (FItems.empty()) return;
    FItems.clear();
    FGrid->Invalidate();
}

// ---- data link ----------------------------------------------------------------------------

void TGridDataLink::ActiveChanged() {
    // Bookmarks from before the dataset opened or closed are dropped; the list is cleared
    // directly, as the layout below repaints anyway.
    FGrid->FSelectedRows->FItems.clear();
    // Columns are rebuilt before the layout so the column count it reads matches the dataset's
    // fields.
    FGrid->Columns()->RebuildColumns();
    FGrid->LayoutFromColumns();
}
void TGridDataLink::DataSetChanged() {
    // The dataset's data changed under the editor, so any pending typed text is dropped before the
    // editor reloads.
    FGrid->FEditModified = false;
    FGrid->LayoutFromColumns();
    FGrid->InvalidateEditor();
}
// The dataset's cursor moved; the grid moves its current row to match.
void TGridDataLink::DataSetScrolled(int Distance) { FGrid->Scroll(Distance); }
void TGridDataLink::LayoutChanged() {
    FGrid->Columns()->RebuildColumns();
    FGrid->LayoutFromColumns();
}
void TGridDataLink::RecordChanged(TField* Field) {
    FGrid->InvalidateRow(FGrid->Row());
    // The editor reloads from the field only when the user has no pending text, so typing is not
    // overwritten by a change to the record.
    if (!FGrid->FEditModified) FGrid->InvalidateEditor();
}
// The link's request for pending data lands in TDBGrid::UpdateData, which writes the editor text
// into the selected field.
void TGridDataLink::UpdateData() { FGrid->UpdateData(); }
// Entering or leaving edit mode changes how the current row looks, so that row is repainted.
void TGridDataLink::EditingChanged() { FGrid->InvalidateRow(FGrid->Row()); }

// ---- the grid -----------------------------------------------------------------------------

TDBGrid::TDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner),
      FDataLink(new TGridDataLink(this)),
      FColumns(new TDBGridColumns(this)),
      FSelectedRows(new TBookmarkList(this)) {
    // Default option set; SetOptions also translates it into the base grid's options and lays out.
    SetOptions(TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines,
                              dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit});
}

TDBGrid::~TDBGrid() {
    // The data source is detached first, while the column list and bookmark list still exist for
    // any link callback; the link itself goes last.
    FDataLink->SetDataSource(nullptr);
    delete FSelectedRows;
    delete FColumns;
    delete FDataLink;
}

TDataSource* TDBGrid::DataSource() const { return FDataLink->DataSource(); }

// Registering for free notification lets Notification clear the data source when that component is
// destroyed.
void TDBGrid::SetDataSource(TDataSource* Value) {
    if (Value == DataSource()) return;
    FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
    LayoutFromColumns();
}

// A data source being removed is detached before its memory goes away.
void TDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomGrid::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == DataSource()) SetDataSource(nullptr);
}

// Null whenever the link is inactive, which most methods here test before touching the dataset.
TDataSet* TDBGrid::ActiveDataSet() const {
    return FDataLink->Active() ? FDataLink->DataSet() : nullptr;
}

// Translates the data-grid options into base-grid options; fixed lines are always on.
void TDBGrid::SetOptions(TDBGridOptions Value) {
    FOptions = Value;
    TGridOptions grid{goFixedVertLine, goFixedHorzLine};
    if (Value.Contains(dgColLines)) grid << goVertLine;
    if (Value.Contains(dgRowLines)) grid << goHorzLine;
    if (Value.Contains(dgColumnResize)) grid << goColSizing << goColMoving;
    // A grid of whole rows lets Tab go on to the next control.
    if (Value.Contains(dgTabs) && !Value.Contains(dgRowSelect)) grid << goTabs;
    // dgRowSelect also keeps goTabs and goEditing out, as the two conditions around this line
    // test.
    if (Value.Contains(dgRowSelect)) grid << goRowSelect << goDrawFocusSelected;
    if (Value.Contains(dgEditing) && !Value.Contains(dgRowSelect)) grid << goEditing;
    TCustomGrid::SetOptions(grid);
    // Without dgMultiSelect no row may stay marked, so the marks are dropped.
    if (!Value.Contains(dgMultiSelect)) FSelectedRows->FItems.clear();
    LayoutFromColumns();
}

// Visible columns in list order; their position in this vector plus IndicatorOffset is their grid
// column.
std::vector<TColumn*> TDBGrid::VisibleColumns() const {
    std::vector<TColumn*> visible;
    for (int i = 0; i < FColumns->Count(); ++i)
        if (FColumns->Items(i)->Visible()) visible.push_back(FColumns->Items(i));
    return visible;
}

// Called for every cell painted: counts through the columns without collecting them.
TColumn* TDBGrid::ColumnAt(int gridCol) const {
    // Grid columns left of the data, the indicator, give null. With an indicator and columns [A
    // hidden, B, C], grid column 2 gives index 1: A is skipped without counting, B takes index
    // from 1 to 0, and C matches.
    int index = gridCol - IndicatorOffset();
    if (index < 0) return nullptr;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TColumn* column = FColumns->Items(i);
        if (column->Visible() && index-- == 0) return column;
    }
    return nullptr;
}

int TDBGrid::DefaultColumnWidth(TField* field) const {
    // Widths are measured in the grid widget's current font.
    const QFontMetrics metrics(Widget()->font());
    // DisplayWidth counts characters, measured as that many '0' digits: a DisplayWidth of 10 with
    // a 7-pixel digit gives 70.
    const int dataWidth = field->DisplayWidth() * metrics.horizontalAdvance(QLatin1Char('0'));
    const int titleWidth = metrics.horizontalAdvance(QString::fromStdString(field->DisplayLabel()));
    // The wider of data and title plus both margins: data 70 and title 50 give 70 + 4 = 74.
    return std::max(dataWidth, titleWidth) + 2 * CellMargin;
}

// Counts and widths follow the columns and the dataset; the current row follows the cursor.
void TDBGrid::LayoutFromColumns() {
    // FLayingOut stops reentry, since setting counts and widths can call back here or into
    // ColWidthsChanged, which must not copy half-set widths into the columns.
    if (FLayingOut) return;
    FLayingOut = true;
    const size_t visibleCount = VisibleColumns().size();
    TDataSet* dataSet = ActiveDataSet();
    const int records = dataSet ? dataSet->RecordCount() : 0;
    // At least one data column and one data row stay even with no fields or no records: a title
    // row and 0 records give 2 grid rows.
    SetColCount(IndicatorOffset() + std::max(static_cast<int>(visibleCount), 1));
    SetRowCount(TitleOffset() + std::max(records, 1));
    SetFixedCols(IndicatorOffset());
    SetFixedRows(TitleOffset());
    if (IndicatorOffset() > 0) TCustomGrid::SetColWidths(0, IndicatorWidth);
    SetColumnAttributes();
    FLayingOut = false;
    // FollowCursor runs after the flag drops, once counts are final, so the current row can be
    // placed on a valid row.
    FollowCursor();
    Invalidate();
}

// Tab stops only in columns whose field may be edited.
void TDBGrid::SetColumnAttributes() {
    const std::vector<TColumn*> visible = VisibleColumns();
    for (size_t i = 0; i < visible.size(); ++i) {
        const int col = IndicatorOffset() + static_cast<int>(i);
        TCustomGrid::SetColWidths(col, visible[i]->Width());
        TField* field = visible[i]->Field();
        // A column with no field found gets no tab stop either.
        SetTabStops(col, !visible[i]->ReadOnly() && field && !field->ReadOnly() && !field->Calculated());
    }
}

// The distance is not used; the row is recomputed from RecNo.
void TDBGrid::Scroll(int Distance) { FollowCursor(); }

void TDBGrid::FollowCursor() {
    TDataSet* dataSet = ActiveDataSet();
    // RecNo below 1 means the dataset has no current record position, so the grid row is left as
    // it is.
    if (!dataSet || dataSet->RecNo() < 1) return;
    // FFollowingCursor tells SelectCell this row change comes from the dataset, so it neither
    // writes the editor nor moves the dataset back.
    FFollowingCursor = true;
    MoveCurrentTo(Col(), RowOfRecNo(dataSet->RecNo()), true);
    FFollowingCursor = false;
}

// A row chosen in the grid moves the dataset there; a refused move (a failing post) raises.
bool TDBGrid::SelectCell(int ACol, int ARow) {
    TDataSet* dataSet = ActiveDataSet();
    // Pending editor text is written before the row changes, while the cursor is still on its
    // record.
    if (!FFollowingCursor) FDataLink->UpdateRecord();
    if (!FFollowingCursor && dataSet && RecNoOfRow(ARow) != dataSet->RecNo() &&
        RecNoOfRow(ARow) <= dataSet->RecordCount()) {
        dataSet->SetRecNo(RecNoOfRow(ARow));
        // Returning false refuses the new cell when the dataset did not land on the requested
        // record.
        return dataSet->RecNo() == RecNoOfRow(ARow);
    }
    return true;
}

// A divider dragged by the user writes the width into its column.
void TDBGrid::ColWidthsChanged() {
    // Only a width change outside a layout, such as one dragged by the user, is copied into the
    // columns.
    TCustomGrid::ColWidthsChanged();
    if (FLayingOut) return;
    const std::vector<TColumn*> visible = VisibleColumns();
    for (size_t i = 0; i < visible.size(); ++i)
        visible[i]->FWidth = ColWidths(IndicatorOffset() + static_cast<int>(i));
}

// Index among visible columns, the grid column minus the indicator.
int TDBGrid::SelectedIndex() const { return Col() - IndicatorOffset(); }

void TDBGrid::SetSelectedIndex(int Value) { SetCol(Value + IndicatorOffset()); }

// Null on the indicator column or when the column's field is not found.
TField* TDBGrid::SelectedField() const {
    TColumn* column = ColumnAt(Col());
    return column ? column->Field() : nullptr;
}

// ---- mouse --------------------------------------------------------------------------------

void TDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The pressed cell is kept so MouseUp can tell a click from a drag that ended elsewhere.
    FClickCell = MouseCoord(X, Y);
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    // Marking runs after the base handler has moved the current row, and through SelectCell the
    // dataset, to the clicked record, so the bookmark taken is the clicked one.
    if (Button == mbLeft && FClickCell.Y >= TitleOffset()) SelectRowByMouse(Shift);
}

void TDBGrid::SelectRowByMouse(TShiftState Shift) {
    if (!FOptions.Contains(dgMultiSelect)) return;
    // Ctrl+click toggles the clicked record's mark; a plain click drops all marks.
    if (Shift.Contains(ssCtrl)) FSelectedRows->SetCurrentRowSelected(!FSelectedRows->CurrentRowSelected());
    else FSelectedRows->Clear();
}

void TDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TGridCoord cell = MouseCoord(X, Y);
    // Press and release must hit the same cell; a negative column never counts as a click.
    const bool sameCell = cell.X == FClickCell.X && cell.Y == FClickCell.Y && cell.X >= 0;
    TCustomGrid::MouseUp(Button, Shift, X, Y);
    if (!sameCell || Button != mbLeft) return;
    TColumn* column = ColumnAt(cell.X);
    if (!column) return;
    // Title rows raise OnTitleClick, data rows OnCellClick, each with the clicked column.
    if (cell.Y < TitleOffset()) {
        if (OnTitleClick) OnTitleClick(column);
    } else if (OnCellClick) {
        OnCellClick(column);
    }
}

// Ctrl+Delete deletes the current record of a grid that may change its dataset, after asking
// when dgConfirmDelete is set; the user's OnKeyDown sees the key first.
void TDBGrid::KeyDown(WORD& Key, TShiftState Shift) {
    TDataSet* dataSet = ActiveDataSet();
    // Esc with nothing to undo stays a dialog key (the form's cancel button).
    const bool editing = dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
    if (Key == VK_ESCAPE && (EditorMode() || editing)) {
        if (OnKeyDown) OnKeyDown(this, Key, Shift);
        // OnKeyDown may clear the key to handle Esc itself.
        if (Key == 0) return;
        // One Esc drops pending editor text; when no text is pending it cancels the record's edit
        // or insert.
        ResetEdit();
        if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
        // Clearing the key keeps Esc from reaching any dialog key handling.
        Key = 0;
        return;
    }
    if (Key != VK_DELETE || !Shift.Contains(ssCtrl) || !dataSet) {
        // Every key other than Ctrl+Delete goes through the base grid, which also raises
        // OnKeyDown.
        TCustomGrid::KeyDown(Key, Shift);
        return;
    }
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    if (Key == 0 || FReadOnly || dataSet->IsEmpty() || !dataSet->CanModify()) return;
    // The key is consumed before the dialog, so even a cancelled delete does not pass Ctrl+Delete
    // on.
    Key = 0;
    if (FOptions.Contains(dgConfirmDelete) &&
        MessageDlg(DeleteRecordQuestion, mtConfirmation, mbOKCancel, 0) != mrOk)
        return;
    dataSet->Delete();
}

void TDBGrid::KeyPress(char& Key) {
    // Enter writes pending text into the field, unless the editor stays shown by
    // dgAlwaysShowEditor.
    if (Key == '\r' && !FOptions.Contains(dgAlwaysShowEditor)) FDataLink->UpdateRecord();
    TCustomGrid::KeyPress(Key);
}

// Two steps of undo: the first drops pending editor text and reloads the editor; a second, with
// nothing pending, cancels the dataset's edit or insert.
void TDBGrid::ResetEdit() {
    TDataSet* dataSet = ActiveDataSet();
    if (FEditModified) {
        FEditModified = false;
        InvalidateEditor();
    } else if (dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert)) {
        dataSet->Cancel();
    }
}

// ---- in-place editor ----------------------------------------------------------------------

bool TDBGrid::CanEditModify() {
    // Checks run from the cheapest; FDataLink->Edit comes last so the dataset only enters edit
    // mode when every other check allows it.
    if (FReadOnly || !FDataLink->Active() || FDataLink->ReadOnly()) return false;
    TColumn* column = ColumnAt(Col());
    TField* field = column ? column->Field() : nullptr;
    if (!field || column->ReadOnly() || !field->CanModify()) return false;
    return FDataLink->Edit();
}

// The field decides which characters it accepts; no selected field accepts none.
bool TDBGrid::CanEditAcceptKey(char Key) const {
    TField* field = SelectedField();
    return field && field->IsValidChar(Key);
}

String TDBGrid::GetEditText(int ACol, int ARow) {
    TColumn* column = ColumnAt(ACol);
    TField* field = column ? column->Field() : nullptr;
    // The text comes from the field of the current record; the row argument is not read.
    return field ? field->EditText() : String();
}

// Typed text is only held here; UpdateData writes it into the field later.
void TDBGrid::SetEditText(int ACol, int ARow, const String& Value) {
    FEditText = Value;
    FEditModified = true;
}

// A text typed without a key press the grid saw (an accented letter) still puts the dataset
// into Edit here.
void TDBGrid::UpdateData() {
    // Nothing typed, nothing to write.
    if (!FEditModified) return;
    TField* field = SelectedField();
    FEditModified = false;
    // When the dataset cannot enter Edit, the held text is dropped, as the flag was already
    // cleared.
    if (field && FDataLink->Edit()) field->SetText(FEditText);
}

// A title dragged elsewhere: persistent columns change places; default ones follow their
// fields, which change places in the dataset.
void TDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
    TColumn* moving = ColumnAt(FromIndex);
    TColumn* target = ColumnAt(ToIndex);
    if (!moving || !target) return;
    // Default columns follow the field order, so the field is moved and the rebuilt columns
    // follow; customized columns are reordered in the column list.
    if (FColumns->State() == csDefault && moving->Field() && target->Field())
        moving->Field()->SetIndex(target->Field()->Index());
    else
        moving->SetIndex(target->Index());
}

// A record inserted in the grid and left untouched is dropped when the focus leaves; a cell's
// pending text is written.
void TDBGrid::DoExit() {
    TDataSet* dataSet = ActiveDataSet();
    // Only an inserted record with no changes in the dataset and no pending editor text is
    // cancelled; any other state writes the pending text.
    if (FOptions.Contains(dgCancelOnExit) && dataSet && dataSet->State() == dsInsert && !dataSet->Modified() &&
        !FEditModified)
        dataSet->Cancel();
    else
        FDataLink->UpdateRecord();
    TCustomGrid::DoExit();
}

// ---- painting -----------------------------------------------------------------------------

String TDBGrid::CellText(TField* field, int recNo) const {
    TDataSet* dataSet = ActiveDataSet();
    // Rows outside 1..RecordCount, such as the placeholder row of an empty dataset, show nothing.
    if (!field || !dataSet || recNo < 1 || recNo > dataSet->RecordCount()) return String();
    // Text is read for the painted record by number, without moving the dataset's cursor.
    return dataSet->DisplayTextAt(recNo, field);
}

// Without focus the current cell shows selected only with dgAlwaysShowSelection.
bool TDBGrid::ShowsSelection() const {
    return Focused() || FOptions.Contains(dgAlwaysShowSelection);
}

bool TDBGrid::RowMarked(int recNo) const {
    TDataSet* dataSet = ActiveDataSet();
    // The Count check skips fetching a bookmark when no row is marked.
    return dataSet && FSelectedRows->Count() > 0 && FSelectedRows->Find(dataSet->BookmarkAt(recNo));
}

// The current cell shows as selected while the grid shows its selection; marked rows always.
bool TDBGrid::HighlightCell(int DataCol, int RecNo, TGridDrawState AState) const {
    return (AState.Contains(gdSelected) && ShowsSelection()) || RowMarked(RecNo);
}

void TDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    TColumn* column = ColumnAt(ACol);
    // The indicator column draws only on data rows; its title cell stays blank.
    if (ACol < IndicatorOffset()) {
        if (ARow >= TitleOffset()) DrawIndicator(ARect, RecNoOfRow(ARow));
        return;
    }
    if (ARow < TitleOffset()) {
        if (column) DrawTitle(ARect, column);
        return;
    }
    // Kept in a field because DefaultDrawColumnCell receives no row.
    FPaintRecNo = RecNoOfRow(ARow);
    const bool highlight = HighlightCell(ACol - IndicatorOffset(), FPaintRecNo, AState);
    // The cell is refilled only when the wanted highlight differs from what the base grid drew: a
    // marked row that is not current was drawn plain and is refilled as selected.
    if (highlight != AState.Contains(gdSelected)) {
        if (highlight) AState << gdSelected;
        else AState >> gdSelected;
        FillCell(ARect, AState);
    }
    if (column) DrawColumnCell(ARect, ACol - IndicatorOffset(), column, AState);
}

void TDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
    // The default text is drawn first, then OnDrawColumnCell may paint over it.
    if (FDefaultDrawing) DefaultDrawColumnCell(Rect, DataCol, Column, State);
    if (OnDrawColumnCell) OnDrawColumnCell(this, Rect, DataCol, Column, State);
}

namespace {

// Left keeps the margin; right ends one margin from the edge; centre splits the free space. A cell
// from 10 to 110 with 40-pixel text puts right text at 68 and centred text at 40.
void DrawAligned(TCanvas* canvas, const TRect& rect, TAlignment alignment, const String& text, int width) {
    int x = rect.Left + CellMargin;
    if (alignment == taRightJustify) x = rect.Right - CellMargin - width;
    else if (alignment == taCenter) x = rect.Left + (rect.Width() - width) / 2;
    canvas->TextRect(rect, x, rect.Top + CellMargin, text);
}

// A text wider than its cell is drawn smaller or marked as cut (FitText), in a font given back
// afterwards.
void DrawFitted(TCanvas* canvas, const TRect& rect, TAlignment alignment, const String& text) {
    // Room is the cell width less both margins.
    const int room = rect.Width() - 2 * CellMargin;
    const int width = canvas->TextWidth(text);
    if (width <= room) {
        DrawAligned(canvas, rect, alignment, text, width);
        return;
    }
    // The current font is saved because FitText may change it to make the text fit.
    TFont normal;
    normal.Assign(canvas->Font());
    const String shown = FitText(canvas, text, room);
    DrawAligned(canvas, rect, alignment, shown, canvas->TextWidth(shown));
    canvas->Font()->Assign(&normal);
}

}  // namespace

// FPaintRecNo holds the record of the row DrawCell is painting.
void TDBGrid::DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
    // The alignment looks up the field unless the column sets it.
    DrawFitted(Canvas(), Rect, Column->Alignment(), CellText(Column->Field(), FPaintRecNo));
}

// The current record gets an arrow, a marked record a dot (the arrow wins on a marked current).
void TDBGrid::DrawIndicator(const TRect& rect, int recNo) {
    // Nothing is drawn without an active dataset.
    TDataSet* dataSet = ActiveDataSet();
    if (!dataSet) return;
    const bool current = recNo == dataSet->RecNo();
    // Rows that are neither current nor marked keep an empty indicator.
    if (!current && !RowMarked(recNo)) return;
    // Shapes are centred vertically and start 3 pixels in from the cell's left edge.
    const int midY = (rect.Top + rect.Bottom) / 2;
    const int left = rect.Left + 3;
    Canvas()->Brush()->SetColor(clBlack);
    Canvas()->Pen()->SetColor(clBlack);
    // A 4-pixel black triangle pointing right for the current record.
    if (current) Canvas()->Polygon({Point(left, midY - 4), Point(left + 4, midY), Point(left, midY + 4)});
    else Canvas()->Ellipse(left, midY - 2, left + 5, midY + 3);
}

void TDBGrid::DrawTitle(const TRect& rect, TColumn* column) {
    // Titles are always drawn left-aligned at the cell margin, whatever the column's alignment.
    Canvas()->TextRect(rect, rect.Left + CellMargin, rect.Top + CellMargin, column->Title()->DisplayCaption());
}

// ---- accessibility ------------------------------------------------------------------------

int TDBGrid::AccessibleRowCount() const {
    TDataSet* dataSet = ActiveDataSet();
    return dataSet ? dataSet->RecordCount() : 0;
}

// Data columns only, without the indicator.
int TDBGrid::AccessibleColCount() const { return static_cast<int>(VisibleColumns().size()); }

String TDBGrid::AccessibleCellText(int ACol, int ARow) const {
    // Accessibility coordinates start at 0 for data: column ACol is grid column ACol +
    // IndicatorOffset, row ARow is record ARow + 1.
    TColumn* column = ColumnAt(ACol + IndicatorOffset());
    return column ? CellText(column->Field(), ARow + 1) : String();
}

String TDBGrid::AccessibleColumnTitle(int ACol) const {
    TColumn* column = ColumnAt(ACol + IndicatorOffset());
    // Same caption the title cell paints.
    return column ? column->Title()->DisplayCaption() : String();
}

bool TDBGrid::AccessibleRowSelected(int ARow) const {
    TDataSet* dataSet = ActiveDataSet();
    // A row counts as selected when it is the current record or marked.
    return dataSet && (ARow + 1 == dataSet->RecNo() || RowMarked(ARow + 1));
}

TRect TDBGrid::AccessibleCellRect(int ACol, int ARow) const {
    // The screen rectangle of record ARow + 1's cell.
    return CellRect(ACol + IndicatorOffset(), RowOfRecNo(ARow + 1));
}

// ---- Published properties ----

namespace {
// Names of the TDBGridOption values for the published Options set.
const vt::EnumRegistration<TDBGridOption> kDBGridOption{
    "TDBGridOption",
    {"dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize", "dgColLines", "dgRowLines",
     "dgTabs", "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete", "dgCancelOnExit", "dgMultiSelect"}};
// Properties the component system can read and write by name.
const vt::ClassRegistration<TDBGrid, TCustomGrid> kDBGrid{
    "TDBGrid",
    {
        vt::Published("DataSource", &TDBGrid::DataSource, &TDBGrid::SetDataSource),
        vt::Published("Options", &TDBGrid::Options, &TDBGrid::SetOptions),
        vt::Published("ReadOnly", &TDBGrid::ReadOnly, &TDBGrid::SetReadOnly),
        vt::Published("DefaultDrawing", &TDBGrid::DefaultDrawing, &TDBGrid::SetDefaultDrawing),
    }};
}  // namespace

// The helpers of the form designer for the shapes that recur on the forms.
#include "app/forms/FormDesigner.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/controls/ComCtrls.h"
#include "ui/controls/ExtCtrls.h"
#include "ui/grids/DBGrids.h"

namespace vt {

namespace {

// The windowed children in reading order: rows from the top, each from the left. A row is the
// controls whose tops lie within a few pixels of its first one's (buttons a little above the
// edits beside them share their row; a tall grid does not take in what stands lower beside it).
std::vector<TWinControl*> InReadingOrder(TWinControl* parent) {
  constexpr int kSameRow = 10;
  std::vector<TWinControl*> children;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i))) children.push_back(child);
  std::stable_sort(children.begin(), children.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->Top() < b->Top(); });
  auto rowStart = children.begin();
  while (rowStart != children.end()) {
    const int top = (*rowStart)->Top();
    auto rowEnd = std::find_if(rowStart, children.end(), [&](const TWinControl* c) { return c->Top() > top + kSameRow; });
    std::stable_sort(rowStart, rowEnd, [](const TWinControl* a, const TWinControl* b) { return a->Left() < b->Left(); });
    rowStart = rowEnd;
  }
  return children;
}

void OrderTabs(TWinControl* parent) {
  const std::vector<TWinControl*> ordered = InReadingOrder(parent);
  for (size_t i = 0; i < ordered.size(); ++i) {
    ordered[i]->SetTabOrder(static_cast<int>(i));
    OrderTabs(ordered[i]);
  }
}

}  // namespace

void FormDesigner::OrderTabsByLayout() { OrderTabs(form_); }

TTabSheet* FormDesigner::Sheet(const char* name, TPageControl* pages, const char* caption) {
  auto* sheet = Make<TTabSheet>(name);
  sheet->SetPageControl(pages);
  sheet->SetCaption(caption);
  return sheet;
}

TPageControl* FormDesigner::Pages(const char* name, TWinControl* parent, TAlign align, int extent) {
  return Make<TPageControl>(name, parent, align, extent);
}

TPanel* FormDesigner::Bar(const char* name, TWinControl* parent, int height) {
  auto* panel = Make<TPanel>(name, parent, alTop, height);
  panel->SetBevelOuter(bvNone);
  panel->SetCaption("");
  return panel;
}

TLabel* FormDesigner::Label(const char* name, TWinControl* parent, int left, int top, const char* caption) {
  auto* label = Make<TLabel>(name, parent, left, top, 7 * static_cast<int>(strlen(caption)), 13);
  label->SetCaption(caption);
  return label;
}

TComboBox* FormDesigner::Combo(const char* name, TWinControl* parent, int left, int top, int width,
                               std::initializer_list<const char*> items, int itemIndex,
                               TComboBoxStyle style) {
  auto* combo = Make<TComboBox>(name, parent, left, top, width, 21);
  combo->SetStyle(style);
  combo->Items()->BeginUpdate();  // the list is handed to the widget once, not once per item
  for (const char* item : items) combo->Items()->Add(item);
  combo->Items()->EndUpdate();
  combo->SetItemIndex(itemIndex);
  return combo;
}

TDBGrid* FormDesigner::Grid(const char* name, TWinControl* parent, TAlign align, int extent,
                            std::initializer_list<ColumnDesign> columns) {
  auto* grid = Make<TDBGrid>(name, parent, align, extent);
  grid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                    dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit});
  grid->SetReadOnly(true);
  for (const ColumnDesign& design : columns) {
    TColumn* column = grid->Columns()->Add();
    column->SetFieldName(design.field);
    column->Title()->SetCaption(design.title);
    const String shown = *design.title ? design.title : design.field;
    column->SetWidth(design.width ? design.width : std::max(64, 7 * static_cast<int>(shown.size()) + 20));
  }
  return grid;
}

}  // namespace vt

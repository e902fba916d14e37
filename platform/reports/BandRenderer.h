// The band renderer: lays a report's rows out on pages (page header, group headers with their
// card lines, detail rows, group footers with counts and sums, report footer, page footer with
// "Page N of M"; letters a page each) and paints any laid-out page on Qt's painter.
// A group that runs onto the next page has its heading repeated there, marked as continued; a
// group's totals stay on the page of its last row. Column titles head every page of a list, and
// in a report of cards (one person's details, then a table) they stand above each table.
// Sums are kept in currency so that money totals are exact; a running-sum column prints the sum
// so far within the innermost group. A sum that takes in an amount no one can read, or that
// leaves the currency range, prints as unreadable.
// Pages are laid out one at a time, so the first can be shown before the rest exist.
// Coordinates are points (72 to the inch); the painter is scaled to its device by the caller.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "rtl/Currency.h"
#include "rtl/StrUtils.h"

class QPainter;

namespace vt {

class ReportDocument;
struct ReportColumn;

class BandRenderer {
  struct TextStyle {
    TextStyle(int pixels, bool bold);
    QFont font;
    QFontMetricsF metrics;
  };

public:
  // The fonts pages are painted in. Qt's fonts serve one thread at a time, so a thread other
  // than the window's paints in a set of its own.
  class Fonts {
  public:
    Fonts();

  private:
    friend class BandRenderer;
    TextStyle body, bold, heading, title, small;
  };

  explicit BandRenderer(const ReportDocument& document);

  // Letter paper, turned for landscape reports.
  double PageWidth() const;
  double PageHeight() const;
  bool Landscape() const;

  // Lays out one more page; false when every page was laid out already.
  bool LayOutNextPage();
  bool Complete() const { return complete_; }
  int PagesLaidOut() const { return static_cast<int>(pages_.size()); }
  int RowsLaidOut() const { return nextRow_; }
  // Lays out the remaining pages; the number of pages.
  int PageCount();
  // Paints a page (0-based), laying out the pages before it first.
  void PaintPage(QPainter& painter, int page);
  // Paints a page laid out already in the fonts given. The laid-out pages are only read, so a
  // thread of its own may paint them while the window shows them.
  void PaintLaidOutPage(QPainter& painter, int page, const Fonts& fonts) const;

private:
  enum class BlockKind { GroupHeader, CardHeading, CardLine, ColumnTitles, Detail, GroupFooter, ReportFooter, Paragraph };
  // A text as printed, formatted and measured once when its block is laid out, painted from that.
  struct Cell {
    QString text;
    double advance = 0;   // its width on one line
    bool number = false;  // one line whatever its box
  };
  struct Block {
    BlockKind kind;
    int row = -1;      // the row it prints (a footer: the group's first row)
    int item = -1;     // column index; a footer's totals index
    int item2 = -1;    // a card line's second column
    bool newPage = false;
    double height = 0;
    double y = 0;
    bool continued = false;  // a group heading repeated on the next page
    std::vector<Cell> cells = {};  // the texts it prints, in the order it paints them
  };
  // A sum of amounts; none once it took in one that is none.
  using Sum = std::optional<Currency>;
  struct Totals {
    int first = -1;  // the first row counted
    int count = 0;
    std::vector<Sum> sums;  // per column
  };
  using Page = std::vector<Block>;
  struct HeaderLine {
    TextStyle Fonts::*style;
    Cell text;
    int alignment;  // Qt::Alignment
    double gapAfter;
  };

  std::vector<HeaderLine> HeaderLines() const;
  void MeasureHeader();
  void QueueNextRow();
  void FillPending(size_t blocks);
  void QueueGroupStart(size_t level, int row);
  void QueueGroupEnd(size_t level);
  void QueueCard(int row);
  void QueueLetter(int row);
  void QueueReportEnd();
  bool DetailIsEmpty(int row) const;
  void Count(int row);
  void RunOn(int row);
  double Needed(size_t index);
  void Place(Page& page, double& y, Block block);
  void RepeatOpenHeadings(Page& page, double& y);
  double ContentWidth() const;
  double Bottom() const;

  static Cell Measure(const TextStyle& style, const String& text);
  static double TextHeight(const TextStyle& style, double width, const Cell& cell);
  static void DrawText(QPainter& painter, const TextStyle& style, double left, double top, double width,
                       int alignment, const Cell& cell);
  static void DrawShrunk(QPainter& painter, const TextStyle& style, double left, double top, double width,
                         const Cell& number);
  static TextStyle Fonts::*GroupStyle(size_t level);
  Block Heading(size_t level, int row, bool continued) const;
  String DetailText(int row, size_t k) const;
  Block Detail(int row) const;
  double CardItemHeight(const Cell& label, const Cell& value) const;
  double FooterLabelWidth() const;
  Block Footer(BlockKind kind, size_t totals, const String& text) const;
  double LabelWidth() const;
  double ValueWidth() const;
  String AmountText(size_t column, const Sum& sum) const;
  static void AddTo(Sum& sum, const Sum& amount);

  void PaintHeader(QPainter& painter, const Fonts& fonts) const;
  void PaintColumnTitles(QPainter& painter, const Fonts& fonts, double y) const;
  void PaintFooter(QPainter& painter, const Fonts& fonts, int page) const;
  void PaintBlock(QPainter& painter, const Fonts& fonts, const Block& block) const;
  void PaintTotals(QPainter& painter, const Fonts& fonts, const Block& block) const;
  void PaintCardItem(QPainter& painter, const Fonts& fonts, const Cell& label, const Cell& value, double left,
                     double y) const;

  const ReportDocument& document_;
  Fonts fonts_;  // the window's: laying out and the preview
  std::vector<size_t> detailColumns_;
  std::vector<int> runningSlot_;  // per detail column, its place among the running sums; -1 none
  std::vector<double> lefts_, widths_;  // per detail column, scaled to the page
  double top_ = 0;  // where the body starts under the page header
  bool titlesInBody_ = false;  // column titles above each table rather than in the page header
  std::vector<HeaderLine> header_;
  std::vector<Cell> titles_;  // per detail column, its caption
  double titlesHeight_ = 0;
  bool titlesQueued_ = false;  // the current card's table has its titles

  int nextRow_ = 0;
  bool ended_ = false;
  bool complete_ = false;
  std::deque<Block> pending_;
  std::vector<Totals> open_;    // per group level, the report's totals last
  std::vector<Totals> closed_;  // the totals footers print
  std::vector<Sum> running_;       // the running sums of the current group
  std::vector<Sum> runningByRow_;  // row * running_.size() + slot: the sum printed
  std::vector<int> openHeadings_;        // per group level, the row of its heading on a page; -1 none
  std::vector<Page> pages_;
};

}  // namespace vt

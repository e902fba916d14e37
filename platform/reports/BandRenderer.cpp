// Band layout and painting. Rows are turned into blocks (headers, card lines, detail rows,
// footers, letter paragraphs) only as pages need them; a page takes blocks until the next one
// no longer fits, so no row is ever split, a header stays with the block after it and a group's
// last row with its totals. A page opens with the headings of the groups still open at the end
// of the page before, and a table going on there with its column titles.
#include "reports/BandRenderer.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include <QPainter>
#include <QTextLayout>

#include "db/Fields.h"
#include "reports/ReportDocument.h"
#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "rtl/Locale.h"

namespace vt {
namespace {

// Page sizes in the painter's units; Landscape swaps width and height through PageWidth and
// PageHeight.
constexpr double kPaperWidth = 612;   // US Letter
constexpr double kPaperHeight = 792;
// The same margin on every side of the page.
constexpr double kMargin = 36;
// Room kept above the bottom margin for the footer rule and its "Printed" and page-number line.
constexpr double kPageFooter = 20;
// Padding inside each table cell, on every side.
constexpr double kPad = 2;

// The length is passed explicitly, so the whole String is converted as UTF-8 without relying on a
// terminating NUL.
QString Q(const String& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Lines break between words, and inside a word (an e-mail address) only where it alone is wider
// than the box, so nothing is cut off at a column's edge. Returns the height of the lines.
double LayOutLines(QTextLayout& layout, double width, int alignment) {
  QTextOption option(Qt::Alignment(alignment) | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  double height = 0;
  // Each line gets the full width and sits right under the one before, so the sum of line heights
  // is the height of the block.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return height;
}

// QTextLayout does not break a line at '\n'; the Unicode line separator makes it break there.
QString WithLineBreaks(QString text) { return text.replace(QChar('\n'), QChar::LineSeparator); }

// An amount, a date, a count or a phone number: digits with their signs and separators, and
// no letter but those of the currency. Such a text is one line whatever its box: broken, it
// would read as two numbers.
bool IsNumber(const QString& text) {
  const QString currency = Q(Locale().CurrencyString);
  bool digit = false;
  for (QChar c : text) {
    // A line break or any letter not in the currency string rules out a number.
    if (c == QChar('\n') || (c.isLetter() && !currency.contains(c))) return false;
    digit = digit || c.isDigit();
  }
  // At least one digit is needed, so an empty text or a lone "-" is not a number.
  return digit;
}

int AlignmentOf(TAlignment alignment) {
  switch (alignment) {
    // Any alignment other than right or centre is drawn left.
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

}  // namespace

BandRenderer::TextStyle::TextStyle(int pixels, bool bold)
    : font([&] {
        QFont f("DejaVu Sans");
        f.setPixelSize(pixels);
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::PreferNoShaping);  // no ligatures: printed words stay searchable
        return f;
      }()),
      metrics(font) {}

BandRenderer::Fonts::Fonts() : body(9, false), bold(9, true), heading(11, true), title(16, true), small(8, false) {}

// The detail columns are those of the Detail band, kept in definition order; k indexes them in
// lefts_, widths_, titles_ and runningSlot_.
BandRenderer::BandRenderer(const ReportDocument& document) : document_(document) {
  const ReportDefinition& report = document.Definition();
  double total = 0;
  for (size_t i = 0; i < report.Columns.size(); ++i)
    if (report.Columns[i].Band == ReportBand::Detail) {
      detailColumns_.push_back(i);
      total += report.Columns[i].Width;
    }
  // Columns wider than the paper are narrowed alike.
  const double scale = total > ContentWidth() ? ContentWidth() / total : 1;
  // Worked example: detail widths totalling 600 on a portrait page, where the content width is 612
  // - 72 = 540, give a scale of 0.9, so a 100-wide column becomes 90.
  double left = kMargin;
  for (size_t column : detailColumns_) {
    lefts_.push_back(left);
    widths_.push_back(report.Columns[column].Width * scale);
    left += widths_.back();
  }
  // Running-sum columns get consecutive slots and the others -1; plain, running, running gives -1,
  // 0, 1.
  size_t runningCount = 0;
  for (size_t column : detailColumns_)
    runningSlot_.push_back(report.Columns[column].RunningSum ? static_cast<int>(runningCount++) : -1);
  running_.assign(runningCount, Currency());
  // A report with card columns prints its column titles in the body, after each card, instead of
  // in the page header.
  titlesInBody_ = !report.Letter && !detailColumns_.empty() &&
                  std::any_of(report.Columns.begin(), report.Columns.end(),
                              [](const ReportColumn& column) { return column.Band == ReportBand::Card; });
  // -1 marks a level with no heading open on the page.
  openHeadings_.assign(report.Groups.size(), -1);
  // One Totals per group level plus a last one for the whole report; the first row is -1 when
  // there are no rows.
  open_.assign(report.Groups.size() + 1,
               Totals{document.RowCount() > 0 ? 0 : -1, 0, std::vector<Sum>(report.Columns.size(), Currency())});
  // Needs widths_ and titlesInBody_, which are set above.
  MeasureHeader();
}

double BandRenderer::PageWidth() const { return Landscape() ? kPaperHeight : kPaperWidth; }
double BandRenderer::PageHeight() const { return Landscape() ? kPaperWidth : kPaperHeight; }
bool BandRenderer::Landscape() const { return document_.Definition().Landscape; }
double BandRenderer::ContentWidth() const { return PageWidth() - 2 * kMargin; }
double BandRenderer::Bottom() const { return PageHeight() - kMargin - kPageFooter; }

// The letterhead of a letter; the company, title and session of a list.
std::vector<BandRenderer::HeaderLine> BandRenderer::HeaderLines() const {
  const ReportDefinition& report = document_.Definition();
  if (report.Letter) {
    // With City, State and ZipCode all empty, Trim leaves ",", and that line is printed empty.
    const String cityLine = Trim(document_.Company("City") + ", " + document_.Company("State") + "  " +
                                 document_.Company("ZipCode"));
    return {{&Fonts::title, Measure(fonts_.title, document_.Company("CompanyName")), Qt::AlignHCenter, 4},
            {&Fonts::body, Measure(fonts_.body, document_.Company("Address")), Qt::AlignHCenter, 0},
            {&Fonts::body, Measure(fonts_.body, cityLine == "," ? String() : cityLine), Qt::AlignHCenter, 0},
            {&Fonts::body, Measure(fonts_.body, document_.Company("PhoneNumber")), Qt::AlignHCenter, 24},
            {&Fonts::body, Measure(fonts_.body, FormatDateTime("mmmm d, yyyy", Date())), Qt::AlignLeft, 24}};
  }
  std::vector<HeaderLine> lines = {
      {&Fonts::heading, Measure(fonts_.heading, document_.Company("CompanyName")), Qt::AlignLeft, 2},
      {&Fonts::title, Measure(fonts_.title, report.Title), Qt::AlignLeft, 2}};
  // The subtitle is filled from row 0, so it is only printed when there is a row.
  if (!report.Subtitle.empty() && document_.RowCount() > 0)
    lines.push_back({&Fonts::body, Measure(fonts_.body, document_.FillTemplate(report.Subtitle, 0)), Qt::AlignLeft, 0});
  // The extra gap goes after whichever line is last.
  lines.back().gapAfter += 8;
  return lines;
}

void BandRenderer::MeasureHeader() {
  header_ = HeaderLines();
  top_ = kMargin;
  // top_ is where the body starts on every page: the margin plus each header line's height and
  // gap.
  for (const HeaderLine& line : header_) top_ += (fonts_.*line.style).metrics.height() + line.gapAfter;
  if (document_.Definition().Letter || detailColumns_.empty()) return;
  double titles = 0;
  for (size_t k = 0; k < detailColumns_.size(); ++k) {
    titles_.push_back(Measure(fonts_.bold, document_.Definition().Columns[detailColumns_[k]].Caption));
    // The titles are as tall as the tallest caption once it wraps in its column.
    titles = std::max(titles, TextHeight(fonts_.bold, widths_[k] - 2 * kPad, titles_.back()));
  }
  // The padding, plus 4 for the rule PaintColumnTitles draws 3 above the bottom.
  titlesHeight_ = titles + 2 * kPad + 4;
  // Titles printed in the header push the body's start below them.
  if (!titlesInBody_) top_ += titlesHeight_;
}

// A text with line breaks has no width on one line.
BandRenderer::Cell BandRenderer::Measure(const TextStyle& style, const String& text) {
  Cell cell{Q(text)};
  // An infinite advance is never within any width, so DrawText and TextHeight always wrap such a
  // text.
  if (cell.text.contains('\n')) cell.advance = std::numeric_limits<double>::infinity();
  else if (!cell.text.isEmpty()) cell.advance = style.metrics.horizontalAdvance(cell.text);
  cell.number = IsNumber(cell.text);
  return cell;
}

double BandRenderer::TextHeight(const TextStyle& style, double width, const Cell& cell) {
  // A number is always one line (DrawShrunk fits it), so it takes one line's height.
  if (cell.number || cell.advance <= width) return style.metrics.height();
  QTextLayout layout(WithLineBreaks(cell.text), style.font);
  return LayOutLines(layout, width, Qt::AlignLeft);
}

// One line that fits is drawn at its baseline (much cheaper); a number too wide for its box is
// drawn smaller until it fits; anything else wraps in its box.
void BandRenderer::DrawText(QPainter& painter, const TextStyle& style, double left, double top, double width,
                            int alignment, const Cell& cell) {
  if (cell.text.isEmpty()) return;
  painter.setFont(style.font);
  // Drawing at the baseline skips building a QTextLayout.
  if (cell.advance <= width) {
    double x = left;
    if (alignment & Qt::AlignRight) x = left + width - cell.advance;
    else if (alignment & Qt::AlignHCenter) x = left + (width - cell.advance) / 2;
    painter.drawText(QPointF(x, top + style.metrics.ascent()), cell.text);
    return;
  }
  // Not reached by a text with line breaks, since IsNumber rejects those, so advance is finite
  // here.
  if (cell.number) return DrawShrunk(painter, style, left, top, width, cell);
  QTextLayout layout(WithLineBreaks(cell.text), style.font);
  LayOutLines(layout, width, alignment);
  layout.draw(&painter, QPointF(left, top));
}

// Scaled about its baseline, so it stands on the line of the texts beside it, filling its box.
void BandRenderer::DrawShrunk(QPainter& painter, const TextStyle& style, double left, double top, double width,
                              const Cell& number) {
  // Worked example: a number 80 wide in a 60-wide box is drawn at 0.75 of its size.
  const double scale = width / number.advance;
  painter.save();
  painter.translate(left, top + style.metrics.ascent());
  painter.scale(scale, scale);
  painter.drawText(QPointF(0, 0), number.text);
  painter.restore();
}

BandRenderer::TextStyle BandRenderer::Fonts::*BandRenderer::GroupStyle(size_t level) {
  // The outermost group's heading is in the heading style; every deeper level is bold.
  return level == 0 ? &Fonts::heading : &Fonts::bold;
}

// A group without a heading text has a heading block that takes no room.
BandRenderer::Block BandRenderer::Heading(size_t level, int row, bool continued) const {
  const ReportGroup& group = document_.Definition().Groups[level];
  // Only a group's first heading may start a new page, never a repeated one.
  Block heading{BlockKind::GroupHeader, row, static_cast<int>(level), -1, group.NewPage && !continued};
  heading.continued = continued;
  if (group.HeaderText.empty()) return heading;
  const TextStyle& style = fonts_.*GroupStyle(level);
  heading.cells.push_back(Measure(style, document_.FillTemplate(group.HeaderText, row) + (continued ? " (continued)" : "")));
  // The text is drawn 4 below the block's top, and the 8 leaves that room above and below.
  heading.height = TextHeight(style, ContentWidth(), heading.cells[0]) + 8;
  return heading;
}

// The k-th detail column of a row as printed: its value, or the running sum up to the row.
String BandRenderer::DetailText(int row, size_t k) const {
  if (runningSlot_[k] < 0) return document_.Text(row, detailColumns_[k]);
  // Running sums are kept row after row, one run of slots per row: with 2 running columns, row 3's
  // slot 1 is at 3 * 2 + 1 = 7.
  return AmountText(detailColumns_[k], runningByRow_[row * running_.size() + runningSlot_[k]]);
}

BandRenderer::Block BandRenderer::Detail(int row) const {
  Block detail{BlockKind::Detail, row};
  double height = fonts_.body.metrics.height();
  for (size_t k = 0; k < detailColumns_.size(); ++k) {
    detail.cells.push_back(Measure(fonts_.body, DetailText(row, k)));
    height = std::max(height, TextHeight(fonts_.body, widths_[k] - 2 * kPad, detail.cells.back()));
  }
  // A row is as tall as its tallest wrapped cell, never less than one line, plus padding above and
  // below.
  detail.height = height + 2 * kPad;
  return detail;
}

// A card line holds two "Caption: value" pairs side by side.
double BandRenderer::LabelWidth() const { return ContentWidth() / 2 * 0.5; }

// Worked example: a content width of 540 gives label 135 and value 270 - 135 - 4 = 131.
double BandRenderer::ValueWidth() const { return ContentWidth() / 2 - LabelWidth() - 2 * kPad; }

double BandRenderer::CardItemHeight(const Cell& label, const Cell& value) const {
  return std::max(TextHeight(fonts_.bold, LabelWidth() - kPad, label), TextHeight(fonts_.body, ValueWidth(), value));
}

// A footer's text runs up to the first column with a total.
double BandRenderer::FooterLabelWidth() const {
  for (size_t k = 0; k < detailColumns_.size(); ++k)
    if (document_.Definition().Columns[detailColumns_[k]].Total) return std::max(lefts_[k] - kMargin, 40.0) - kPad;
  return ContentWidth();
}

// Its text first, then per detail column its total (empty where the column has none).
BandRenderer::Block BandRenderer::Footer(BlockKind kind, size_t index, const String& text) const {
  // closed_ holds copies of group totals as they close, so a footer reads totals that later rows
  // no longer change.
  const Totals& totals = closed_[index];
  Block footer{kind, totals.first, static_cast<int>(index)};
  footer.cells.push_back(Measure(fonts_.bold, document_.FillTemplate(text, totals.first, totals.count)));
  footer.height = TextHeight(fonts_.bold, FooterLabelWidth(), footer.cells[0]) + 10;
  // One cell per detail column after the text, so column k's total is cells[k + 1] in PaintTotals.
  for (size_t column : detailColumns_)
    footer.cells.push_back(document_.Definition().Columns[column].Total
                               ? Measure(fonts_.bold, AmountText(column, totals.sums[column]))
                               : Cell());
  return footer;
}

String BandRenderer::AmountText(size_t column, const Sum& sum) const {
  // A sum that was lost, by an unreadable amount or an overflow, prints as kUnreadableAmount.
  if (!sum) return kUnreadableAmount;
  const String& format = document_.Definition().Columns[column].DisplayFormat;
  return format.empty() ? CurrToStr(*sum) : FormatCurr(format, *sum);
}

void BandRenderer::AddTo(Sum& sum, const Sum& amount) {
  if (!sum) return;
  // An empty sum stays empty. A positive amount empties it when sum + amount would pass Max, a
  // negative one when it would pass Min, tested without doing the overflowing addition.
  if (!amount || (*amount > Currency() ? *sum > Currency::Max() - *amount : *sum < Currency::Min() - *amount))
    return sum.reset();
  *sum += *amount;
}

// --- turning rows into blocks ---

void BandRenderer::QueueNextRow() {
  const ReportDefinition& report = document_.Definition();
  // Past the last row the report end is queued, which sets ended_, so this branch is taken once.
  if (nextRow_ >= document_.RowCount()) return QueueReportEnd();
  const int row = nextRow_++;
  if (report.Letter) return QueueLetter(row);
  const size_t levels = report.Groups.size();
  // changed is the outermost level whose value differs from the row before; row 0 opens every
  // level, and levels means no level changed.
  size_t changed = row == 0 ? 0 : levels;
  for (size_t level = 0; row > 0 && level < levels; ++level)
    if (!(document_.GroupValue(row, level) == document_.GroupValue(row - 1, level))) {
      changed = level;
      break;
    }
  if (row > 0)
    for (size_t level = levels; level-- > changed;) QueueGroupEnd(level);
  for (size_t level = changed; level < levels; ++level) QueueGroupStart(level, row);
  // Running sums are taken before the empty-row test, so every row has its run in runningByRow_
  // and DetailText finds it by row number.
  RunOn(row);
  // An outer join's row with nothing to show (a room with nobody in it) prints and counts nothing.
  if (DetailIsEmpty(row)) return;
  // Titles go before the first printed row after each group start; a group whose rows are all
  // empty gets none.
  if (titlesInBody_ && !titlesQueued_) pending_.push_back({BlockKind::ColumnTitles, row, -1, -1, false, titlesHeight_});
  titlesQueued_ = true;
  pending_.push_back(Detail(row));
  Count(row);
}

bool BandRenderer::DetailIsEmpty(int row) const {
  return !detailColumns_.empty() &&
         std::all_of(detailColumns_.begin(), detailColumns_.end(),
                     [&](size_t column) { return document_.IsNull(row, column); });
}

void BandRenderer::Count(int row) {
  const std::vector<ReportColumn>& columns = document_.Definition().Columns;
  // A row counts in every open level and in the whole report.
  for (Totals& totals : open_) ++totals.count;
  for (size_t column : detailColumns_) {
    if (!columns[column].Total) continue;
    const Sum amount = document_.Amount(row, column);
    for (Totals& totals : open_) AddTo(totals.sums[column], amount);
  }
}

// Every row takes its running sums, so that a row's are found by its number.
void BandRenderer::RunOn(int row) {
  for (size_t k = 0; k < detailColumns_.size(); ++k)
    if (runningSlot_[k] >= 0) AddTo(running_[runningSlot_[k]], document_.Amount(row, detailColumns_[k]));
  runningByRow_.insert(runningByRow_.end(), running_.begin(), running_.end());
}

void BandRenderer::QueueGroupStart(size_t level, int row) {
  // Every group start, at any level, restarts that level's totals and every running sum.
  open_[level] = Totals{row, 0, std::vector<Sum>(document_.Definition().Columns.size(), Currency())};
  std::fill(running_.begin(), running_.end(), Currency());
  pending_.push_back(Heading(level, row, false));
  // Only the outermost group shows a card.
  if (level == 0) QueueCard(row);
  // So that the next printed row in this group is headed by the column titles again.
  titlesQueued_ = false;
}

void BandRenderer::QueueCard(int row) {
  const std::vector<ReportColumn>& columns = document_.Definition().Columns;
  // Card items pair up in column order; a column with no field name is a heading that breaks the
  // pairing. Columns A, B, heading H, C give the line A B, then H, then C alone.
  int waiting = -1;  // a pair's first item, waiting for its partner
  auto flush = [&](int second) {
    if (waiting < 0) return;
    Block line{BlockKind::CardLine, row, waiting, second};
    for (int column : {waiting, second}) {
      if (column < 0) continue;
      line.cells.push_back(Measure(fonts_.bold, columns[column].Caption + ":"));
      line.cells.push_back(Measure(fonts_.body, document_.Text(row, column)));
      // A line is as tall as the taller of its two items.
      line.height = std::max(line.height, CardItemHeight(line.cells.end()[-2], line.cells.back()));
    }
    line.height += kPad;
    pending_.push_back(std::move(line));
    waiting = -1;
  };
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].Band != ReportBand::Card) continue;
    if (columns[i].FieldName.empty()) {
      flush(-1);
      Block heading{BlockKind::CardHeading, row, static_cast<int>(i), -1, false, fonts_.heading.metrics.height() + 6};
      heading.cells.push_back(Measure(fonts_.heading, columns[i].Caption));
      pending_.push_back(std::move(heading));
    } else if (waiting < 0) {
      waiting = static_cast<int>(i);
    } else {
      flush(static_cast<int>(i));
    }
  }
  flush(-1);
}

void BandRenderer::QueueGroupEnd(size_t level) {
  // The footer is built from the copy just added, whose index it keeps.
  closed_.push_back(open_[level]);
  Block footer = Footer(BlockKind::GroupFooter, closed_.size() - 1, document_.Definition().Groups[level].FooterText);
  // Place reads the level from item2 to close the group's heading.
  footer.item2 = static_cast<int>(level);
  pending_.push_back(std::move(footer));
}

void BandRenderer::QueueReportEnd() {
  const ReportDefinition& report = document_.Definition();
  // Groups were only opened when there were rows; a letter has none.
  if (document_.RowCount() > 0 && !report.Letter)
    for (size_t level = report.Groups.size(); level-- > 0;) QueueGroupEnd(level);
  // The whole report's totals are the last entry of open_ and close after every group.
  closed_.push_back(open_.back());
  if (!report.Letter && !report.FooterText.empty()) {
    Block footer = Footer(BlockKind::ReportFooter, closed_.size() - 1, report.FooterText);
    footer.height += 4;
    pending_.push_back(std::move(footer));
  }
  ended_ = true;
}

// A letter starts a page: the address lines, a gap, then its paragraphs.
void BandRenderer::QueueLetter(int row) {
  const std::vector<ReportColumn>& columns = document_.Definition().Columns;
  const size_t first = pending_.size();
  bool addressed = false;
  for (size_t i = 0; i < columns.size(); ++i) {
    const String text = document_.Text(row, i);
    if (text.empty()) continue;
    const bool address = columns[i].Band == ReportBand::Address;
    if (addressed && !address) {
      // The last address line gets a gap of 18 before the first text that follows it.
      pending_.back().height += 18;
      addressed = false;
    }
    addressed = addressed || address;
    Block paragraph{BlockKind::Paragraph, row, static_cast<int>(i)};
    paragraph.cells.push_back(Measure(fonts_.body, text));
    paragraph.height =
        address ? fonts_.body.metrics.height() : TextHeight(fonts_.body, ContentWidth(), paragraph.cells[0]) + 12;
    pending_.push_back(std::move(paragraph));
  }
  // The first block of each letter starts a page; a row whose texts are all empty adds none.
  if (pending_.size() > first) pending_[first].newPage = true;
}

// --- pages ---

// Rows are turned into blocks until that many wait, or the report has ended.
void BandRenderer::FillPending(size_t blocks) {
  while (pending_.size() < blocks && !ended_) QueueNextRow();
}

// The height the waiting block at index needs at the foot of a page: a heading or column titles
// with all they head, a card line with the next, a table's last row with the totals after it.
double BandRenderer::Needed(size_t index) {
  // Makes sure the block after this one, if any, is queued so it can be looked at.
  FillPending(index + 2);
  double needed = pending_[index].height;
  // A block followed by one that starts its own page needs only its own height.
  if (index + 1 >= pending_.size() || pending_[index + 1].newPage) return needed;
  switch (pending_[index].kind) {
    case BlockKind::GroupHeader:
    case BlockKind::CardHeading:
    case BlockKind::ColumnTitles:
      // Recursive, so a heading over a card heading over a detail row needs room for all three.
      return needed + Needed(index + 1);
    case BlockKind::CardLine:
      return needed + pending_[index + 1].height;
    case BlockKind::Detail:
      // Each step queues one more block, so a run of footers after the row is seen to its end.
      for (size_t next = index + 1; next < pending_.size(); FillPending(++next + 1)) {
        const BlockKind kind = pending_[next].kind;
        if (kind != BlockKind::GroupFooter && kind != BlockKind::ReportFooter) break;
        needed += pending_[next].height;
      }
      return needed;
    default:
      return needed;
  }
}

// A placed heading opens its group on the page (and closes the groups inside it); a footer
// closes its group.
void BandRenderer::Place(Page& page, double& y, Block block) {
  // Repeated headings are marked continued and leave the open headings as they were.
  if (block.kind == BlockKind::GroupHeader && !block.continued) {
    openHeadings_[block.item] = block.row;
    // Opening a group closes every heading inside it.
    std::fill(openHeadings_.begin() + block.item + 1, openHeadings_.end(), -1);
  } else if (block.kind == BlockKind::GroupFooter) {
    openHeadings_[block.item2] = -1;
  }
  block.y = y;
  y += block.height;
  page.push_back(std::move(block));
}

void BandRenderer::RepeatOpenHeadings(Page& page, double& y) {
  for (size_t level = 0; level < openHeadings_.size(); ++level) {
    const int row = openHeadings_[level];
    // A group without heading text repeats nothing.
    if (row < 0 || document_.Definition().Groups[level].HeaderText.empty()) continue;
    Block heading = Heading(level, row, true);
    heading.y = y;
    y += heading.height;
    page.push_back(std::move(heading));
  }
  // Queues a block if none waits, so the front can be checked for a table row going on.
  FillPending(1);
  if (titlesInBody_ && !pending_.empty() && pending_.front().kind == BlockKind::Detail && !pending_.front().newPage) {
    page.push_back({BlockKind::ColumnTitles, pending_.front().row, -1, -1, false, titlesHeight_, y});
    y += titlesHeight_;
  }
}

bool BandRenderer::LayOutNextPage() {
  if (complete_) return false;
  Page page;
  double y = top_;
  // The first page repeats nothing.
  if (!pages_.empty()) RepeatOpenHeadings(page, y);
  const size_t repeated = page.size();
  for (;;) {
    if (pending_.empty()) {
      if (ended_) break;
      QueueNextRow();
      continue;
    }
    // At least one block beyond the repeated ones is placed on every page, so a block taller than
    // a page still goes on one and the layout cannot stall.
    if (page.size() > repeated && (pending_.front().newPage || y + Needed(0) > Bottom())) break;
    Place(page, y, std::move(pending_.front()));
    pending_.pop_front();
  }
  // Complete once nothing waits and the report has ended; PaintFooter then knows the page total.
  complete_ = pending_.empty() && ended_;
  // A page of only repeated headings is not kept; the first page is kept even empty, so a report
  // without rows still has one page.
  if (page.size() == repeated && !pages_.empty()) return false;
  pages_.push_back(std::move(page));
  return true;
}

int BandRenderer::PageCount() {
  while (LayOutNextPage()) {
  }
  return PagesLaidOut();
}

// --- painting ---

void BandRenderer::PaintPage(QPainter& painter, int page) {
  // Pages are laid out only as far as the one asked for.
  while (page >= PagesLaidOut() && LayOutNextPage()) {
  }
  PaintLaidOutPage(painter, page, fonts_);
}

void BandRenderer::PaintLaidOutPage(QPainter& painter, int page, const Fonts& fonts) const {
  // A page not laid out paints nothing.
  if (page < 0 || page >= PagesLaidOut()) return;
  painter.save();
  painter.setPen(Qt::black);
  PaintHeader(painter, fonts);
  for (const Block& block : pages_[page]) PaintBlock(painter, fonts, block);
  if (!document_.Definition().Letter) PaintFooter(painter, fonts, page);
  painter.restore();
}

void BandRenderer::PaintHeader(QPainter& painter, const Fonts& fonts) const {
  double y = kMargin;
  for (const HeaderLine& line : header_) {
    const TextStyle& style = fonts.*line.style;
    DrawText(painter, style, kMargin, y, ContentWidth(), line.alignment, line.text);
    y += style.metrics.height() + line.gapAfter;
  }
  if (!document_.Definition().Letter && !detailColumns_.empty() && !titlesInBody_)
    PaintColumnTitles(painter, fonts, y);
}

void BandRenderer::PaintColumnTitles(QPainter& painter, const Fonts& fonts, double y) const {
  for (size_t k = 0; k < detailColumns_.size(); ++k)
    DrawText(painter, fonts.bold, lefts_[k] + kPad, y + kPad, widths_[k] - 2 * kPad,
             AlignmentOf(document_.Definition().Columns[detailColumns_[k]].Alignment), titles_[k]);
  const double line = y + titlesHeight_ - 3;
  painter.drawLine(QPointF(kMargin, line), QPointF(kMargin + ContentWidth(), line));
}

void BandRenderer::PaintFooter(QPainter& painter, const Fonts& fonts, int page) const {
  const double y = Bottom() + 6;
  painter.drawLine(QPointF(kMargin, y), QPointF(kMargin + ContentWidth(), y));
  DrawText(painter, fonts.small, kMargin, y + 3, ContentWidth(), Qt::AlignLeft,
           Measure(fonts.small, "Printed " + DateToStr(Date())));
  // The total is only known once layout is complete; until then the page shows its number alone.
  const String number = complete_ ? Format("Page %d of %d", {page + 1, PagesLaidOut()}) : Format("Page %d", {page + 1});
  DrawText(painter, fonts.small, kMargin, y + 3, ContentWidth(), Qt::AlignRight, Measure(fonts.small, number));
}

void BandRenderer::PaintBlock(QPainter& painter, const Fonts& fonts, const Block& block) const {
  const ReportDefinition& report = document_.Definition();
  switch (block.kind) {
    case BlockKind::GroupHeader:
      // A heading without text has no cells and draws nothing.
      if (!block.cells.empty())
        DrawText(painter, fonts.*GroupStyle(block.item), kMargin, block.y + 4, ContentWidth(), Qt::AlignLeft,
                 block.cells[0]);
      break;
    case BlockKind::CardHeading:
      DrawText(painter, fonts.heading, kMargin, block.y + 4, ContentWidth(), Qt::AlignLeft, block.cells[0]);
      painter.drawLine(QPointF(kMargin, block.y + block.height - 3),
                       QPointF(kMargin + ContentWidth(), block.y + block.height - 3));
      break;
    case BlockKind::CardLine:
      PaintCardItem(painter, fonts, block.cells[0], block.cells[1], kMargin, block.y);
      // A line with a second item has four cells: label and value for each.
      if (block.cells.size() > 2)
        PaintCardItem(painter, fonts, block.cells[2], block.cells[3], kMargin + ContentWidth() / 2, block.y);
      break;
    case BlockKind::ColumnTitles:
      PaintColumnTitles(painter, fonts, block.y);
      break;
    case BlockKind::Detail:
      for (size_t k = 0; k < detailColumns_.size(); ++k)
        DrawText(painter, fonts.body, lefts_[k] + kPad, block.y + kPad, widths_[k] - 2 * kPad,
                 AlignmentOf(report.Columns[detailColumns_[k]].Alignment), block.cells[k]);
      break;
    case BlockKind::GroupFooter:
      PaintTotals(painter, fonts, block);
      break;
    case BlockKind::ReportFooter:
      painter.drawLine(QPointF(kMargin, block.y + 1), QPointF(kMargin + ContentWidth(), block.y + 1));
      PaintTotals(painter, fonts, block);
      break;
    case BlockKind::Paragraph:
      DrawText(painter, fonts.body, kMargin, block.y, ContentWidth(), Qt::AlignLeft, block.cells[0]);
      break;
  }
}

void BandRenderer::PaintTotals(QPainter& painter, const Fonts& fonts, const Block& block) const {
  const std::vector<ReportColumn>& columns = document_.Definition().Columns;
  for (size_t k = 0; k < detailColumns_.size(); ++k) {
    const size_t column = detailColumns_[k];
    if (!columns[column].Total) continue;
    // A short rule above each total, within the column's padding.
    painter.drawLine(QPointF(lefts_[k] + kPad, block.y + 3), QPointF(lefts_[k] + widths_[k] - kPad, block.y + 3));
    DrawText(painter, fonts.bold, lefts_[k] + kPad, block.y + 5, widths_[k] - 2 * kPad,
             AlignmentOf(columns[column].Alignment), block.cells[k + 1]);
  }
  // The label is drawn last, to the width FooterLabelWidth gives.
  DrawText(painter, fonts.bold, kMargin, block.y + 5, FooterLabelWidth(), Qt::AlignLeft, block.cells[0]);
}

void BandRenderer::PaintCardItem(QPainter& painter, const Fonts& fonts, const Cell& label, const Cell& value,
                                 double left, double y) const {
  DrawText(painter, fonts.bold, left, y, LabelWidth() - kPad, Qt::AlignLeft, label);
  DrawText(painter, fonts.body, left + LabelWidth(), y, ValueWidth(), Qt::AlignLeft, value);
}

}  // namespace vt

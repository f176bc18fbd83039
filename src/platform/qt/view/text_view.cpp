/*
 * Keeps a scrolled window onto the Viewer's text: the Viewer reports changes of text, selection or
 * settings, and the view updates its layout, its top row and left offset, and then the scroll
 * bars. Movement runs both ways between the bars and that state, and syncingScrollBars_ stops the
 * view's own bar updates from coming back as user scrolling. Whatever rewraps the text first notes
 * the character that begins the top row, then applies the change, puts that character back on top
 * and refreshes the bars, in that order. Positions pass from byte offset to line and character,
 * then to row and x, and only then to pixels.
 */
#include "platform/qt/view/text_view.h"

#include "browser/path_rules.h"
#include "platform/qt/window/file_names.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLocale>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/qt/view/line_number_margin.h"
#include "platform/qt/view/scroll_mark_strip.h"
#include "platform/qt/view/text_view_accessible.h"
#include "viewer/layout/line_numbers.h"
#include "viewer/layout/scroll_math.h"

namespace velmora::qt {
namespace {

FontSpec FontOf(const Viewer& viewer) { return {viewer.FontName(), viewer.FontSize()}; }

Rgba ToRgba(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.alpha())};
}

// Scroll bars take int: negative values become 0 and those beyond INT_MAX become INT_MAX.
int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, INT_MAX)); }

}  // namespace

// Members are built in the order of their declaration: the font source before the configuration
// that measures with it, and the configuration before the font and the layout that read it.
TextView::TextView(Viewer& viewer, QWidget* parent)
    : QAbstractScrollArea(parent),
      viewer_(viewer),
      invoke_([](const std::function<void()>& handler) { handler(); }),
      fontSource_(logicalDpiY()),
      config_(fontSource_, FontOf(viewer), viewer.WordWrap()),
      font_(fontSource_.Font(config_.Font())),
      layout_(viewer.Document(), config_),
      margin_(new LineNumberMargin(*this)),
      strip_(new ScrollMarkStrip(*this)) {
    // With both bars always shown, a change of range never alters the viewport's size, so wrapping
    // cannot change the width it wraps to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // The right-button release opens the window's menu (contextMenuRequestedAt), never Qt's.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TextView::OnVerticalScroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TextView::OnHorizontalScroll);
    ApplyColours();
    UpdateMargin();
    ApplyTextWidth();
    UpdateScrollBars();
    SpokenNameChanged();
    // Registered last, so that a call from the Viewer finds the layout, colours and bars ready.
    viewer_.SetPeer(this);
}

// The Viewer outlives the view, so it must drop its pointer here, while the view's members still
// exist.
TextView::~TextView() { viewer_.SetPeer(nullptr); }

void TextView::SetHandlerInvoker(HandlerInvoker invoke) {
    // An empty function is ignored, which keeps invoke_ callable at all times.
    if (invoke) invoke_ = std::move(invoke);
}

void TextView::ApplySettings() {
    config_.Apply(FontOf(viewer_), viewer_.WordWrap());
    font_ = fontSource_.Font(config_.Font());
}

void TextView::ApplyTextWidth() {
    // The caret's width is held back so that a caret after the last character of a full row still
    // fits: a viewport of 800 pixels leaves 797 for text.
    config_.SetTextWidth(viewport()->width() - kLeftMargin - kCaretWidth);
}

// Copies the palette into the configuration, so it must run again when the palette changes.
// Reading the Active group keeps the colours the same when the window loses focus. Marked text
// mixes two parts background with one part highlight per channel: 255 and 0 give 170.
void TextView::ApplyColours() {
    const QPalette& colors = palette();
    const auto color = [&](QPalette::ColorRole role) { return ToRgba(colors.color(QPalette::Active, role)); };
    // The hits take the selection's hue a third of the way over the text's background, so the
    // text's own colour stays readable on them in a light and in a dark palette alike.
    const QColor highlight = colors.color(QPalette::Active, QPalette::Highlight);
    const QColor base = colors.color(QPalette::Active, QPalette::ToolTipBase);
    const auto mix = [](int a, int b) { return (2 * a + b) / 3; };
    const QColor marked(mix(base.red(), highlight.red()), mix(base.green(), highlight.green()),
                        mix(base.blue(), highlight.blue()));
    config_.SetColours({color(QPalette::ToolTipText), color(QPalette::ToolTipBase), color(QPalette::HighlightedText),
                        color(QPalette::Highlight), ToRgba(marked)});
}

void TextView::UpdateMargin() {
    const int width =
        viewer_.LineNumbers() ? static_cast<int>(std::ceil(LineNumberMarginWidth(layout_))) : 0;
    // This can resize the viewport and so run resizeEvent before it returns; the margin's geometry
    // is set afterwards because it takes the viewport's height.
    setViewportMargins(width, 0, 0, 0);
    const QRect area = contentsRect();
    margin_->setGeometry(area.left(), area.top(), width, viewport()->height());
    margin_->setVisible(width > 0);
}

// Joins a burst of changes into one repaint request: while the flag is set, further calls return
// at once. The strip is a separate widget and needs its own update.
void TextView::MarksChanged() {
    if (marksRepaintPending_) return;
    marksRepaintPending_ = true;
    viewport()->update();
    strip_->update();
}

bool TextView::viewportEvent(QEvent* event) {
    // The margin shows the numbers of the rows the viewport is about to paint.
    if (event->type() == QEvent::Paint && margin_->isVisible()) margin_->update();
    return QAbstractScrollArea::viewportEvent(event);
}

void TextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        ApplyColours();
        viewport()->update();
    }
}

std::int64_t TextView::VisibleRows() const {
    return std::max(1, viewport()->height() / LineHeight());
}

void TextView::UpdateScrollBars() {
    // Setting a range can move the bar's value and emit valueChanged; the flag makes both scroll
    // handlers ignore that.
    syncingScrollBars_ = true;
    const std::int64_t visible = VisibleRows();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, ClampToInt(layout_.ScrollValueOf(layout_.LastTop(visible))));
    vertical->setPageStep(ClampToInt(visible));
    vertical->setSingleStep(1);
    // A shorter text or a taller view can leave top_ past the last allowed top row. The range is
    // already set by now, since setValue clamps to it.
    top_ = std::min(top_, layout_.LastTop(visible));
    vertical->setValue(ClampToInt(layout_.ScrollValueOf(top_)));

    QScrollBar* horizontal = horizontalScrollBar();
    scrolledContentWidth_ = layout_.Wraps() ? 0 : layout_.ContentWidth();
    const auto contentWidth = static_cast<std::int64_t>(std::ceil(scrolledContentWidth_));
    // Content of 1000.4 pixels in a viewport of 800 gives 1001 + 2 + 1 - 800 = 204. Narrower or
    // wrapped content gives a negative number, which becomes 0 and takes left_ to 0 with it.
    const int maximum = ClampToInt(contentWidth + kLeftMargin + kCaretWidth - viewport()->width());
    horizontal->setRange(0, maximum);
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(std::max(1, static_cast<int>(4 * layout_.GetAdvances().HalfWidth())));
    left_ = std::min(left_, maximum);
    horizontal->setValue(left_);
    syncingScrollBars_ = false;
}

// Moves the top row, held to the last one that still fills the view. A real move drops the anchor,
// since the reader has left that place; a call that changes nothing keeps it.
void TextView::SetTop(RowPos top) {
    top = std::min(top, layout_.LastTop(VisibleRows()));
    if (top == top_) return;
    top_ = top;
    topAnchor_.reset();
    syncingScrollBars_ = true;
    verticalScrollBar()->setValue(ClampToInt(layout_.ScrollValueOf(top_)));
    syncingScrollBars_ = false;
    viewport()->update();
}

void TextView::SetLeft(int left) {
    // The known content width can have grown since the bars were last set; without a new range,
    // the clamp below would stop short of the text just reached.
    if (!layout_.Wraps() && layout_.ContentWidth() > scrolledContentWidth_) UpdateScrollBars();
    left = std::clamp(left, 0, horizontalScrollBar()->maximum());
    if (left == left_) return;
    left_ = left;
    syncingScrollBars_ = true;
    horizontalScrollBar()->setValue(left_);
    syncingScrollBars_ = false;
    viewport()->update();
}

void TextView::OnVerticalScroll(int value) {
    // When the view sets the bar itself, top_ is already exact, and mapping the bar's estimated
    // value back could replace it with a nearby row.
    if (syncingScrollBars_) return;
    // The bar stays where the user put it, even where its estimated scale maps back to a
    // slightly different value.
    const RowPos top = std::min(layout_.RowAtScrollValue(value), layout_.LastTop(VisibleRows()));
    if (top == top_) return;
    top_ = top;
    topAnchor_.reset();
    viewport()->update();
}

void TextView::OnHorizontalScroll(int value) {
    if (syncingScrollBars_ || value == left_) return;
    left_ = value;
    viewport()->update();
}

void TextView::resizeEvent(QResizeEvent* event) {
    // Rows wrap anew at the new width; the text that began the top row stays on it.
    const LineChar top = TopChar();
    QAbstractScrollArea::resizeEvent(event);
    margin_->resize(margin_->width(), viewport()->height());
    ApplyTextWidth();
    PutOnTop(top);
    UpdateScrollBars();
}

// Prefers the remembered anchor as long as it still lies in the top row. Say rows hold 100
// characters and the top row begins at 100: at 60 per row, that character falls in the row
// beginning at 60. Going back to 100 per row, the anchor 100 finds row 1 again, whereas 60 would
// give row 0.
LineChar TextView::TopChar() const {
    const LineLayout& line = layout_.Line(top_.line);
    if (topAnchor_ && topAnchor_->line == top_.line && line.RowOfChar(topAnchor_->ch) == top_.row)
        return *topAnchor_;
    return {top_.line, line.RowBegin(top_.row)};
}

// Does not clamp to the last top row; callers run UpdateScrollBars afterwards, which does. Without
// wrapping a line is a single row, so the layout need not be asked.
void TextView::PutOnTop(LineChar at) {
    top_ = {at.line, layout_.Wraps() ? layout_.Line(at.line).RowOfChar(at.ch) : RowIndex(0)};
    topAnchor_ = at;
}

void TextView::TextReplaced() {
    layout_.TextReplaced();
    offsets_.reset();
    // Reset before the margin is updated, since a resize from there reads top_ against the new
    // text.
    top_ = {};
    topAnchor_.reset();
    // Another count of lines may need another count of digits, and the text another width; the
    // resize that causes lays the new text out from its first row.
    if (viewer_.LineNumbers()) {
        UpdateMargin();
        ApplyTextWidth();
    }
    strip_->update();
    left_ = 0;
    caretAtRowEnd_ = false;
    goalX_.reset();
    UpdateScrollBars();
    viewport()->update();
    if (QAccessible::isActive()) {
        // Every later event and question of the bridge speaks in characters: they are counted
        // now, with the text, rather than inside the first command that moves the caret.
        Offsets();
        QAccessibleTextCursorEvent event(this, 0);
        QAccessible::updateAccessibility(&event);
    }
}

void TextView::TextAppended(std::int64_t firstChanged, bool showEnd) {
    layout_.TextAppended(LineIndex(firstChanged));
    offsets_.reset();
    // The range must grow before ShowEnd, or the bar would clamp the new value to the old end.
    // Unless showEnd is set, the reader's place is kept.
    UpdateScrollBars();
    if (showEnd) ShowEnd();
    viewport()->update();
}

bool TextView::EndInSight() const { return top_ >= layout_.LastTop(VisibleRows()); }

void TextView::ShowEnd() { SetTop(layout_.LastTop(VisibleRows())); }

void TextView::ShowLineOnTop(std::int64_t line) { SetTop({LineIndex(line), RowIndex(0)}); }

void TextView::SelectionChanged() {
    // A change from outside ends the caret's row-end state and the x kept for vertical moves; one
    // the view makes itself leaves both to the code that started it.
    if (!settingSelection_) {
        caretAtRowEnd_ = false;
        goalX_.reset();
    }
    viewport()->update();
    NotifyAccessibleSelection();
}

void TextView::NotifyAccessibleSelection() {
    // Leaves before Offsets(), which may have to count the characters of the whole text.
    if (!QAccessible::isActive()) return;
    const CharOffsets& offsets = Offsets();
    const int caret = QtOffset(offsets.OffsetOf(viewer_.Caret()));
    const int start = QtOffset(offsets.OffsetOf(viewer_.SelStart()));
    const int end = QtOffset(offsets.OffsetOf(viewer_.SelStart() + viewer_.SelLength()));
    QAccessibleTextSelectionEvent selection(this, start, end);
    // The event takes the selection's end as its cursor by default, which is wrong when the caret
    // stands at the start.
    selection.setCursorPosition(caret);
    QAccessible::updateAccessibility(&selection);
    QAccessibleTextCursorEvent cursor(this, caret);
    QAccessible::updateAccessibility(&cursor);
}

void TextView::EnsureCaretVisible() {
    Reveal(layout_.ToRowPoint(layout_.ToLineChar(viewer_.Caret()), caretAtRowEnd_));
}

void TextView::RevealPosition(Position p) { Reveal(layout_.ToRowPoint(layout_.ToLineChar(p))); }

// Scrolls only if the point is out of view. In wrapped text a row above becomes the top row and
// one below becomes the last whole row: with 10 rows visible, a target 15 rows down puts the top 9
// rows above it. The distance is capped at the visible count, as more would not change the choice.
void TextView::Reveal(RowPoint point) {
    const std::int64_t visible = VisibleRows();
    RowPos top = top_;
    if (!layout_.Wraps()) {
        top = {LineIndex(TopLineToReveal(top_.line.get(), visible, point.row.line.get())),
               RowIndex(0)};
    } else if (point.row < top_) {
        top = point.row;
    } else if (layout_.Distance(top_, point.row, visible) >= visible) {
        top = layout_.Advance(point.row, -(visible - 1));
    }
    SetTop(top);
    if (!layout_.Wraps()) {
        const auto caretLeft = static_cast<std::int64_t>(std::lround(point.x));
        const std::int64_t width = viewport()->width() - kLeftMargin;
        SetLeft(static_cast<int>(LeftToReveal(left_, width, caretLeft, kCaretWidth)));
    }
}

void TextView::RepaintNow() { viewport()->repaint(); }

void TextView::LoadProgress(const std::string& path, std::uint64_t read, std::uint64_t size) {
    const auto mebibytes = [](std::uint64_t bytes) {
        return QLocale::c().toString(static_cast<qulonglong>(bytes >> 20));
    };
    // Sizes are cut to whole mebibytes, so 5767168 bytes show as 5. Passing all three values to
    // one arg call keeps a "%2" in a file name from being replaced.
    loadNote_ =
        QStringLiteral("%1 を読み込んでいます… %2 / %3 MB")
            .arg(DisplayFileName(paths::LastComponent(path)), mebibytes(read), mebibytes(size));
    // Nothing is dispatched during a load: the note is painted and shown now.
    viewport()->repaint();
}

void TextView::TakeFocus() { setFocus(Qt::OtherFocusReason); }

void TextView::SpokenNameChanged() { setAccessibleName(DisplayFileName(viewer_.SpokenName())); }

void TextView::LoadEnded() {
    loadNote_.clear();
    viewport()->update();
}

void TextView::SettingsChanged() {
    Relayout([this] { ApplySettings(); });
}

void TextView::Relayout(const std::function<void()>& change) {
    // The reader stays where they were: the text that began the top row begins it again, in
    // the new font or wrapping. Only the lines near it are laid out.
    const LineChar top = TopChar();
    change();
    // Needed before UpdateMargin, because a resize it causes calls TopChar, which must find top_
    // valid in the new layout. It is repeated below because the text width may change once more.
    PutOnTop(top);
    // The margin follows the font, and the text's width the margin's; a resize it causes finds
    // the top row on the same text.
    UpdateMargin();
    ApplyTextWidth();
    PutOnTop(top);
    if (layout_.Wraps()) left_ = 0;
    caretAtRowEnd_ = false;
    goalX_.reset();
    UpdateScrollBars();
    viewport()->update();
    // The caret and the selection stand elsewhere on screen: a magnifier follows them.
    NotifyAccessibleSelection();
}

bool TextView::event(QEvent* event) {
    // On a screen of another resolution the same points are another number of pixels.
    if (event->type() == QEvent::ScreenChangeInternal && logicalDpiY() != fontSource_.Dpi()) {
        // Nine points are 12 pixels at 96 dpi and 18 at 144. The new dpi has to be set before the
        // configuration measures again and the font is made from it.
        Relayout([this] {
            fontSource_.SetDpi(logicalDpiY());
            config_.Remeasure();
            font_ = fontSource_.Font(config_.Font());
        });
    }
    return QAbstractScrollArea::event(event);
}
std::int64_t TextView::RowsFromTop(RowPos row) const {
    // Counting stops just beyond the view, so a far-off row costs no more than a near one; the
    // result is exact only within the cap.
    const std::int64_t cap = VisibleRows() + 2;
    if (row < top_) return -layout_.Distance(row, top_, cap);
    return layout_.Distance(top_, row, cap);
}

std::optional<QPoint> TextView::PointOfPosition(Position p, bool atRowEnd) const {
    const RowPoint point = layout_.ToRowPoint(layout_.ToLineChar(p), atRowEnd);
    const std::int64_t rows = RowsFromTop(point.row);
    // A row index equal to VisibleRows() is let through, as that row may show in part at the
    // bottom. Only rows are checked: x may lie outside the viewport when the text is scrolled
    // sideways.
    if (rows < 0 || rows > VisibleRows()) return std::nullopt;
    return QPoint(kLeftMargin + static_cast<int>(std::lround(point.x)) - left_,
                  static_cast<int>(rows) * LineHeight());
}

RowPoint TextView::RowPointAt(QPoint point) const {
    const auto rows =
        static_cast<std::int64_t>(std::floor(static_cast<double>(point.y()) / LineHeight()));
    return {layout_.Advance(top_, rows), static_cast<double>(point.x() - kLeftMargin + left_)};
}

Position TextView::HitTest(QPoint point, bool* atRowEnd) const {
    return layout_.ToPosition(layout_.FromRowPoint(RowPointAt(point), atRowEnd));
}

Position TextView::PositionAtPoint(QPoint point) const { return HitTest(point, nullptr); }

// Rebuilt when the cache was dropped or the Viewer's revision has moved on. The reference holds
// only until the text next changes, so callers should not store it.
const CharOffsets& TextView::Offsets() const {
    if (!offsets_ || offsetsRevision_ != viewer_.Revision()) {
        offsets_ = std::make_unique<CharOffsets>(viewer_.Document());
        offsetsRevision_ = viewer_.Revision();
    }
    return *offsets_;
}

}  // namespace velmora::qt

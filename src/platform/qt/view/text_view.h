#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QFont>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/qt/view/qt_font.h"
#include "platform/viewer_peer.h"
#include "viewer/layout/char_offsets.h"
#include "viewer/layout/renderer_config.h"
#include "viewer/layout/view_layout.h"
#include "viewer/viewer.h"

class QPainter;

namespace velmora::qt {

class LineNumberMargin;
class ScrollMarkStrip;

// The read-only text view over a Viewer (RichEdit1). The document, the selection and the
// settings live in the Viewer, which the caller owns and which must outlive the view; the view
// keeps only view state: the top row, the horizontal offset, the renderer configuration and
// what it laid out.
// Every position it hands to the Viewer is a byte offset; characters and pixels are its own.
class TextView : public QAbstractScrollArea, public platform::ViewerPeer {
    Q_OBJECT

  public:
    // Runs a handler of the logic; the window passes one that reports an escaping failure.
    using HandlerInvoker = std::function<void(const std::function<void()>&)>;

    TextView(Viewer& viewer, QWidget* parent = nullptr);
    ~TextView() override;

    // Every call into the Viewer's callbacks (OnMouseUp) goes through `invoke`; by default
    // they are called directly.
    void SetHandlerInvoker(HandlerInvoker invoke);

    void TextReplaced() override;
    void TextAppended(std::int64_t firstChanged, bool showEnd) override;
    bool EndInSight() const override;
    void ShowEnd() override;
    std::int64_t TopLine() const override { return top_.line.get(); }
    void ShowLineOnTop(std::int64_t line) override;
    void SelectionChanged() override;
    void EnsureCaretVisible() override;
    void RepaintNow() override;
    void SettingsChanged() override;
    void MarksChanged() override;
    void LoadProgress(const std::string& path, std::uint64_t read, std::uint64_t size) override;
    void LoadEnded() override;
    void TakeFocus() override;
    void SpokenNameChanged() override;

    Viewer& GetViewer() const { return viewer_; }
    const ViewLayout& Layout() const { return layout_; }
    const RendererConfig& Config() const { return config_; }
    RowPos TopRow() const { return top_; }
    int HorizontalOffset() const { return left_; }
    // Whole rows that the view shows (at least 1).
    std::int64_t VisibleRows() const;
    int LineHeight() const { return config_.LineHeight(); }
    const QFont& TextFont() const { return font_; }

    // Byte position <-> viewport pixel. PointOfPosition gives the top left corner of the
    // character's cell, nullopt when its row is not in view; PositionAtPoint the character
    // boundary nearest to the point (rows above or below the view count on from the top row).
    std::optional<QPoint> PointOfPosition(Position p, bool atRowEnd = false) const;
    Position PositionAtPoint(QPoint point) const;

    // Scrolls by the least amount that shows the position; the caret stays where it is.
    void RevealPosition(Position p);

    // Character offsets of the current text for the accessible interface, counted once per
    // text the first time they are asked for.
    const CharOffsets& Offsets() const;

  signals:
    // A right-button release, after the Viewer's OnMouseUp ran: the window opens its context
    // menu at this point.
    void contextMenuRequestedAt(QPoint globalPos);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    // While a long load runs: the file's name and how much is read, shown instead of the text.
    QString loadNote_;
    // Pixels between the viewport's left edge and the text, and the caret's width.
    static constexpr int kLeftMargin = 2;
    static constexpr int kCaretWidth = 1;

    // The viewer's settings into the configuration, and the font that draws them.
    void ApplySettings();
    // Runs a change of the font or the wrapping and lays the view out anew around the text
    // that began the top row.
    void Relayout(const std::function<void()>& change);
    void ApplyTextWidth();
    void ApplyColours();
    // Shows the line number margin as wide as the line count and the font need, or hides it.
    void UpdateMargin();
    void UpdateScrollBars();
    void SetTop(RowPos top);
    // The character that the top row begins with, and the top row put back on it after the
    // layout changed. Until the view scrolls, the character stays the same through any number
    // of changes, so that the text does not creep away row by row.
    LineChar TopChar() const;
    void PutOnTop(LineChar at);
    void SetLeft(int left);
    void Reveal(RowPoint point);
    void OnVerticalScroll(int value);
    void OnHorizontalScroll(int value);

    // The row and x of a viewport point, and the character boundary there.
    RowPoint RowPointAt(QPoint point) const;
    Position HitTest(QPoint point, bool* atRowEnd) const;
    // Rows from the top row down to `row` (negative above it), capped a little beyond the view.
    std::int64_t RowsFromTop(RowPos row) const;
    // Caret to `target`; the anchor stays when extending. Goes through Viewer::SetSelection.
    void MoveCaret(Position target, bool extend, bool atRowEnd = false);
    // Selects what a double or triple click picked; a drag does not go on from it.
    void SelectRange(Position anchor, Position caret);
    void MoveCaretByRows(std::int64_t rows, bool extend);
    Position NextCharPosition(Position p) const;
    Position PreviousCharPosition(Position p) const;

    void PaintRow(QPainter& painter, RowPos row, int y, LineChar selFirst, LineChar selEnd) const;
    // The hit marks' background behind the characters [first, end) of a row, as one box.
    void PaintMarks(QPainter& painter, const LineLayout& line, RowPos row, CharIndex first,
                    CharIndex end, int y, double shift) const;
    void NotifyAccessibleSelection();

    Viewer& viewer_;
    HandlerInvoker invoke_;
    QtFontSource fontSource_;
    RendererConfig config_;
    QFont font_;
    ViewLayout layout_;

    RowPos top_;
    std::optional<LineChar> topAnchor_;
    int left_ = 0;
    // The caret stands at the end of its wrapped row rather than at the start of the next.
    bool caretAtRowEnd_ = false;
    // The x that Up, Down, PageUp and PageDown keep while they move the caret.
    std::optional<double> goalX_;
    // Set while the view itself changes the selection, so that its own state survives.
    bool settingSelection_ = false;
    bool syncingScrollBars_ = false;
    double scrolledContentWidth_ = 0;
    int wheelRemainder_ = 0;

    LineNumberMargin* margin_;
    ScrollMarkStrip* strip_;
    // The marks changed since the last paint: the repaint is already asked for.
    bool marksRepaintPending_ = false;

    bool selecting_ = false;
    QPoint dragPoint_;
    QBasicTimer dragScrollTimer_;
    // Where and when the last double click came: a press there soon after is a triple click.
    QPoint doubleClickPoint_;
    QElapsedTimer sinceDoubleClick_;

    mutable std::unique_ptr<CharOffsets> offsets_;
    mutable std::uint64_t offsetsRevision_ = 0;
};

}  // namespace velmora::qt

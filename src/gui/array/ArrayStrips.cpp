/*
 * Draws the two areas' bit maps side by side in a scroll area, and maps between bit numbers and
 * viewport pixels. relayout derives every size from the font, the headings and the viewport width:
 * row height, header, label column, bytes per row and scroll range. cellRect, bitAt, paintEvent,
 * ensureVisible and the key handling all read those cached values, so relayout must run after any
 * change of font, headings or size. Colours come from the ArrayMapData given to setData, and the
 * selection is kept here as one flag per bit of both areas. The current bit moves on clicks, keys
 * and setCurrent and is reported through bitHovered; a click or Enter emits bitActivated.
 */
#include "gui/array/ArrayStrips.h"

#include <algorithm>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolTip>

namespace kestrion::gui {
namespace {

constexpr int kCellWidth = 9; // 8 pixels of colour and a 1-pixel grid line
// A byte is eight cells plus 3 pixels between bytes: 8 * 9 + 3 = 75 pixels.
constexpr int kByteWidth = 8 * kCellWidth + 3;
constexpr int kStripGap = 16;
constexpr int kMargin = 4;

const QColor kGrid(0xD0, 0xD0, 0xD0);
const QColor kFree(0xFF, 0xFF, 0xFF);
const QColor kObjectOnly(0xE4, 0xE4, 0xE4);
const QColor kOverlap(0xE0, 0x30, 0x3A);
const QColor kHatch(0x30, 0x30, 0x30);
const QColor kFindingFrame(0xC0, 0x50, 0x00);
const QColor kSelectedFrame(0x10, 0x20, 0x90);

int area_index(ArrayArea area) {
    return area == ArrayArea::Input ? 0 : 1;
}

} // namespace

// Channels outside 1..8 are clamped, so 0 gets channel 1's colour and 12 gets channel 8's.
QColor channel_colour(int channel) {
    static const QColor colours[] = {{0x8E, 0xC5, 0xFF}, {0x9B, 0xE5, 0x9B}, {0xF5, 0xE2, 0x7A},
                                     {0xD7, 0xA8, 0xF0}, {0x7F, 0xE0, 0xD6}, {0xC9, 0xB3, 0x8F},
                                     {0xF2, 0xA8, 0xC8}, {0xA9, 0xB8, 0xD0}};
    return colours[static_cast<std::size_t>(std::clamp(channel, 1, 8) - 1)];
}

namespace {

// Priority order: overlap first, then the channel's colour, then the object-only fill, and free
// otherwise.
QColor fill_colour(BitLook look) {
    return look.overlap        ? kOverlap
           : look.channel != 0 ? channel_colour(look.channel)
           : look.object       ? kObjectOnly
                               : kFree;
}

} // namespace

// paintEvent draws the same layers itself in batched calls, so a change of look here needs the
// same change there.
void paint_bit_cell(QPainter& painter, const QRect& cell, BitLook look, bool selected) {
    painter.fillRect(cell, fill_colour(look));
    if (look.object) painter.fillRect(cell, QBrush(kHatch, Qt::BDiagPattern));
    // The brush is cleared so the frames below are outlines only, whatever brush the caller left
    // set.
    painter.setBrush(Qt::NoBrush);
    if (look.finding) {
        painter.setPen(QPen(kFindingFrame, 1));
        // Shrinking by one pixel keeps a 1-pixel pen inside the cell, since QRect's right and
        // bottom edges are inclusive.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    if (selected) {
        painter.setPen(QPen(kSelectedFrame, 2));
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
    }
}

// Horizontal scrolling is off because relayout fits each row to the viewport width. Mouse tracking
// lets moves without a button report hovered bits. selected_ holds Area_Bits input flags followed
// by Area_Bits output flags.
ArrayStrips::ArrayStrips(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    selected_.assign(2 * ArrayMapData::Area_Bits, 0);
    relayout();
}

// Only the pointer is kept; TFArrayMap passes a member it owns.
void ArrayStrips::setData(const ArrayMapData* data) {
    data_ = data;
    viewport()->update();
}

// Headings change headingWidth_ and so the column widths and bytes per row. updateGeometry lets
// the layout read the new size hints.
void ArrayStrips::setHeadings(const QString& input, const QString& output) {
    headings_[0] = input;
    headings_[1] = output;
    relayout();
    updateGeometry();
    viewport()->update();
}

// Every flag is cleared, then each run's clamped range is set. A run partly outside its area is
// cut to it.
void ArrayStrips::setSelection(const std::vector<Run>& runs) {
    std::fill(selected_.begin(), selected_.end(), 0);
    for (const Run& run : runs) {
        const auto [from, to] = bits_in_area(run.first_bit, run.bits);
        const auto base =
            static_cast<std::ptrdiff_t>(area_index(run.area)) * ArrayMapData::Area_Bits;
        std::fill(selected_.begin() + base + from, selected_.begin() + base + to, 1);
    }
    viewport()->update();
}

// The bit is clamped into its area, so -5 becomes 0.
void ArrayStrips::setCurrent(MapBit bit) {
    current_ = {bit.area, std::clamp(bit.bit, 0, ArrayMapData::Area_Bits - 1)};
    ensureVisible(current_.bit);
    viewport()->update();
}

// Each row holds 8 * bytesPerRow_ bits, so at 4 bytes a row there are Area_Bits / 32 rows.
int ArrayStrips::rows() const {
    return ArrayMapData::Area_Bits / (8 * bytesPerRow_);
}

int ArrayStrips::stripWidth() const {
    return bytesPerRow_ * kByteWidth;
}

// A column is widened to the widest heading, so a long heading widens both strips beyond their
// bytes.
int ArrayStrips::columnWidth(int bytes) const {
    return std::max(bytes * kByteWidth, headingWidth_);
}

// The output strip starts one column plus the gap to the right, so it also moves when
// headingWidth_ grows.
int ArrayStrips::stripLeft(ArrayArea area) const {
    return labelWidth_ + (area == ArrayArea::Input ? 0 : columnWidth(bytesPerRow_) + kStripGap);
}

// Rows move up by the scroll value. A row scrolled above the view lands under the header, which
// paintHeader paints over last.
int ArrayStrips::rowTop(int row) const {
    return headerHeight_ + row * rowHeight_ - verticalScrollBar()->value();
}

// At 4 bytes a row (32 bits), bit 45 is in row 1, column 13, which is byte 1 of the row, bit 5.
// Its x is the strip left + 1 * 75 + 5 * 9. Width and height leave a pixel free for the grid
// behind.
QRect ArrayStrips::cellRect(MapBit bit) const {
    const int perRow = 8 * bytesPerRow_;
    const int column = bit.bit % perRow;
    return {stripLeft(bit.area) + column / 8 * kByteWidth + column % 8 * kCellWidth,
            rowTop(bit.bit / perRow), kCellWidth - 1, rowHeight_ - 1};
}

// This inverts cellRect; the header, rows past the end, space beside the strips and the 3-pixel
// gaps between bytes give nothing. At 4 bytes a row, x = 80 into the input strip is byte 1 (80 /
// 75), within 5, cell 0, so the bit is row * 32 + 8.
std::optional<MapBit> ArrayStrips::bitAt(QPoint point) const {
    if (point.y() < headerHeight_) return std::nullopt;
    const int row = (point.y() - headerHeight_ + verticalScrollBar()->value()) / rowHeight_;
    if (row < 0 || row >= rows()) return std::nullopt;
    for (const ArrayArea area : {ArrayArea::Input, ArrayArea::Output}) {
        const int x = point.x() - stripLeft(area);
        if (x < 0 || x >= stripWidth()) continue;
        const int within = x % kByteWidth;
        if (within >= 8 * kCellWidth) return std::nullopt; // between two bytes
        return MapBit{area, row * 8 * bytesPerRow_ + x / kByteWidth * 8 + within / kCellWidth};
    }
    return std::nullopt;
}

void ArrayStrips::relayout() {
    const QFontMetrics metrics(font());
    const int oldRowHeight = rowHeight_;
    // The first byte in view is taken with the old row height and bytes per row, before they
    // change, so the same byte can be restored at the end.
    const int topByte = verticalScrollBar()->value() / std::max(oldRowHeight, 1) * bytesPerRow_;
    rowHeight_ = std::max(14, metrics.height() + 2);
    headerHeight_ = metrics.height() + 8;
    // The label column is as wide as the text "1439" plus margins, for the byte numbers shown at
    // row starts.
    labelWidth_ = kMargin + metrics.horizontalAdvance(QStringLiteral("1439")) + 8;
    // Each strip is at least as wide as its heading, so that no heading is cut.
    headingWidth_ = 0;
    for (const QString& heading : headings_)
        headingWidth_ = std::max(headingWidth_, metrics.horizontalAdvance(heading) + 4);
    // The widest row of whole powers of two that fits, so byte numbers stay round.
    const int room = viewport()->width() - labelWidth_ - kStripGap - kMargin;
    // Both columns must fit the room. If not even 2 bytes fit, 1 byte a row is used, whether or
    // not it fits.
    bytesPerRow_ = 1;
    for (const int bytes : {16, 8, 4, 2})
        if (2 * columnWidth(bytes) <= room) {
            bytesPerRow_ = bytes;
            break;
        }
    QScrollBar* bar = verticalScrollBar();
    // A page is the viewport below the header, at least one row high. The range ends where the
    // last row reaches the bottom of the page.
    const int page = std::max(viewport()->height() - headerHeight_, rowHeight_);
    bar->setRange(0, std::max(0, rows() * rowHeight_ - page));
    bar->setPageStep(page);
    bar->setSingleStep(rowHeight_);
    // The byte at the top stays at the top when the rows reflow.
    bar->setValue(topByte / bytesPerRow_ * rowHeight_);
}

// The preferred size is four bytes a row and 24 rows; chrome adds the frame and the scroll bar,
// which is always shown.
QSize ArrayStrips::sizeHint() const {
    const int chrome = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return {labelWidth_ + 2 * columnWidth(4) + kStripGap + kMargin + chrome,
            headerHeight_ + 24 * rowHeight_ + chrome};
}

// The smallest size is one byte a row and four rows, and its height adds only the frame.
QSize ArrayStrips::minimumSizeHint() const {
    const int chrome = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return {labelWidth_ + 2 * columnWidth(1) + kStripGap + kMargin + chrome,
            headerHeight_ + 4 * rowHeight_ + 2 * frameWidth()};
}

// Painted last, in the window colour, so rows scrolled under the header are covered; each heading
// is elided to its column.
void ArrayStrips::paintHeader(QPainter& painter, int width) {
    painter.fillRect(0, 0, width, headerHeight_, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    for (const ArrayArea area : {ArrayArea::Input, ArrayArea::Output}) {
        const int room = columnWidth(bytesPerRow_);
        const QRect where(stripLeft(area), 0, room, headerHeight_);
        painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(headings_[area_index(area)], Qt::ElideRight, room));
    }
}

void ArrayStrips::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().base());
    const int scroll = verticalScrollBar()->value();
    // Only rows that touch the exposed rectangle are drawn. With scroll 160, row height 16, header
    // 20 and exposed top 0, first is (0 - 20 + 160) / 16 = 8.
    const int first = std::max(0, (exposed.top() - headerHeight_ + scroll) / rowHeight_);
    const int last = std::min(rows() - 1, (exposed.bottom() - headerHeight_ + scroll) / rowHeight_);
    const int perRow = 8 * bytesPerRow_;
    const QColor text = palette().color(QPalette::Text);
    // Colours cell by cell; hatching and frames are gathered and drawn in one call each,
    // which keeps a full window of rows within a frame's time.
    std::vector<QRect> hatched, framed, selected;
    for (int row = first; row <= last; ++row) {
        const int top = rowTop(row);
        painter.setPen(text);
        // A row's label is the number of its first byte.
        painter.drawText(QRect(0, top, labelWidth_ - 8, rowHeight_),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(row * bytesPerRow_));
        for (const ArrayArea area : {ArrayArea::Input, ArrayArea::Output}) {
            // The grid colour is filled behind the row, and shows through the pixel each cell
            // leaves free.
            painter.fillRect(stripLeft(area) - 1, top - 1, stripWidth() - 2, rowHeight_ + 1, kGrid);
            const std::size_t base =
                static_cast<std::size_t>(area_index(area)) * ArrayMapData::Area_Bits;
            for (int k = 0; k < perRow; ++k) {
                const MapBit bit{area, row * perRow + k};
                // Without data, every bit is drawn as free.
                const BitLook look = data_ ? data_->look(area, bit.bit) : BitLook{};
                const QRect cell = cellRect(bit);
                painter.fillRect(cell, fill_colour(look));
                if (look.object) hatched.push_back(cell);
                if (look.finding) framed.push_back(cell.adjusted(0, 0, -1, -1));
                if (selected_[base + static_cast<std::size_t>(bit.bit)] != 0)
                    selected.push_back(cell.adjusted(1, 1, -1, -1));
            }
        }
    }
    // The order sets the layers: hatching over the fills, then the finding frames, then the
    // thicker selection frames on top.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(kHatch, Qt::BDiagPattern));
    painter.drawRects(hatched.data(), static_cast<int>(hatched.size()));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFindingFrame, 1));
    painter.drawRects(framed.data(), static_cast<int>(framed.size()));
    painter.setPen(QPen(kSelectedFrame, 2));
    painter.drawRects(selected.data(), static_cast<int>(selected.size()));
    // The current bit gets a dotted frame only while the widget has focus.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(current_).adjusted(-2, -2, 1, 1));
    }
    paintHeader(painter, viewport()->width());
}

// A resize can change bytes per row and the page, so the layout is redone and the top byte kept.
void ArrayStrips::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// A font change alters row height and label width; updateGeometry passes the new size hints on.
void ArrayStrips::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        relayout();
        updateGeometry();
    }
}

// The signal fires only when the bit under the pointer changes, including to nothing over a gap or
// the header.
void ArrayStrips::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<MapBit> bit = bitAt(event->position().toPoint());
    if (bit == hovered_) return;
    hovered_ = bit;
    emit bitHovered(bit);
}

// Nothing is reported once on leaving, which clears the status line.
void ArrayStrips::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    if (!hovered_) return;
    hovered_.reset();
    emit bitHovered(std::nullopt);
}

// Only a left click on a bit moves the current bit and activates it.
void ArrayStrips::mousePressEvent(QMouseEvent* event) {
    QAbstractScrollArea::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const std::optional<MapBit> bit = bitAt(event->position().toPoint());
    if (!bit) return;
    current_ = *bit;
    viewport()->update();
    // The focus came with the press and showed the bit current before it.
    emit bitHovered(current_);
    emit bitActivated(*bit);
}

// Gaining focus shows the current bit, just as a hover would.
void ArrayStrips::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    emit bitHovered(current_);
}

// Scrolls as little as needed: up so the row's top is at the top, or down so its bottom meets the
// page's bottom. A row already in view leaves the scroll alone.
void ArrayStrips::ensureVisible(int bit) {
    const int row = bit / (8 * bytesPerRow_);
    QScrollBar* bar = verticalScrollBar();
    const int top = row * rowHeight_;
    if (top < bar->value())
        bar->setValue(top);
    else if (top + rowHeight_ > bar->value() + bar->pageStep())
        bar->setValue(top + rowHeight_ - bar->pageStep());
}

void ArrayStrips::moveCurrent(int steps) {
    // Left and Right walk a row of both strips, input then output, then the next row.
    const int perRow = 8 * bytesPerRow_;
    const int row = current_.bit / perRow;
    const int column = current_.bit % perRow + (current_.area == ArrayArea::Output ? perRow : 0);
    // Both strips form one line of 2 * perRow cells per row. At 4 bytes a row (perRow 32), output
    // bit 63 is row 1, column 63, and a step right gives at = 64 + 63 + 1 = 128, which is row 2,
    // column 0: input bit 64. The clamp stops at the first input bit and the last output bit.
    const int at = std::clamp(row * 2 * perRow + column + steps, 0, rows() * 2 * perRow - 1);
    const int newRow = at / (2 * perRow), newColumn = at % (2 * perRow);
    setCurrent({newColumn < perRow ? ArrayArea::Input : ArrayArea::Output,
                newRow * perRow + newColumn % perRow});
    emit bitHovered(current_);
}

void ArrayStrips::keyPressEvent(QKeyEvent* event) {
    const int perRow = 8 * bytesPerRow_;
    // A page is as many whole rows as the scroll page holds, at least one.
    const int pageRows = std::max(1, verticalScrollBar()->pageStep() / rowHeight_);
    // The vertical moves stay in the current area and stop at its ends. Home and End move by a
    // whole area, which the clamp turns into bit 0 or the last bit.
    const auto vertical = [this](int bits) {
        setCurrent(
            {current_.area, std::clamp(current_.bit + bits, 0, ArrayMapData::Area_Bits - 1)});
        emit bitHovered(current_);
    };
    switch (event->key()) {
    case Qt::Key_Left:
        moveCurrent(-1);
        return;
    case Qt::Key_Right:
        moveCurrent(1);
        return;
    case Qt::Key_Up:
        vertical(-perRow);
        return;
    case Qt::Key_Down:
        vertical(perRow);
        return;
    case Qt::Key_PageUp:
        vertical(-perRow * pageRows);
        return;
    case Qt::Key_PageDown:
        vertical(perRow * pageRows);
        return;
    case Qt::Key_Home:
        vertical(-ArrayMapData::Area_Bits);
        return;
    case Qt::Key_End:
        vertical(ArrayMapData::Area_Bits);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit bitActivated(current_);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// The tooltip comes from describe, and the cell is given as its area, so moving to another cell
// replaces it. Returning true skips the default tooltip handling, and with no bit or no describe
// any tip is hidden.
bool ArrayStrips::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<MapBit> bit = bitAt(help->pos());
        if (bit && describe)
            QToolTip::showText(help->globalPos(), describe(*bit), viewport(), cellRect(*bit));
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace kestrion::gui

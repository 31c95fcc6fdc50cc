#pragma once
#include "gui/array/ArrayMapData.h"

#include <functional>
#include <optional>
#include <QAbstractScrollArea>
#include <vector>

class QPainter;

namespace kestrion::gui {

// One bit of the map.
struct MapBit {
    ArrayArea area = ArrayArea::Input;
    int bit = 0;
    bool operator==(const MapBit&) const = default;
};

// Paints one bit's cell as the map and its legend show it: the channel's colour (white when
// free), red over an overlap, hatched where an object uses it, framed where a finding covers
// it, and framed boldly when it belongs to the selected users.
void paint_bit_cell(QPainter& painter, const QRect& cell, BitLook look, bool selected = false);
// The colour of channel 1 to 8.
QColor channel_colour(int channel);

// The input and output areas side by side, each a strip of 1440 bytes at 8 bits per byte,
// bit 0 of each byte on the left, as many bytes to a row as the width allows; both strips
// scroll together, so a row shows the same bytes of both areas. Only the rows in view are
// painted, from the look the data worked out once, so resizing redraws at once.
//
// Hovering a bit reports it; a click on a bit, or Enter on the current bit (moved with the
// arrow keys), activates it.
class ArrayStrips : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ArrayStrips(QWidget* parent = nullptr);

    // The data shown, kept by the caller while shown; null shows free strips.
    void setData(const ArrayMapData* data);
    void setHeadings(const QString& input, const QString& output);
    // The tooltip of a bit (its users, one a line).
    std::function<QString(MapBit)> describe;

    // Frames the bits of the runs given (area, first bit, bits) as selected.
    struct Run {
        ArrayArea area;
        std::int64_t first_bit;
        std::int64_t bits;
    };
    void setSelection(const std::vector<Run>& runs);
    // Makes `bit` the current bit and scrolls it into view.
    void setCurrent(MapBit bit);
    MapBit current() const { return current_; }

    // Where a bit's cell lies in the viewport, and which bit lies under a viewport point.
    QRect cellRect(MapBit bit) const;
    std::optional<MapBit> bitAt(QPoint point) const;
    int bytesPerRow() const { return bytesPerRow_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The bit under the mouse or, from the keyboard, the current bit; nothing when the mouse
    // has left the strips.
    void bitHovered(std::optional<MapBit> bit);
    void bitActivated(MapBit bit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    int rows() const;
    int stripLeft(ArrayArea area) const;
    int stripWidth() const;
    int columnWidth(int bytes) const; // a strip of `bytes` bytes a row, or its heading
    int rowTop(int row) const;
    void paintHeader(QPainter& painter, int width);
    void moveCurrent(int bits);
    void ensureVisible(int bit);

    const ArrayMapData* data_ = nullptr;
    QString headings_[2];
    std::vector<char> selected_; // per bit, input then output
    MapBit current_;
    std::optional<MapBit> hovered_;
    int bytesPerRow_ = 4;
    int rowHeight_ = 16;
    int headerHeight_ = 20;
    int labelWidth_ = 40;
    int headingWidth_ = 0;
};

} // namespace kestrion::gui

#pragma once
#include "workspace/WindowLayouts.h"

#include <optional>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace kestrion::gui {

// Room a window's frame takes around its client area where the platform has not told yet
// (a title bar and thin borders, as on the usual desktops). A window fits a screen when its
// client area does with this room around it.
inline constexpr QMargins Frame_Allowance{8, 32, 8, 8};

// What a window too large for the screen does at its first opening: open maximised, or
// (a window that scrolls its content) shrink to the screen.
enum class FitPolicy { Maximise, Shrink };

// Where a window opens: its client area, and whether it opens maximised (then `geometry`
// is the normal size it returns to).
struct Placement {
    QRect geometry;
    bool maximized = false;
};

// Places a window on the screens' available areas (`areas`, the screen it belongs to first):
// - never remembered: its own size `ownSize`, centred on the first area; a window that does
//   not fit there opens maximised (FitPolicy::Maximise), with a normal size that fits;
// - remembered: where it was, as large as it was and maximised if it was; but a window that
//   would lie partly off every screen comes back onto the screen it overlaps most (the
//   first when it overlaps none), shrunk to fit it when needed.
// A window whose minimum size does not fit opens maximised.
Placement place_window(QSize ownSize, QSize minimum, const WindowLayout* remembered,
                       const QList<QRect>& areas, FitPolicy policy = FitPolicy::Maximise);

// Remembers the size, place, splitter positions and column widths of one window between
// its openings, in the layouts the main window keeps for the workspace. A window not
// remembered opens at the size it has (its own size, the first time), fitted to the screen.
//
// Splitters and tables are found by their object names when the window closes; a splitter
// or table without a name is not remembered. Column widths and splitter positions come back
// just after the window has shown its data.
class WindowMemory : public QObject {
    Q_OBJECT
public:
    explicit WindowMemory(QWidget* window);

    // How `window`, remembered by a WindowMemory, fits a screen too small for it.
    static void setFitPolicy(QWidget* window, FitPolicy policy);

    // The layouts windows remember into while the main window lives; none before and
    // after, when windows only fit their own sizes to the screen.
    static void setLayouts(WindowLayouts* layouts);
    static WindowLayouts* layouts();

    // The available areas of the screens, the one of `window` first.
    static QList<QRect> availableAreas(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void restoreSizes();
    void remember();

    QWidget* window_;
    FitPolicy policy_ = FitPolicy::Maximise;
};

} // namespace kestrion::gui

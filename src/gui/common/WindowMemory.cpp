/*
 * Places a window each time the program shows it, and records its layout when a dialog finishes.
 * The WindowMemory is a child of the window and watches its Show events. place() finds the
 * window's entry by object name in the shared activeLayouts, computes a Placement with
 * place_window, and queues restoreSizes. remember() writes the entry back under the same name.
 */
#include "gui/common/WindowMemory.h"

#include <algorithm>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QWidget>

namespace kestrion::gui {
namespace {

// Shared by every WindowMemory and not owned here; while it is null, nothing is looked up or
// recorded.
WindowLayouts* activeLayouts = nullptr;

long long overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    // Computed in long long, since width times height of large rectangles could exceed int.
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

bool fitsIn(QSize size, const QRect& room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

// The part of a screen's available area a client area may take, its frame around it.
QRect roomOf(const QRect& area) {
    const QRect room = area.marginsRemoved(Frame_Allowance);
    // With Frame_Allowance {8, 32, 8, 8}, an area at (0,0) of 1920x1040 leaves a room at (8,32) of
    // 1904x1000; an area too small for the margins is used whole.
    return room.isEmpty() ? area : room;
}

} // namespace

Placement place_window(QSize ownSize, QSize minimum, const WindowLayout* remembered,
                       const QList<QRect>& areas, FitPolicy policy) {
    const std::optional<WindowRect> before = remembered ? remembered->geometry : std::nullopt;
    const QRect wanted = before ? QRect(before->x, before->y, before->width, before->height)
                                : QRect(QPoint(0, 0), ownSize);
    if (areas.isEmpty()) return {wanted, remembered && remembered->maximized};

    QRect area = areas.front();
    if (before) {
        // Where it was, when that is wholly on a screen.
        for (const QRect& a : areas) {
            if (!roomOf(a).contains(wanted)) continue;
            return {wanted, remembered->maximized || !fitsIn(minimum, roomOf(a))};
        }
        long long most = 0;
        for (const QRect& a : areas) {
            // Only an overlap strictly greater than the best so far wins. An area with no overlap
            // is never chosen, ties keep the earlier area, and with no overlap anywhere the first
            // area stays.
            if (overlap(a, wanted) <= most) continue;
            most = overlap(a, wanted);
            area = a;
        }
    }
    const QRect room = roomOf(area);
    // Bounding the size to the room keeps each clamp's upper bound at or above its lower one, as
    // std::clamp requires. Example: a room from left 8 to right 1911 with a width of 800 allows x
    // up to 1112, so a window remembered at x 1500 lands at 1112.
    const QSize size = wanted.size().boundedTo(room.size());
    QRect placed(QPoint(0, 0), size);
    if (before) {
        placed.moveTo(std::clamp(wanted.x(), room.left(), room.right() + 1 - size.width()),
                      std::clamp(wanted.y(), room.top(), room.bottom() + 1 - size.height()));
    } else {
        placed.moveCenter(room.center());
    }
    bool maximized = remembered && remembered->maximized;
    // Only a window never remembered is maximised for its own size. For example, 2000x900 in a
    // 1904x1000 room shrinks to 1904x900, is centred, and under Maximise opens maximised.
    if (!before && !fitsIn(ownSize, room) && policy == FitPolicy::Maximise) maximized = true;
    if (!fitsIn(minimum, room)) maximized = true;
    return {placed, maximized};
}

WindowMemory::WindowMemory(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    // A dialog is remembered as it closes (OK, Cancel, Escape or its frame), while it is
    // still whole.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        connect(dialog, &QDialog::finished, this, &WindowMemory::remember);
}

void WindowMemory::setFitPolicy(QWidget* window, FitPolicy policy) {
    // Only a WindowMemory that is a direct child of the window is used; without one the call does
    // nothing.
    if (auto* memory = window->findChild<WindowMemory*>(QString(), Qt::FindDirectChildrenOnly))
        memory->policy_ = policy;
}

void WindowMemory::setLayouts(WindowLayouts* layouts) {
    activeLayouts = layouts;
}

WindowLayouts* WindowMemory::layouts() {
    return activeLayouts;
}

QList<QRect> WindowMemory::availableAreas(const QWidget* window) {
    QList<QRect> areas;
    const QScreen* home = window->screen();
    if (home) areas << home->availableGeometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != home) areas << screen->availableGeometry();
    return areas;
}

bool WindowMemory::eventFilter(QObject* watched, QEvent* event) {
    // A spontaneous showing is the window coming back from the task bar: it stays as it is.
    if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous()) place();
    return QObject::eventFilter(watched, event);
}

void WindowMemory::place() {
    const WindowLayout* remembered = nullptr;
    if (activeLayouts) {
        const auto found = activeLayouts->windows.find(window_->objectName().toStdString());
        if (found != activeLayouts->windows.end()) remembered = &found->second;
    }
    // A maximised window's size is the screen's, so its normal geometry gives the size to place.
    const QSize own = window_->isMaximized() ? window_->normalGeometry().size() : window_->size();
    const QSize minimum = window_->minimumSizeHint().expandedTo(window_->minimumSize());
    const Placement placement =
        place_window(own, minimum, remembered, availableAreas(window_), policy_);
    // Maximised is cleared first so that setGeometry sets the normal geometry; it is set again
    // afterwards when the placement asks for it.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
    window_->setGeometry(placement.geometry);
    if (placement.maximized) window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    // Tables take their widths after the window has filled them.
    if (remembered && !remembered->sizes.empty())
        QMetaObject::invokeMethod(this, &WindowMemory::restoreSizes, Qt::QueuedConnection);
}

void WindowMemory::restoreSizes() {
    // The entry is looked up afresh when the queued call runs, and the call returns quietly when
    // the layouts or the entry are gone.
    if (!activeLayouts) return;
    const auto found = activeLayouts->windows.find(window_->objectName().toStdString());
    if (found == activeLayouts->windows.end()) return;
    const auto& sizes = found->second.sizes;
    for (auto* splitter : window_->findChildren<QSplitter*>()) {
        const auto list = sizes.find(splitter->objectName().toStdString());
        if (splitter->objectName().isEmpty() || list == sizes.end()) continue;
        // A saved list is used only when its length matches the splitter's pane count (below, the
        // table's column count), so a changed layout keeps its defaults.
        if (static_cast<int>(list->second.size()) != splitter->count()) continue;
        splitter->setSizes(QList<int>(list->second.begin(), list->second.end()));
    }
    for (auto* table : window_->findChildren<QTableView*>()) {
        const auto list = sizes.find(table->objectName().toStdString());
        if (table->objectName().isEmpty() || list == sizes.end()) continue;
        QHeaderView* header = table->horizontalHeader();
        if (static_cast<int>(list->second.size()) != header->count()) continue;
        for (int c = 0; c < header->count(); ++c) {
            const int width = list->second[static_cast<std::size_t>(c)];
            // A width of 0, stored for a column that was hidden when remembered, is skipped, and
            // columns hidden now keep their size.
            if (width > 0 && !header->isSectionHidden(c)) header->resizeSection(c, width);
        }
    }
}

void WindowMemory::remember() {
    if (!activeLayouts || window_->objectName().isEmpty()) return;
    WindowLayout layout;
    const bool maximized = window_->isMaximized();
    const QRect g = maximized ? window_->normalGeometry() : window_->geometry();
    // An invalid geometry leaves the entry without one, so place_window then treats the window as
    // never placed and centres it.
    if (g.isValid()) layout.geometry = WindowRect{g.x(), g.y(), g.width(), g.height()};
    layout.maximized = maximized;
    for (const auto* splitter : window_->findChildren<QSplitter*>()) {
        if (splitter->objectName().isEmpty()) continue;
        const QList<int> parts = splitter->sizes();
        layout.sizes[splitter->objectName().toStdString()] =
            std::vector<int>(parts.begin(), parts.end());
    }
    for (const auto* table : window_->findChildren<QTableView*>()) {
        if (table->objectName().isEmpty()) continue;
        const QHeaderView* header = table->horizontalHeader();
        std::vector<int> widths;
        for (int c = 0; c < header->count(); ++c)
            widths.push_back(header->isSectionHidden(c) ? 0 : header->sectionSize(c));
        layout.sizes[table->objectName().toStdString()] = std::move(widths);
    }
    activeLayouts->windows[window_->objectName().toStdString()] = std::move(layout);
}

} // namespace kestrion::gui

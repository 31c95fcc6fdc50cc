/*
 * Implements collapsible panels and the scrolling column that holds them. A panel's height is set
 * by hand: the header, plus the content height measured by fitToContent when expanded. The stack
 * keeps the panels above a closing stretch and reorders them on request. It watches every widget
 * placed inside a panel, so wheel events anywhere scroll the column instead of reaching the
 * controls. Wheel deltas are gathered into whole notches before scrolling.
 */
#include "gui/common/CategoryPanelStack.h"

#include "gui/common/Style.h"

#include <algorithm>
#include <QApplication>
#include <QChildEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kestrion::gui {

CategoryPanel::CategoryPanel(QWidget* parent) : QWidget(parent) {
    header_ = new QToolButton(this);
    header_->setObjectName("Header");
    header_->setCheckable(true);
    header_->setChecked(true);
    header_->setAutoRaise(true);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setArrowType(Qt::DownArrow);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setFixedHeight(HeaderHeight);
    QFont bold = baseFont();
    bold.setBold(true);
    header_->setFont(bold);
    header_->setStyleSheet("QToolButton { color: grey; text-align: left; }");
    // The header's check state is the only record of expansion, so clicking it and calling
    // setExpanded follow the same path.
    connect(header_, &QToolButton::toggled, this, &CategoryPanel::setExpanded);

    content_ = new QWidget(this);
    content_->setObjectName("Content");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(content_);
    // contentHeight_ is still 0 here, so a new panel is only the header's 24 pixels tall until
    // fitToContent runs.
    applyHeight();
}

void CategoryPanel::setTitle(const QString& title) {
    header_->setText(title);
}
QString CategoryPanel::title() const {
    return header_->text();
}
bool CategoryPanel::isExpanded() const {
    return header_->isChecked();
}

void CategoryPanel::setExpanded(bool expanded) {
    if (header_->isChecked() != expanded) {
        // The early return keeps the work below from running twice, once here and once from the
        // toggled signal.
        header_->setChecked(expanded); // comes back here through toggled
        return;
    }
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    content_->setVisible(expanded);
    applyHeight();
    emit expandedChanged(expanded);
}

int CategoryPanel::contentBottom() const {
    int bottom = 0;
    // Only direct children count. For example, children at y 10 with height 20 and at y 40 with
    // height 30 give 70, so fitToContent sets 82 and an expanded panel becomes 106 tall.
    for (const QWidget* child : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) bottom = std::max(bottom, child->y() + child->height());
    return bottom;
}

void CategoryPanel::fitToContent() {
    contentHeight_ = contentBottom() + BottomMargin;
    applyHeight();
}

void CategoryPanel::applyHeight() {
    content_->setFixedHeight(contentHeight_);
    setFixedHeight(HeaderHeight + (isExpanded() ? contentHeight_ : 0));
}

CategoryPanelStack::CategoryPanelStack(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(20);
    auto* column = new QWidget;
    column->setObjectName("Column");
    column_ = new QVBoxLayout(column);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The closing stretch keeps the panels packed at the top; addPanel inserts just before it, at
    // count minus one.
    column_->addStretch(1);
    setWidget(column);
}

CategoryPanel* CategoryPanelStack::addPanel(const char* objectName) {
    auto* panel = new CategoryPanel(widget());
    panel->setObjectName(objectName);
    // Controls placed on the panel later are watched for the wheel as they arrive.
    panel->content()->installEventFilter(this);
    column_->insertWidget(column_->count() - 1, panel);
    panels_.push_back(panel);
    return panel;
}

void CategoryPanelStack::arrange(const std::vector<CategoryPanel*>& order) {
    std::vector<CategoryPanel*> arranged = order;
    // Panels not named are appended in their current order after the named ones.
    for (CategoryPanel* panel : panels_)
        if (std::find(order.begin(), order.end(), panel) == order.end()) arranged.push_back(panel);
    // Each panel is taken out, then put back at positions 0 to n-1, so the stretch ends up last
    // again.
    for (CategoryPanel* panel : arranged)
        column_->removeWidget(panel);
    for (size_t i = 0; i < arranged.size(); ++i) {
        column_->insertWidget(static_cast<int>(i), arranged[i]);
        if (i > 0) QWidget::setTabOrder(arranged[i - 1], arranged[i]);
    }
    panels_ = arranged;
    // Activating the layout applies the new order at once, not on the next layout pass.
    column_->activate();
}

std::vector<CategoryPanel*> CategoryPanelStack::shownPanels() const {
    std::vector<CategoryPanel*> shown;
    for (CategoryPanel* panel : panels_)
        if (!panel->isHidden()) shown.push_back(panel);
    return shown;
}

bool CategoryPanelStack::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        auto* child = static_cast<QChildEvent*>(event)->child();
        // Each widget added to a watched widget is watched in turn, so controls nested at any
        // depth inside a panel are covered.
        if (child->isWidgetType() && child->parent() == watched) child->installEventFilter(this);
    } else if (event->type() == QEvent::Wheel) {
        scrollByWheel(static_cast<QWheelEvent*>(event));
        // Returning true keeps the wheel from a control such as a combo box, so its value never
        // changes by scrolling.
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void CategoryPanelStack::wheelEvent(QWheelEvent* event) {
    scrollByWheel(event);
}

void CategoryPanelStack::scrollByWheel(QWheelEvent* event) {
    event->accept();
    // One notch is 120; fine-grained wheels send parts of it, which add up to a notch.
    wheelRemainder_ += event->angleDelta().y();
    // Integer division truncates toward zero, so the remainder keeps its sign. For example, three
    // deltas of 40 make one notch with nothing left, while -50 makes no notch and stays for the
    // next event.
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    const int lines = QApplication::wheelScrollLines();
    if (lines < 1) return;
    // A positive delta scrolls up. With a step of 20 pixels and three lines per notch, one notch
    // moves the column 60 pixels.
    const auto action =
        notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < std::abs(notches) * lines; ++i)
        verticalScrollBar()->triggerAction(action);
}

} // namespace kestrion::gui

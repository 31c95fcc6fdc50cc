#pragma once
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "iolink/ItemTable.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kestrion::gui {

// Puts a grid named `name` over the whole of `page`, showing `model`.
inline RuleTableView* makeItemGrid(const Options& options, QWidget* page, RuleTableModel* model,
                                   const char* name) {
    auto* view = new RuleTableView(options, page);
    view->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->setRuleModel(model);
    return view;
}

} // namespace kestrion::gui

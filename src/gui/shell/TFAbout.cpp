/*
 * Builds the About dialog: logo, fixed program wording, version and code rows, the workspace
 * folder, and a link that opens that folder. The constructor lays everything out on one grid, then
 * calls Set_Lang. Set_Lang fills only the workspace caption, path and link from the current texts
 * and Path_App; every other label keeps the text given at construction. Calling Set_Lang again
 * after a language change refreshes those three widgets.
 */
#include "gui/shell/TFAbout.h"

#include "base/ModelIdentity.h"
#include "base/ProgramVersion.h"
#include "gui/common/LinkLabel.h"
#include "gui/common/ProgramLogo.h"
#include "gui/common/QtText.h"
#include "gui/common/Style.h"
#include "gui/common/WebLinks.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kestrion::gui {

TFAbout::TFAbout(const GlobalState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName("FAbout");
    setWindowTitle(QStringLiteral("About..."));
    setFont(baseFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, windowBackground());
    setPalette(pal);
    setFixedSize(425, 190);

    // The logo on the left; the program, the model and its codes beside it; the web address
    // and OK along the bottom.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    // The logo spans rows 0 to 4 in column 0, beside the title, the description and the three code
    // rows.
    grid->addWidget(new ProgramLogo(this), 0, 0, 5, 1, Qt::AlignTop | Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Software Kestrion "), this);
    title->setObjectName("L_Title");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 1, 1, 2);
    auto* desc = new QLabel(qText(SW_Desc), this);
    desc->setObjectName("L_Desc");
    grid->addWidget(desc, 1, 1, 1, 2);
    const std::pair<const char*, std::string_view> rows[] = {{"Version :", Program_Version},
                                                             {"Software Code : ", SW_Code},
                                                             {"Document Code :", Document_Code}};
    int row = 2;
    for (const auto& [label, value] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 1);
        auto* valueLabel = new QLabel(qText(value), this);
        // Each value label is named after its row label with spaces and colons removed, so
        // "Software Code : " gives "SoftwareCode".
        valueLabel->setObjectName(QString::fromLatin1(label).remove(' ').remove(':'));
        grid->addWidget(valueLabel, row++, 2);
    }
    // The workspace: a portable copy keeps it beside the program, an installed one in the
    // user's data folder, so the user learns here where projects and the catalog are.
    L_Workspace_ = new QLabel(this);
    L_Workspace_->setObjectName("L_Workspace");
    grid->addWidget(L_Workspace_, row, 1, Qt::AlignTop);
    Workspace_ = new QLabel(qPath(state_.Path_App), this);
    Workspace_->setObjectName("Workspace");
    Workspace_->setWordWrap(true);
    Workspace_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(Workspace_, row++, 2);
    L_Open_Workspace_ = new LinkLabel(this);
    L_Open_Workspace_->setObjectName("L_Open_Workspace");
    grid->addWidget(L_Open_Workspace_, row++, 2);
    grid->setColumnStretch(2, 1);
    // Here row is 7 (three code rows end at 5, then one row each for the path and the link). Empty
    // row 7 takes all spare height, which keeps row 8 at the bottom edge.
    grid->setRowStretch(row, 1);

    auto* web = new LinkLabel(this);
    web->setObjectName("L_Web");
    web->setLink(homePageUrl(), makerSiteName());
    grid->addWidget(web, row + 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("Btn_OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, row + 1, 2, Qt::AlignRight);
    // Must follow the creation of the three workspace widgets, which it fills.
    Set_Lang();
}

void TFAbout::Set_Lang() {
    L_Workspace_->setText(T(state_, 2361));
    // Path_App is read again, so each call also shows the folder as it is now.
    Workspace_->setText(qPath(state_.Path_App));
    L_Open_Workspace_->setLink(QUrl::fromLocalFile(qPath(state_.Path_App)), T(state_, 2362));
}

} // namespace kestrion::gui

/*
 * Builds the white strip of fixed height that tops a dialog: a small grey label with the code text
 * in codeFont(), stacked over a bold grey ElidingLabel. setDescription and description() both go
 * through the ElidingLabel's full text, so the text read back is the text that was set, not what
 * fits on screen.
 */
#include "gui/common/TitlePanel.h"

#include "base/ModelIdentity.h"
#include "gui/common/ElidingLabel.h"
#include "gui/common/QtText.h"
#include "gui/common/Style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrion::gui {

TitlePanel::TitlePanel(QWidget* parent) : QWidget(parent) {
    setObjectName("TitlePanel");
    setFixedHeight(Height);
    // Without auto-fill, the palette's white Window colour set next would not be painted behind
    // the labels.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    code_ = new QLabel(qText(SW_Code), this);
    code_->setObjectName("L_Code");
    code_->setFont(codeFont());
    code_->setStyleSheet("color: grey");
    // A translated description too long for the strip is cut, not allowed to widen the
    // dialog.
    description_ = new ElidingLabel(this);
    description_->setObjectName("L_Description");
    description_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = description_->font();
    bold.setBold(true);
    description_->setFont(bold);
    description_->setStyleSheet("color: grey");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(0);
    layout->addWidget(code_);
    layout->addWidget(description_);
}

void TitlePanel::setDescription(const QString& text) {
    description_->setFullText(text);
}
QString TitlePanel::description() const {
    return description_->fullText();
}

} // namespace kestrion::gui

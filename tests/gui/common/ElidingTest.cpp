/*
 * Checks that text too wide for an eliding label is cut with a trailing ellipsis that fits the
 * label's width, while the full text stays available and shows as a tooltip. Widening the label
 * brings the whole text back and clears the tooltip. A title panel's long description is cut the
 * same way, so a fixed-width dialog keeps its width.
 */
#include "gui/common/ElidingLabel.h"
#include "gui/common/TitlePanel.h"
#include "GuiTestSupport.h"

#include <QVBoxLayout>

namespace kestrion::gui {

TEST(ElidingLabel, CutsWhatDoesNotFitAndCutsAgainWhenResized) {
    ElidingLabel label;
    label.resize(120, 16);
    label.show();
    const QString full = QString::fromUtf8("Anlage S\xC3\xBC"
                                           "d Halle 7 Kesselhaus Nordfl\xC3\xBCgel Linie 12");
    label.setFullText(full);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.width());
    EXPECT_EQ(label.toolTip(), full);
    EXPECT_EQ(label.fullText(), full);

    // Ten pixels beyond the full text's advance leave room for all of it, so nothing is cut and no
    // tooltip is needed.
    label.resize(label.fontMetrics().horizontalAdvance(full) + 10, 16);
    EXPECT_EQ(label.text(), full);
    EXPECT_TRUE(label.toolTip().isEmpty());

    // Shown as written, never read as markup.
    label.setFullText("<b>x</b>");
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(TitlePanel, ALongDescriptionIsCutInsteadOfWideningTheDialog) {
    QWidget dialog;
    dialog.setFixedWidth(300);
    auto* layout = new QVBoxLayout(&dialog);
    auto* title = new TitlePanel(&dialog);
    layout->addWidget(title);
    const QString longText(120, 'D');
    title->setDescription(longText);
    dialog.show();
    // The check relies on 120 characters not fitting in 300 pixels, so the description has to be
    // cut for the width to hold.
    EXPECT_EQ(dialog.width(), 300);
    auto* description = child<QLabel>(title, "L_Description");
    EXPECT_TRUE(description->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(description->toolTip(), longText);
    EXPECT_EQ(title->description(), longText);
}

} // namespace kestrion::gui

/*
 * Turns the version module's page addresses into QUrl values, takes the shown site name from the
 * home page's host, and hands URLs to QDesktopServices to open.
 */
#include "gui/common/WebLinks.h"

#include "gui/common/QtText.h"
#include "workspace/Version.h"

#include <QDesktopServices>

namespace kestrion::gui {

QUrl homePageUrl() {
    return QUrl(qText(home_page_url()));
}
QUrl downloadPageUrl() {
    return QUrl(qText(download_page_url()));
}
QString makerSiteName() {
    return homePageUrl().host();
}
void openHomePage() {
    openUrl(homePageUrl());
}
void openUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace kestrion::gui

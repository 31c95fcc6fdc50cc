/*
 * Sends one GET for the version path under base_ and turns the reply into a single
 * Check_Version_Done signal. reply_ marks a request in flight: Check_Version ignores calls while
 * it is set, and finished() clears it before emitting, so a slot may start a new check at once.
 */
#include "gui/common/VersionChecker.h"

#include "base/ModelIdentity.h"
#include "gui/common/QtText.h"
#include "workspace/Version.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kestrion::gui {

VersionChecker::VersionChecker(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), base_(qText(Maker_Host)) {}

void VersionChecker::Check_Version() {
    if (reply_) return;
    QUrl url(base_.toString() + qText(version_request_path()));
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    // Cookies are neither stored from the reply nor sent with the request.
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setRawHeader("Connection", "close");
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::finished, this, &VersionChecker::finished);
}

void VersionChecker::finished() {
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    // deleteLater only queues the deletion, so the reply can still be read below.
    reply->deleteLater();
    // Any failure (no network, time-out, error status) is an empty reply.
    const QByteArray body =
        reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    emit Check_Version_Done(version_reply_is_newer(body.toStdString()));
}

} // namespace kestrion::gui

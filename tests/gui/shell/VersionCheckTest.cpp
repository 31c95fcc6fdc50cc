/*
 * Drives VersionChecker against a local TCP server that replies with a fixed plain-text body, or
 * never replies. It checks both the request line that was sent and the boolean that
 * Check_Version_Done carries. The check helper starts one check and waits for that signal, so each
 * case finishes before the next begins. The main-window tests fire Timer_Update by hand and press
 * the options dialog's check button, then wait for the labels these paths show. They confirm that
 * the timer stops while asking and restarts at two hours, and that the dialog's own check leaves
 * the main notice hidden.
 */
#include "gui/common/VersionChecker.h"
#include "gui/shell/TFSoftOptions.h"
#include "GuiTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace kestrion::gui {
namespace {

// A version server on 127.0.0.1 that answers every request with `body`, or never answers.
class FakeVersionServer : public QObject {
public:
    // Listening on port 0 lets the system pick a free port, which url() reads back, so several
    // servers can run at once. `answer` is captured by value into both lambdas because the
    // constructor's parameter is gone by the time they run.
    explicit FakeVersionServer(QByteArray body, bool answer = true) : body_(std::move(body)) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this, answer] {
            QTcpSocket* socket = server_.nextPendingConnection();
            // The socket is the slot's context, so the connection goes away with the socket. The
            // partial head is kept as a dynamic property on that socket, so each connection
            // gathers its own bytes.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, answer] {
                // A request may arrive in pieces: answer once its head is complete.
                socket->setProperty("head",
                                    socket->property("head").toByteArray() + socket->readAll());
                const QByteArray head = socket->property("head").toByteArray();
                if (!head.contains("\r\n\r\n")) return;
                // Only the request line is recorded: everything before the first carriage return,
                // such as "GET /path HTTP/1.1".
                requests << QString::fromLatin1(head.split('\r').first());
                if (!answer) return;
                // HTTP/1.0 with no Content-Length means the body ends when the server closes the
                // connection, which disconnectFromHost does once the write has been flushed.
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body_);
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
    }
    QStringList requests;

private:
    QTcpServer server_;
    QByteArray body_;
};

// Returns false both when the signal carried false and when no signal came within five seconds; in
// the second case EXPECT_TRUE also fails the test.
bool check(VersionChecker& checker) {
    QSignalSpy done(&checker, &VersionChecker::Check_Version_Done);
    checker.Check_Version();
    EXPECT_TRUE(done.wait(5000));
    // The outer first() is the first emission and the inner first() is its first argument, read as
    // the bool the checker reports.
    return !done.isEmpty() && done.first().first().toBool();
}

} // namespace

TEST(VersionChecker, AsksForThisModelAndComparesTheReply) {
    // Only the first body reports a newer version. The prefix's case and a trailing blank vary
    // between bodies, and a body that is not a version counts as no update.
    const std::pair<QByteArray, bool> cases[] = {
        {"ver. 1.200 ", true}, {"VER. 1.100", false}, {"VER. 0.000", false}, {"Not found", false}};
    for (const auto& [body, newer] : cases) {
        FakeVersionServer server(body);
        VersionChecker checker;
        checker.setBaseUrl(server.url());
        EXPECT_EQ(check(checker), newer) << body.toStdString();
        // Qt may send a request again on a new connection; each must ask the same.
        ASSERT_FALSE(server.requests.isEmpty());
        for (const QString& request : server.requests)
            EXPECT_EQ(request, "GET /home/download/GetversionSW.asp?nomesw=CX30412 HTTP/1.1");
    }
}

TEST(VersionChecker, SilentServerAndRefusedConnectionCountAsNoUpdate) {
    FakeVersionServer silent("", false);
    VersionChecker checker;
    checker.setBaseUrl(silent.url());
    // A short timeout lets the silent server's check end well inside the five-second wait in
    // check.
    checker.setTimeoutMs(300);
    EXPECT_FALSE(check(checker));

    // Nothing is expected to listen on port 1, so this check fails by a refused connection rather
    // than by timing out.
    checker.setBaseUrl(QUrl("http://127.0.0.1:1"));
    EXPECT_FALSE(check(checker));
}

using UpdateNotice = MainWindowFixture;

TEST_F(UpdateNotice, TimerTickShowsTheNoticeAndWaitsTwoHours) {
    FakeVersionServer server("VER. 1.200");
    Settings s;
    s.Enable_Internet = s.Enable_Update = true;
    workspace.write("Kestrion.xml", settings_xml(s));
    start();
    window->versionChecker()->setBaseUrl(server.url());
    window->show();
    // Emits the timer's timeout synchronously, as if the interval had run out, so the check starts
    // without waiting.
    QMetaObject::invokeMethod(find<QTimer>("Timer_Update"), "timeout", Qt::DirectConnection);
    EXPECT_FALSE(find<QTimer>("Timer_Update")->isActive()); // stopped while asking
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("LL_Update")->isVisible(); }, 5000));
    EXPECT_TRUE(find<QLabel>("LL_Update")
                    ->text()
                    .contains("New Version Available. Click Here for more Details"));
    EXPECT_TRUE(find<QLabel>("LL_Update")->text().contains("/Home/download/download.asp#GX30412"));
    // The whole notice fits beside the picture buttons.
    EXPECT_LE(find<QLabel>("LL_Update")->sizeHint().width(), find<QLabel>("LL_Update")->width());
    EXPECT_TRUE(find<QTimer>("Timer_Update")->isActive());
    // 7200000 ms is two hours: after a reply, the timer is restarted at that interval.
    EXPECT_EQ(find<QTimer>("Timer_Update")->interval(), 7200000);
}

TEST_F(UpdateNotice, CheckOnRequestInTheOptionsDialog) {
    FakeVersionServer server("VER. 0.900");
    start();
    window->versionChecker()->setBaseUrl(server.url());
    auto& options = *find<TFSoftOptions>("FSoftOptions");
    options.show();
    // Both boxes are set before pressing the button, so the dialog's check runs with internet use
    // and updates switched on.
    child<QCheckBox>(&options, "CB_En_Con")->setChecked(true);
    child<QCheckBox>(&options, "CB_Update")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(&options, "Btn_Check_Update"), Qt::LeftButton);
    // The label is on a page that is not showing: wait for it to be shown on its page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !child<QLabel>(&options, "LL_Check_Update")->isHidden(); }, 5000));
    EXPECT_EQ(child<QLabel>(&options, "LL_Check_Update")->text(), "No Update Available");
    // The dialog's own check never moves the main window's notice.
    EXPECT_TRUE(find<QLabel>("LL_Update")->isHidden());
    options.reject();
}

} // namespace kestrion::gui

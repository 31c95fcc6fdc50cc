// The device update dialog over a scratch workspace, with a fake echo client and a fake
// updater: a small shell script in the workspace folder that notes its start. The program's
// own folder is the workspace's folder "program", empty unless a test puts an updater there.
#include "FakeEchoClient.h"
#include "gui/image/TFBoot.h"
#include "GuiTestSupport.h"
#include "image/UpdateFile.h"

#include <csignal>
#include <fstream>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

using Reply = FakeEchoClient::Reply;

// Each test gets its own workspace, state, prompter and dialog. dialog is declared after state and
// prompter, so it is destroyed before the objects it was built with.
struct BootDialog : ::testing::Test {
    TempWorkspace workspace;
    GlobalState state;
    ScriptedPrompter prompter;
    std::unique_ptr<TFBoot> dialog;
    // Kept as a plain pointer so that tests can script the fake after it has been moved into the
    // dialog.
    FakeEchoClient* echo = nullptr; // owned by the dialog

    BootDialog() {
        state.Path_App = workspace.path();
        state.Path_Master = workspace.path() / "MASTER";
        state.Path_Proj = workspace.path() / "PROJECTS" / "Plant";
        // The address each test starts from; the failure cases expect it to stay unchanged.
        state.Last_IP_Address = "192.168.2.10";
        // These four image files exist, so no missing-file check stops the update; one test
        // removes a file to see that message.
        for (const char* file : {"MASTER/Sim30412.sim", "MASTER/web_files_io_link.bin",
                                 "PROJECTS/Plant/bin/bank1.bin", "PROJECTS/Plant/bin/bank2.bin"})
            workspace.write(file, "image");
        // The updater notes its arguments and the parameter file it finds at its start.
        writeUpdater("#!/bin/sh\n"
                     "dir=$(dirname \"$0\")\n"
                     "echo \"args=$#\" > \"$dir/started.txt\"\n"
                     "cat \"$dir/Ethernet_Update.xml\" >> \"$dir/started.txt\"\n");
        dialog = std::make_unique<TFBoot>(state, prompter);
        // Nothing is written in the program folder unless a test puts an updater there, so by
        // default the copy in the workspace is the updater found.
        dialog->setProgramFolder(qPath(workspace.path() / "program"));
        auto fake = std::make_unique<FakeEchoClient>();
        // The pointer is taken before the move, because fake is empty after it.
        echo = fake.get();
        dialog->setEchoClient(std::move(fake));
        // A silent device is given up on after 200 ms instead of five seconds.
        dialog->setPingTiming({std::chrono::milliseconds(200), std::chrono::milliseconds(50),
                               std::chrono::milliseconds(10), 2});
    }

    // The updater is written under folder, which is the workspace itself when folder is empty. Its
    // permissions are replaced by read, write and execute for the owner alone.
    void writeUpdater(const std::string& script, const fs::path& folder = {}) const {
        workspace.write(folder / "Ethernet_Update", script);
        fs::permissions(workspace.path() / folder / "Ethernet_Update", fs::perms::owner_all);
    }
    std::string read(const fs::path& relative) const {
        // A missing or unreadable file reads as an empty string.
        std::ifstream in(workspace.path() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool exists(const fs::path& relative) const { return fs::exists(workspace.path() / relative); }

    template <typename T> T* find(const char* name) const { return child<T>(dialog.get(), name); }
    // The fields are named E_IP1 to E_IP4, one for each byte of the address.
    QLineEdit* field(int n) const {
        const std::string name = "E_IP" + std::to_string(n);
        return find<QLineEdit>(name.c_str());
    }
    // The update runs inside this click, and each test reads the results right after the click
    // returns.
    void clickUpdate() const { QTest::mouseClick(find<QPushButton>("Btn_Update"), Qt::LeftButton); }
    // What the user was told, as "error: ..." / "warning: ...".
    QStringList told() const {
        QStringList out;
        for (const auto& a : prompter.asked)
            out << a.kind + ": " + a.text;
        return out;
    }
};

TEST_F(BootDialog, OpensWithTheRememberedChoices) {
    // The surrounding spaces are trimmed before the address is split into its four fields.
    state.Last_IP_Address = " 10.1.2.3 ";
    state.Update_Option = 2;
    state.Update_Read_Back = false;
    dialog->show();
    EXPECT_EQ(dialog->size(), QSize(449, 230));
    EXPECT_EQ(dialog->windowTitle(), "Update Device by Ethernet (UDP)");
    EXPECT_EQ(find<QPushButton>("Btn_Update")->text(), "Execute Update Firmware");
    EXPECT_EQ(field(4)->toolTip(), "Insert fourth byte of IP Address");
    EXPECT_EQ((QStringList{field(1)->text(), field(2)->text(), field(3)->text(), field(4)->text()}),
              (QStringList{"10", "1", "2", "3"}));
    EXPECT_EQ(find<QComboBox>("CB_Update_Options")->currentIndex(), 2);
    EXPECT_EQ(find<QComboBox>("CB_Update_Options")->itemText(2), "Configuration");
    EXPECT_FALSE(find<QCheckBox>("CB_Read_Back")->isChecked());
    EXPECT_EQ(dialog->focusWidget(), field(1));
    dialog->hide();

    // An address that is not four bytes leaves the fields as they were.
    state.Last_IP_Address = "10.0.0";
    state.Update_Option = 7;
    dialog->show();
    EXPECT_EQ(field(1)->text(), "10");
    EXPECT_EQ(field(4)->text(), "3");
    EXPECT_EQ(find<QComboBox>("CB_Update_Options")->currentIndex(), 0);
    dialog->hide();

    // A part too long for its field keeps its number.
    state.Last_IP_Address = "10.1.0002.3";
    dialog->show();
    EXPECT_EQ(field(3)->text(), "2");
}

TEST_F(BootDialog, DotsMoveToTheNextFieldAndAreNeverTyped) {
    dialog->show();
    // The fields are emptied, so each typed digit builds a new number.
    for (int n = 1; n <= 4; ++n)
        field(n)->clear();
    // The final dot is typed in field 4, which has no next field, so focus stays there and no dot
    // is added.
    for (const QChar c : QStringLiteral("192.168.2.10.")) {
        QWidget* focused = dialog->focusWidget();
        ASSERT_NE(focused, nullptr);
        // Each key goes to whatever has focus at that moment, because each dot moves the focus.
        QTest::keyClick(focused, c.toLatin1());
    }
    EXPECT_EQ((QStringList{field(1)->text(), field(2)->text(), field(3)->text(), field(4)->text()}),
              (QStringList{"192", "168", "2", "10"}));
    EXPECT_EQ(dialog->focusWidget(), field(4));
}

TEST_F(BootDialog, AnsweringDeviceGetsTheParameterFileAndTheUpdaterStarts) {
    state.Update_Option = 0;
    // BACnet type 1 reaches the parameter file as the fourth value of the request below.
    dialog->setBACnetType(1);
    dialog->show();
    // Only the last byte changes, so the device asked is 192.168.2.77.
    field(4)->setText("77");
    find<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    find<QCheckBox>("CB_Read_Back")->setChecked(false);
    clickUpdate();

    EXPECT_EQ(told(), QStringList{"information: The update program " +
                                  qPath(workspace.path() / "Ethernet_Update") + " has finished."});
    EXPECT_EQ(echo->hosts, std::vector<std::string>{"192.168.2.77"});
    // ping_res is 1 after an answer; the failure cases show 2 for a device that does not answer
    // and 0 when the echo test could not be run.
    EXPECT_EQ(dialog->ping_res(), 1);
    // The expected file is built with the same function from the same values (option 2, no read
    // back, type 1, the master and project folders), so what is checked is what gets written, not
    // the file's format.
    const UpdateRequest request{"192.168.2.77", 2, false, 1, state.Path_Master, state.Path_Proj};
    const std::string parameters = Compile_XML_Parameter_New_Boot(request);
    EXPECT_EQ(read("Ethernet_Update.xml"), parameters);
    // Started without arguments, after the parameter file was in place.
    EXPECT_EQ(read("started.txt"), "args=0\n" + parameters);
    // The choices are stored after an update that ran; WhatTheEchoTestFoundDecidesTheMessage
    // expects the address to stay unchanged after a failed echo test.
    EXPECT_EQ(state.Last_IP_Address, "192.168.2.77");
    EXPECT_EQ(state.Update_Option, 2);
    EXPECT_FALSE(state.Update_Read_Back);
    // The dialog stays open for another update.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(BootDialog, WhatTheEchoTestFoundDecidesTheMessage) {
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        Result host;
        std::optional<int> failingRequest;
        int ping_res;
        QString told;
    };
    // replies scripts what the fake answers, host makes the address unusable or refused, and
    // failingRequest makes sending fail.
    const std::vector<Case> cases = {
        {"silent device", {Reply::Silent}, {}, {}, 2, "warning: Device Not Found!"},
        {"answers without data", {Reply::Empty}, {}, {}, 2, "warning: Device Not Found!"},
        {"address that does not read",
         {},
         Result::unusable("\"192.168.2.x\" is not an IPv4 address"),
         {},
         0,
         "error: Error!!! Check the Ip Address\n\n\"192.168.2.x\" is not an IPv4 address"},
        {"request that cannot be sent",
         {},
         {},
         1,
         0,
         "error: Error!!! Check the Ip Address\n\nNetwork is unreachable"},
        {"pinging not permitted",
         {},
         Result::refused("raw socket: Operation not permitted"),
         {},
         0,
         "error: Error!!! The device cannot be tested: this system does not allow the "
         "configurator to send ICMP echo requests (ping). raw socket: Operation not permitted"},
    };
    dialog->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake is reset before each case, including its request count, so failingRequest
        // counts from this click.
        prompter.asked.clear();
        echo->replies = c.replies;
        echo->host_result = c.host;
        echo->failing_request = c.failingRequest;
        echo->requests = 0;
        clickUpdate();
        EXPECT_EQ(told(), QStringList{c.told});
        EXPECT_EQ(dialog->ping_res(), c.ping_res);
        // No case reaches the updater: no parameter file is written, nothing is started, and the
        // address stays at 192.168.2.10.
        EXPECT_FALSE(exists("Ethernet_Update.xml"));
        EXPECT_FALSE(exists("started.txt"));
        EXPECT_EQ(state.Last_IP_Address, "192.168.2.10");
        EXPECT_TRUE(dialog->isEnabled());
    }
}

TEST_F(BootDialog, MissingFilesAreNamedBeforeTheDeviceIsAsked) {
    // Option 1 needs this file. echo->hosts staying empty shows that the update stops before the
    // device is pinged.
    fs::remove(workspace.path() / "MASTER/web_files_io_link.bin");
    dialog->show();
    find<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    clickUpdate();
    EXPECT_EQ(told(), QStringList{"error: Error!!! The file " +
                                  qPath(state.Path_Master / "web_files_io_link.bin") +
                                  " is missing: the update is not started."});
    EXPECT_TRUE(echo->hosts.empty());

    // The configuration alone does not need it; but it needs the updater, and the message
    // names each place it was looked for.
    prompter.asked.clear();
    // With the workspace updater removed and nothing in the program folder, neither place has an
    // updater.
    fs::remove(workspace.path() / "Ethernet_Update");
    find<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    clickUpdate();
    EXPECT_EQ(told(),
              QStringList{"error: Error!!! The update program was found neither beside "
                          "the program (" +
                          qPath(workspace.path() / "program" / "Ethernet_Update") +
                          ") nor in the workspace (" + qPath(workspace.path() / "Ethernet_Update") +
                          "): the update is not started."});
    // A workspace that is the program's folder is one place.
    prompter.asked.clear();
    // The program folder is now the workspace itself, so only one place is named in the message.
    dialog->setProgramFolder(qPath(workspace.path()));
    clickUpdate();
    EXPECT_EQ(told(), QStringList{"error: Error!!! The update program " +
                                  qPath(workspace.path() / "Ethernet_Update") +
                                  " was not found: the update is not started."});
    EXPECT_TRUE(echo->hosts.empty());
    EXPECT_FALSE(exists("Ethernet_Update.xml"));
}

TEST_F(BootDialog, TheUpdaterIsLookedForBesideTheProgramThenInTheWorkspace) {
    // The updater that runs notes the parameter file it finds beside itself.
    const std::string updater = "#!/bin/sh\ncat \"$(dirname \"$0\")/Ethernet_Update.xml\" > "
                                "\"$(dirname \"$0\")/started.txt\"\n";
    struct Case {
        const char* what;
        bool inProgramFolder;
        bool inWorkspace;
        const char* runs; // the folder, under the workspace, of the updater that runs
    };
    const Case cases[] = {
        {"beside the program only", true, false, "program"},
        {"in both places", true, true, "program"},
        {"in the workspace only", false, true, ""},
    };
    dialog->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files left by the previous case are removed from both folders; fs::remove returns false
        // without an error when a file does not exist.
        for (const char* folder : {"program", ""}) {
            fs::remove(workspace.path() / folder / "Ethernet_Update");
            fs::remove(workspace.path() / folder / "Ethernet_Update.xml");
            fs::remove(workspace.path() / folder / "started.txt");
        }
        if (c.inProgramFolder) writeUpdater(updater, "program");
        if (c.inWorkspace) writeUpdater(updater);
        prompter.asked.clear();
        clickUpdate();
        // ASSERT ends this case unless exactly one information message was given, because
        // otherwise the reads below would say nothing useful.
        ASSERT_EQ(prompter.texts("information").size(), 1) << told().join('\n').toStdString();
        // An empty runs reads from the workspace root. A missing file reads as empty, so a
        // parameter file written somewhere else fails the check below.
        const std::string parameters = read(fs::path(c.runs) / "Ethernet_Update.xml");
        EXPECT_FALSE(parameters.empty());
        EXPECT_EQ(read(fs::path(c.runs) / "started.txt"), parameters);
        // Nothing is written beside the updater that was not started.
        const fs::path other = std::string(c.runs).empty() ? "program" : "";
        EXPECT_FALSE(exists(other / "Ethernet_Update.xml"));
        EXPECT_FALSE(exists(other / "started.txt"));
    }
}

TEST_F(BootDialog, HowTheUpdaterEndedIsTold) {
    const QString program = qPath(workspace.path() / "Ethernet_Update");
    struct Case {
        const char* script;
        QString told;
    };
    const Case cases[] = {
        {"exit 0", "information: The update program " + program + " has finished."},
        {"exit 3", "error: Error!!! The update program " + program + " failed with exit code 3."},
        {"kill -9 $$", "error: Error!!! The update program " + program +
                           " was stopped by signal 9 before it finished."},
        // It outlives the wait and keeps running; the test ends it afterwards.
        {"echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 30",
         "warning: The update program " + program +
             " is still running after 1 s: the configurator no longer waits for it. Check the "
             "device before you use it."},
    };
    // A 1000 ms limit, so the script that sleeps passes it and the message says 1 s.
    dialog->setUpdaterTimeoutMs(1000);
    dialog->show();
    QApplication::processEvents();
    // The size before any status line is shown, kept for the comparison at the end.
    const QSize opened = dialog->size();
    auto* status = find<QLabel>("L_Status");
    EXPECT_FALSE(status->isVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        writeUpdater(std::string("#!/bin/sh\n") + c.script + "\n");
        prompter.asked.clear();
        clickUpdate();
        EXPECT_EQ(told(), QStringList{c.told});
        // The status line keeps saying it under the options.
        EXPECT_TRUE(status->isVisible());
        // section(": ", 1) drops the "kind: " prefix and keeps the rest of the message, later
        // colons included.
        EXPECT_EQ(status->text(), c.told.section(": ", 1));
    }
    // The pid was written by the last script just before exec, so it belongs to the sleep that is
    // still running; it is killed so that it does not outlive the test.
    const qint64 pid = QString::fromStdString(read("pid")).trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    // The next opening starts without it: no taller than it opened, or than its contents
    // need without the line.
    dialog->hide();
    dialog->show();
    QApplication::processEvents();
    EXPECT_FALSE(status->isVisible());
    // The dialog must be back at its first opened size, unless its contents now need more.
    EXPECT_EQ(dialog->size(), opened.expandedTo(dialog->minimumSizeHint()));
}

TEST_F(BootDialog, TheDialogTakesInputAgainBeforeItTellsHowTheUpdateEnded) {
    // Notes whether the dialog took input when each message was shown.
    struct Noting final : Prompter {
        std::vector<bool> enabled;
        void note(QWidget* parent) { enabled.push_back(parent && parent->isEnabled()); }
        void error(QWidget* p, const QString&) override { note(p); }
        void warning(QWidget* p, const QString&) override { note(p); }
        void information(QWidget* p, const QString&) override { note(p); }
        bool yesNo(QWidget*, const QString&) override { return false; }
        Answer yesNoCancel(QWidget*, const QString&) override { return Answer::Cancel; }
        QString openFile(QWidget*, const QString&, const QString&, const QString&) override {
            return {};
        }
        QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
            return {};
        }
    } noting;
    // A second dialog that reports to noting; the fixture's dialog is never shown in this test.
    TFBoot boot(state, noting);
    boot.setProgramFolder(qPath(workspace.path() / "program"));
    boot.setEchoClient(std::make_unique<FakeEchoClient>());
    boot.show();
    // exit 0 produces an information message and exit 1 an error message; the dialog must be
    // enabled when each of them is shown.
    for (const char* script : {"exit 0", "exit 1"}) {
        writeUpdater(std::string("#!/bin/sh\n") + script + "\n");
        QTest::mouseClick(child<QPushButton>(&boot, "Btn_Update"), Qt::LeftButton);
    }
    EXPECT_EQ(noting.enabled, (std::vector<bool>{true, true}));
}

TEST_F(BootDialog, TypedTextSurvivesMinimiseAndRestore) {
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // These values differ from the remembered ones that the hide and show below bring back.
    field(4)->setText("77");
    find<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    find<QCheckBox>("CB_Read_Back")->setChecked(false);
    dialog->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isMinimized(); }));
    dialog->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isMinimized(); }));
    QApplication::processEvents();
    EXPECT_EQ(field(4)->text(), "77");
    EXPECT_EQ(find<QComboBox>("CB_Update_Options")->currentIndex(), 1);
    EXPECT_FALSE(find<QCheckBox>("CB_Read_Back")->isChecked());
    // Closing and opening again starts from the remembered choices.
    dialog->hide();
    // Hiding and showing again reloads the fields from state, which no update has changed.
    dialog->show();
    EXPECT_EQ(field(4)->text(), "10");
    EXPECT_EQ(find<QComboBox>("CB_Update_Options")->currentIndex(), 0);
    EXPECT_TRUE(find<QCheckBox>("CB_Read_Back")->isChecked());
}

TEST_F(BootDialog, AnUpdaterThatCannotStartIsReported) {
    workspace.write("elsewhere/Ethernet_Update", "#!/bin/sh\n");
    const fs::path program = workspace.path() / "elsewhere/Ethernet_Update";
    // Readable and writable but not executable, so starting it fails.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    // This path takes the place of the search in the program folder and the workspace.
    dialog->setUpdaterProgram(qPath(program));
    dialog->show();
    clickUpdate();
    ASSERT_EQ(prompter.asked.size(), 1U);
    EXPECT_EQ(prompter.asked[0].kind, "error");
    EXPECT_TRUE(prompter.asked[0].text.startsWith("Error!!! The update program " + qPath(program) +
                                                  " could not be started: "))
        << prompter.asked[0].text.toStdString();
    // The message is longer than its prefix, so a reason follows the prefix.
    EXPECT_GT(prompter.asked[0].text.size(),
              QString("Error!!! The update program " + qPath(program) + " could not be started: ")
                  .size());
}

TEST_F(BootDialog, AParameterFileThatCannotBeWrittenStopsTheUpdate) {
    // The parameter file goes beside the updater; a folder in its place cannot be replaced.
    fs::create_directories(workspace.path() / "Ethernet_Update.xml");
    dialog->show();
    // The click tries to write the parameter file, finds a directory at that path, and stops.
    clickUpdate();
    ASSERT_EQ(prompter.asked.size(), 1U);
    EXPECT_EQ(prompter.asked[0].kind, "error");
    EXPECT_TRUE(prompter.asked[0].text.startsWith("Error!!! The file " +
                                                  qPath(workspace.path() / "Ethernet_Update.xml") +
                                                  " could not be written: "))
        << prompter.asked[0].text.toStdString();
    // The updater was never started.
    EXPECT_FALSE(exists("started.txt"));
}

TEST_F(BootDialog, WindowsKeepRunningButTakeNoInputWhileItWaits) {
    // The device answers each request after four looks (about 40 ms); the updater runs for
    // 1.5 s. The wait for an answer is long, so that a loaded machine, where a look takes
    // longer, never counts the answer as missing.
    echo->looks_before_reply = 4;
    dialog->setPingTiming(
        {std::chrono::seconds{60}, std::chrono::seconds{30}, std::chrono::milliseconds{10}, 2});
    writeUpdater("#!/bin/sh\nsleep 1.5\necho done > \"$(dirname \"$0\")/started.txt\"\n");
    dialog->show();
    struct Seen {
        bool enabled = true;
        bool busyCursor = false;
    };
    std::vector<Seen> seen;
    // What the status line said meanwhile, each text once.
    QStringList status;
    // Fires every 20 ms while clickUpdate is running, which is only possible if the dialog keeps
    // events flowing during the echo test and the updater's run.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        seen.push_back(
            {dialog->isEnabled(), QApplication::overrideCursor() &&
                                      QApplication::overrideCursor()->shape() == Qt::BusyCursor});
        auto* line = find<QLabel>("L_Status");
        // A status text is recorded only when it differs from the one recorded last.
        if (line->isVisible() && (status.isEmpty() || status.back() != line->text()))
            status << line->text();
    });
    probe.start(20);
    clickUpdate();
    probe.stop();
    const QString program = qPath(workspace.path() / "Ethernet_Update");
    EXPECT_EQ(told(), QStringList{"information: The update program " + program + " has finished."});
    const QString running = "The update program " + program +
                            " is running: %1 s waited (the configurator waits at most 150 s).";
    // The running line counts whole seconds, so a run of 1.5 s shows 0 and then 1.
    EXPECT_EQ(status, (QStringList{"Testing the device at 192.168.2.10 with an echo request...",
                                   running.arg(0), running.arg(1)}));
    EXPECT_EQ(read("started.txt"), "done\n");
    // Timers ran during the echo test and the updater's run, with the dialog closed to input.
    ASSERT_GE(seen.size(), 6U);
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.enabled);
        EXPECT_TRUE(s.busyCursor);
    }
    // After the update the dialog takes input again and the busy cursor is gone.
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace kestrion::gui

// The device update dialog over a scratch workspace, with a fake echo client and a fake
// updater: a small shell script in the program folder that notes its start.
#include "FakeEchoClient.h"
#include "gui/image/TFBoot.h"
#include "GuiTestSupport.h"
#include "image/UpdateFile.h"

#include <fstream>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

using Reply = FakeEchoClient::Reply;

struct BootDialog : ::testing::Test {
    TempWorkspace workspace;
    GlobalState state;
    ScriptedPrompter prompter;
    std::unique_ptr<TFBoot> dialog;
    FakeEchoClient* echo = nullptr; // owned by the dialog

    BootDialog() {
        state.Path_App = workspace.path();
        state.Path_Master = workspace.path() / "MASTER";
        state.Path_Proj = workspace.path() / "PROJECTS" / "Plant";
        state.Last_IP_Address = "192.168.2.10";
        for (const char* file : {"MASTER/Sim30412.sim", "MASTER/web_files_io_link.bin",
                                 "PROJECTS/Plant/bin/bank1.bin", "PROJECTS/Plant/bin/bank2.bin"})
            workspace.write(file, "image");
        // The updater notes its arguments and the parameter file it finds at its start.
        writeUpdater("#!/bin/sh\n"
                     "dir=$(dirname \"$0\")\n"
                     "echo \"args=$#\" > \"$dir/started.txt\"\n"
                     "cat \"$dir/Ethernet_Update.xml\" >> \"$dir/started.txt\"\n");
        dialog = std::make_unique<TFBoot>(state, prompter);
        auto fake = std::make_unique<FakeEchoClient>();
        echo = fake.get();
        dialog->setEchoClient(std::move(fake));
        // A silent device is given up on after 200 ms instead of five seconds.
        dialog->setPingTiming({std::chrono::milliseconds(200), std::chrono::milliseconds(50),
                               std::chrono::milliseconds(10), 2});
    }

    void writeUpdater(const std::string& script) const {
        workspace.write("Ethernet_Update", script);
        fs::permissions(workspace.path() / "Ethernet_Update", fs::perms::owner_all);
    }
    std::string read(const fs::path& relative) const {
        std::ifstream in(workspace.path() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool exists(const fs::path& relative) const { return fs::exists(workspace.path() / relative); }

    template <typename T> T* find(const char* name) const { return child<T>(dialog.get(), name); }
    QLineEdit* field(int n) const {
        const std::string name = "E_IP" + std::to_string(n);
        return find<QLineEdit>(name.c_str());
    }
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
    for (int n = 1; n <= 4; ++n)
        field(n)->clear();
    for (const QChar c : QStringLiteral("192.168.2.10.")) {
        QWidget* focused = dialog->focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, c.toLatin1());
    }
    EXPECT_EQ((QStringList{field(1)->text(), field(2)->text(), field(3)->text(), field(4)->text()}),
              (QStringList{"192", "168", "2", "10"}));
    EXPECT_EQ(dialog->focusWidget(), field(4));
}

TEST_F(BootDialog, AnsweringDeviceGetsTheParameterFileAndTheUpdaterStarts) {
    state.Update_Option = 0;
    dialog->setBACnetType(1);
    dialog->show();
    field(4)->setText("77");
    find<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    find<QCheckBox>("CB_Read_Back")->setChecked(false);
    clickUpdate();

    EXPECT_EQ(told(), QStringList{});
    EXPECT_EQ(echo->hosts, std::vector<std::string>{"192.168.2.77"});
    EXPECT_EQ(dialog->ping_res(), 1);
    const UpdateRequest request{"192.168.2.77", 2, false, 1, state.Path_Master, state.Path_Proj};
    const std::string parameters = Compile_XML_Parameter_New_Boot(request);
    EXPECT_EQ(read("Ethernet_Update.xml"), parameters);
    // Started without arguments, after the parameter file was in place.
    EXPECT_EQ(read("started.txt"), "args=0\n" + parameters);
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
        prompter.asked.clear();
        echo->replies = c.replies;
        echo->host_result = c.host;
        echo->failing_request = c.failingRequest;
        echo->requests = 0;
        clickUpdate();
        EXPECT_EQ(told(), QStringList{c.told});
        EXPECT_EQ(dialog->ping_res(), c.ping_res);
        EXPECT_FALSE(exists("Ethernet_Update.xml"));
        EXPECT_FALSE(exists("started.txt"));
        EXPECT_EQ(state.Last_IP_Address, "192.168.2.10");
        EXPECT_TRUE(dialog->isEnabled());
    }
}

TEST_F(BootDialog, MissingFilesAreNamedBeforeTheDeviceIsAsked) {
    fs::remove(workspace.path() / "MASTER/web_files_io_link.bin");
    dialog->show();
    find<QComboBox>("CB_Update_Options")->setCurrentIndex(1);
    clickUpdate();
    EXPECT_EQ(told(), QStringList{"error: Error!!! The file " +
                                  qPath(state.Path_Master / "web_files_io_link.bin") +
                                  " is missing: the update is not started."});
    EXPECT_TRUE(echo->hosts.empty());

    // The configuration alone does not need it; but it needs the updater.
    prompter.asked.clear();
    fs::remove(workspace.path() / "Ethernet_Update");
    find<QComboBox>("CB_Update_Options")->setCurrentIndex(2);
    clickUpdate();
    EXPECT_EQ(told(), QStringList{"error: Error!!! The update program " +
                                  qPath(workspace.path() / "Ethernet_Update") +
                                  " was not found: the update is not started."});
    EXPECT_TRUE(echo->hosts.empty());
    EXPECT_FALSE(exists("Ethernet_Update.xml"));
}

TEST_F(BootDialog, AnUpdaterThatCannotStartIsReported) {
    workspace.write("elsewhere/Ethernet_Update", "#!/bin/sh\n");
    const fs::path program = workspace.path() / "elsewhere/Ethernet_Update";
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    dialog->setUpdaterProgram(qPath(program));
    dialog->show();
    clickUpdate();
    ASSERT_EQ(prompter.asked.size(), 1U);
    EXPECT_EQ(prompter.asked[0].kind, "error");
    EXPECT_TRUE(prompter.asked[0].text.startsWith("Error!!! The update program " + qPath(program) +
                                                  " could not be started: "))
        << prompter.asked[0].text.toStdString();
    EXPECT_GT(prompter.asked[0].text.size(),
              QString("Error!!! The update program " + qPath(program) + " could not be started: ")
                  .size());
}

TEST_F(BootDialog, AParameterFileThatCannotBeWrittenStopsTheUpdate) {
    dialog->setUpdaterProgram(qPath(workspace.path() / "Ethernet_Update"));
    state.Path_App = workspace.path() / "gone";
    dialog->show();
    clickUpdate();
    ASSERT_EQ(prompter.asked.size(), 1U);
    EXPECT_EQ(prompter.asked[0].kind, "error");
    EXPECT_TRUE(prompter.asked[0].text.startsWith("Error!!! The file " +
                                                  qPath(state.Path_App / "Ethernet_Update.xml") +
                                                  " could not be written: "))
        << prompter.asked[0].text.toStdString();
    EXPECT_FALSE(exists("started.txt"));
}

TEST_F(BootDialog, WindowsKeepRunningButTakeNoInputWhileItWaits) {
    // The device answers each request after 40 ms; the updater runs for 300 ms.
    echo->looks_before_reply = 4;
    writeUpdater("#!/bin/sh\nsleep 0.3\necho done > \"$(dirname \"$0\")/started.txt\"\n");
    dialog->show();
    struct Seen {
        bool enabled = true;
        bool busyCursor = false;
    };
    std::vector<Seen> seen;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        seen.push_back(
            {dialog->isEnabled(), QApplication::overrideCursor() &&
                                      QApplication::overrideCursor()->shape() == Qt::BusyCursor});
    });
    probe.start(20);
    clickUpdate();
    probe.stop();
    EXPECT_EQ(told(), QStringList{});
    EXPECT_EQ(read("started.txt"), "done\n");
    // Timers ran during the echo test and the updater's run, with the dialog closed to input.
    ASSERT_GE(seen.size(), 6U);
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.enabled);
        EXPECT_TRUE(s.busyCursor);
    }
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace kestrion::gui

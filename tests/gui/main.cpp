// Test runner of the window tests: a QApplication under the offscreen platform unless a
// display is asked for, so the same binary can show its windows when run by hand.
//
// The offscreen screen is 1280 x 720 logical pixels: the smallest screen the windows are
// made for (a 1920 x 1080 screen at 150 % scaling), so every window test also runs where
// space is tight.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <QApplication>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    std::filesystem::path screenConfig;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        screenConfig = std::filesystem::temp_directory_path() /
                       ("kestrion-gui-screen-" + std::to_string(getpid()) + ".json");
        std::ofstream(screenConfig)
            << R"({"screens": [{"name": "Test", "x": 0, "y": 0, "width": 1280, "height": 720,)"
            << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QByteArray(screenConfig.c_str()));
    }
    QApplication app(argc, argv);
    if (!screenConfig.empty()) {
        std::error_code ignored;
        std::filesystem::remove(screenConfig, ignored);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

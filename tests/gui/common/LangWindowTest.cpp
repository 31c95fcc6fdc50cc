#include "gui/common/LangWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QStringList>

namespace kestrion::gui {
namespace {

struct Recorder : LangWindow {
    Recorder(QStringList& log, QString name) : log_(log), name_(std::move(name)) {}
    void Set_Lang() override {
        log_ << name_;
        if (onSetLang) onSetLang();
    }
    std::function<void()> onSetLang;

private:
    QStringList& log_;
    QString name_;
};

} // namespace

TEST(LangWindow, ChangeLanguageReachesTheLivingWindowsInCreationOrder) {
    const size_t before = lang_windows().size();
    QStringList log;
    auto a = std::make_unique<Recorder>(log, "a");
    auto b = std::make_unique<Recorder>(log, "b");
    auto c = std::make_unique<Recorder>(log, "c");
    Change_Language_Of_All_Windows();
    EXPECT_EQ(log, (QStringList{"a", "b", "c"}));

    // A closed window leaves the list; a new one joins at the end.
    b.reset();
    auto d = std::make_unique<Recorder>(log, "d");
    log.clear();
    Change_Language_Of_All_Windows();
    EXPECT_EQ(log, (QStringList{"a", "c", "d"}));

    // A window closed while the texts change is not reached any more.
    a->onSetLang = [&] { c.reset(); };
    log.clear();
    Change_Language_Of_All_Windows();
    EXPECT_EQ(log, (QStringList{"a", "d"}));
    a.reset();
    d.reset();
    EXPECT_EQ(lang_windows().size(), before);
}

} // namespace kestrion::gui

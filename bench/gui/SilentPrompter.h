#pragma once
#include "gui/common/Prompter.h"

namespace kestrion::bench {

// Says nothing and counts what it was asked to say: a benchmark's project is complete and
// valid, so anything said means the benchmark measures the wrong path.
struct SilentPrompter final : gui::Prompter {
    int said = 0;
    void error(QWidget*, const QString&) override { ++said; }
    void warning(QWidget*, const QString&) override { ++said; }
    void information(QWidget*, const QString&) override { ++said; }
    bool yesNo(QWidget*, const QString&) override { return ++said, false; }
    Answer yesNoCancel(QWidget*, const QString&) override { return ++said, Answer::Cancel; }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};

} // namespace kestrion::bench

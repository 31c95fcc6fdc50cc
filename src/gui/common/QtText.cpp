/*
 * Converts text and paths between the core's std::string and std::filesystem forms and QString,
 * with UTF-8 as the byte form. Paths go through wide strings on Windows and through u8string
 * elsewhere.
 */
#include "gui/common/QtText.h"

#include <QByteArray>

namespace kestrion::gui {

QString qText(std::string_view utf8) {
    // The size is passed, so the view needs no terminating zero and zero bytes inside it are kept.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string utf8Text(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

#ifdef _WIN32
// Windows names files in UTF-16, as QString does: no code page on the way.
QString qPath(const std::filesystem::path& path) {
    return QString::fromStdWString(path.wstring());
}
std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdWString());
}
#else
QString qPath(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(name.data()),
                             static_cast<qsizetype>(name.size()));
}
std::filesystem::path fsPath(const QString& path) {
    const QByteArray bytes = path.toUtf8();
    // The bytes become char8_t, so the path constructor reads them as UTF-8.
    return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
}
#endif

} // namespace kestrion::gui

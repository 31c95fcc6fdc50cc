#pragma once
#include <filesystem>
#include <QString>
#include <string>
#include <string_view>

namespace kestrion::gui {

// The one crossing between the core's text and paths and Qt's. Core text is UTF-8;
// paths go through the system's own wide form on Windows and UTF-8 elsewhere, so a folder
// named "Anlage é€𝄞" arrives on disk as the user typed it.
QString qText(std::string_view utf8);
std::string utf8Text(const QString& text);
QString qPath(const std::filesystem::path& path);
std::filesystem::path fsPath(const QString& path);

} // namespace kestrion::gui

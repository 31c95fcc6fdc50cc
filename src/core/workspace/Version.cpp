/*
 * Compares the program's version with the one a server reports, and builds the request path and
 * web addresses for that check. Conv_Version turns a version text into a four-digit number, and
 * version_reply_is_newer compares the two numbers.
 */
#include "workspace/Version.h"

#include "base/ModelIdentity.h"
#include "base/StringUtil.h"

namespace kestrion {
// Takes the part after the first blank, or the whole text when there is none. For example, "Ver.
// 1.234" becomes "1.234", and digits "1234" give 1234. Characters after the fifth are ignored, and
// the one at position 1 is not checked.
int Conv_Version(std::string_view text) {
    const size_t blank = text.find(' ');
    const std::string_view version =
        trim_blanks(blank == std::string_view::npos ? text : text.substr(blank + 1));
    if (version.size() < 5) return -1;
    // Digits 1, 3, 4 and 5: the point at position 2 is skipped.
    const std::string digits{version[0], version[2], version[3], version[4]};
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    return static_cast<int>(*parse_integer(digits));
}

bool version_reply_is_newer(std::string_view reply) {
    const std::string upper = [&] {
        std::string s(trim(reply));
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return s;
    }();
    // The comparison ignores case, so "ver. 0.000" also counts as no version.
    if (upper.empty() || upper == "VER. 0.000") return false;
    const int local = Conv_Version(Program_Version);
    const int remote = Conv_Version(trim_blanks(reply));
    // If either version cannot be read, no newer version is reported.
    if (local < 0 || remote < 0) return false;
    return remote > local;
}

std::string version_request_path() {
    return "/home/download/GetversionSW.asp?nomesw=" + std::string(SW_Code);
}

std::string download_page_url() {
    return std::string(Maker_Host) + "/Home/download/download.asp#" + Get_HW_Code();
}

std::string home_page_url() {
    return std::string(Maker_Host) + "/HOME/default.asp?frompg=" + std::string(SW_Code);
}

} // namespace kestrion

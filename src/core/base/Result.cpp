/*
 * Formats a failed Result as one line, putting the known location parts before the reason and the
 * byte offset after it.
 */
#include "base/Result.h"

namespace kestrion {

std::string Result::message() const {
    if (ok()) return {};
    std::string out;
    if (!where_.file.empty()) out += where_.file + ": ";
    if (!where_.element.empty()) out += where_.element + ": ";
    out += reason_;
    if (where_.offset) out += " (at byte " + std::to_string(*where_.offset) + ")";
    return out;
}

} // namespace kestrion

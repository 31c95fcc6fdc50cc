/*
 * Turns a failed project-file read into one error finding, and gives none when the read worked.
 */
#include "bacnet/FileNotices.h"

#include "texts/MessageFormat.h"

namespace kestrion {

std::optional<Finding> file_problem(const Result& problem, const TextTable& texts, int notXmlText,
                                    int unreadableText) {
    if (problem) return std::nullopt;
    // Malformed and Unusable take the plain text; every other failure kind passes its reason in.
    if (problem.kind() == Result::Kind::Malformed || problem.kind() == Result::Kind::Unusable)
        return make_finding(texts, notXmlText, Severity::Error);
    return make_finding(texts, unreadableText, Severity::Error, {problem.reason()});
}

} // namespace kestrion

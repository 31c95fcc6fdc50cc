#pragma once
// Tests that read the sample files beside the checkout (../shared) skip when they are not
// there, so that a checkout alone still tests green; under CI (CI=true) a missing folder
// fails instead, because a green CI run must have read them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace kestrion::test {

inline bool running_in_ci() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

} // namespace kestrion::test

// Ends the test when `missing` holds: a skip, or under CI a failure saying what is missing.
#define SKIP_WITHOUT_SHARED_FILES(missing, what)                                                   \
    if (missing) {                                                                                 \
        if (::kestrion::test::running_in_ci())                                                     \
            FAIL() << what << " (CI=true: the sample files must be beside the checkout)";          \
        else                                                                                       \
            GTEST_SKIP() << what;                                                                  \
    }

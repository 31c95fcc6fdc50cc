#pragma once

namespace kestrion {

// The decimal mark of the user's number format: "," or ".". Any other mark, or a format
// that cannot be read, gives ",".
char Get_Decimal_Separator();

// The same rule over a mark already read (its first character counts), for the platform
// code and for tests.
char decimal_separator_from(const char* mark);

} // namespace kestrion

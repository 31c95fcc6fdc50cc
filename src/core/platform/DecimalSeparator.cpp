#include "platform/DecimalSeparator.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

namespace kestrion {

char decimal_separator_from(const char* mark) {
    if (mark && (mark[0] == ',' || mark[0] == '.')) return mark[0];
    return ',';
}

char Get_Decimal_Separator() {
#ifdef _WIN32
    char mark[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, mark, sizeof mark) == 0) return ',';
    return decimal_separator_from(mark);
#else
    // The user's numeric locale from the environment, read without touching the process's
    // own locale (which number parsing elsewhere relies on).
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return ',';
    const char mark = decimal_separator_from(nl_langinfo_l(RADIXCHAR, user));
    freelocale(user);
    return mark;
#endif
}

} // namespace kestrion

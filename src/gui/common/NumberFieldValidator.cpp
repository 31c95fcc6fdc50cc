#include "gui/common/NumberFieldValidator.h"

#include <algorithm>

namespace kestrion::gui {
namespace {

qsizetype digitCount(long long n) {
    qsizetype digits = 1;
    for (n = n < 0 ? -n : n; n >= 10; n /= 10)
        ++digits;
    return digits;
}

} // namespace

NumberFieldValidator::NumberFieldValidator(long long low, long long high, QObject* parent,
                                           int maxParts)
    : QValidator(parent), low_(low), high_(high),
      maxDigits_(std::max(digitCount(low), digitCount(high))), maxParts_(std::max(maxParts, 1)) {}

QValidator::State NumberFieldValidator::validate(QString& input, int& /*pos*/) const {
    if (!input.contains(u'.')) return validateNumber(input);
    const auto parts = QStringView(input).split(u'.');
    if (parts.size() > maxParts_) return Invalid;
    for (QStringView part : parts)
        if (validateNumber(part) == Invalid) return Invalid;
    return Intermediate;
}

QValidator::State NumberFieldValidator::validateNumber(QStringView input) const {
    if (input.isEmpty()) return Intermediate;
    const bool negative = input.front() == u'-';
    const QStringView digits = input.mid(negative || input.front() == u'+' ? 1 : 0);
    if (digits.isEmpty()) return Intermediate; // a sign, the digits still to come
    if (digits.size() > maxDigits_) return Invalid;
    // Only ASCII digits: the checks do not read other scripts' digits.
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return Invalid;
    const long long magnitude = digits.toLongLong();
    const long long value = negative ? -magnitude : magnitude;
    // More digits move a number further from zero: past the far end there is no way back.
    if ((value > high_ && value >= 0) || (value < low_ && value < 0)) return Invalid;
    if (value < low_ || value > high_) return Intermediate;
    return Acceptable;
}

} // namespace kestrion::gui

#pragma once
#include <QValidator>

namespace kestrion::gui {

// Lets a field hold only what a range check can pass, as the checks read numbers: an
// optional sign and decimal digits, no more digits than the range's widest end needs. An
// empty field, a sign alone and a value below the range stay typeable on the way to a
// valid one; what no further typing can bring into the range is refused. The check
// remains the last word (it also refuses single values inside the range).
//
// With maxParts above 1 the field also takes up to that many such numbers separated by
// dots (an address pasted into an octet field, for the owner to spread over that field
// and the ones after it); such a text is never a value of its own, so it counts as Intermediate.
class NumberFieldValidator : public QValidator {
    Q_OBJECT
public:
    NumberFieldValidator(long long low, long long high, QObject* parent = nullptr,
                         int maxParts = 1);
    State validate(QString& input, int& pos) const override;

private:
    State validateNumber(QStringView input) const;

    long long low_;
    long long high_;
    qsizetype maxDigits_;
    int maxParts_;
};

} // namespace kestrion::gui

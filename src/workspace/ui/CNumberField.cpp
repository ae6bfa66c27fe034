/*
 * A spin box whose typed text must be digits, with a leading minus allowed only when the range
 * goes below zero. validate replaces a number above the range with the maximum, and every change
 * of the editor's text is passed on as TextEdited.
 */
#include "workspace/ui/CNumberField.h"

#include <QLineEdit>

#include <algorithm>
#include <climits>

CNumberField::CNumberField(int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &CNumberField::TextEdited);
}

bool CNumberField::IsEmpty() const
{
    const QString text = lineEdit()->text();
    // True for "" and "-", which validate leaves as Intermediate.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

QValidator::State CNumberField::validate(QString& input, int& pos) const
{
    bool signAllowed = minimum() < 0;
    if (input.isEmpty() || (signAllowed && input == "-")) {
        return QValidator::Intermediate;
    }
    qsizetype digitsFrom = signAllowed && input.startsWith('-') ? 1 : 0;
    for (qsizetype at = digitsFrom; at < input.size(); ++at) {
        if (input[at] < '0' || input[at] > '9') {
            return QValidator::Invalid;
        }
    }
    bool fits = false;
    qlonglong number = input.toLongLong(&fits);
    // A number with too many digits for a long long counts as past the range; for example,
    // 99999999999999999999 with range 1 to 99 becomes "99".
    if (!fits) {
        number = digitsFrom == 1 ? LLONG_MIN : LLONG_MAX;
    }
    if (number > maximum()) {
        input = QString::number(maximum());
        pos = static_cast<int>(input.size());
        return QValidator::Acceptable;
    }
    // With range 5 to 99, a typed "3" stays Intermediate so that "35" can still be typed.
    return number < minimum() ? QValidator::Intermediate : QValidator::Acceptable;
}

int CNumberField::valueFromText(const QString& text) const
{
    return text.toInt();
}

QString CNumberField::textFromValue(int value) const
{
    return QString::number(value);
}

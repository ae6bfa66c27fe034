#pragma once

#include <QSpinBox>

// A whole number with spin arrows that takes only digits and, where its range goes below zero, a
// leading minus sign. A number typed above the range becomes its largest value at once; one left below
// it becomes its smallest when the field is left.
class CNumberField : public QSpinBox {
    Q_OBJECT
public:
    CNumberField(int minimum, int maximum, QWidget* parent);

    bool IsEmpty() const;  // no digit typed

signals:
    // Every change of the text, also one that is no number yet.
    void TextEdited();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
};

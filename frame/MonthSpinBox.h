#pragma once

#include <QSpinBox>

// The months spinner. A step is announced with the value it proposes before
// the box clamps it to its range, so pressing up at 100 announces 101 and
// down at 0 announces -1.
class TMonthSpinBox : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

    // The arrows stay live at the limits, where they announce 101 and -1.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

    void stepBy(int steps) override
    {
        emit changingEx(value() + steps * singleStep());
        QSpinBox::stepBy(steps);
    }

signals:
    void changingEx(int proposed);
};

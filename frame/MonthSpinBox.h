#pragma once

#include <QSpinBox>

#include <algorithm>

// The months spinner. A step is announced with the value it proposes before
// the box clamps it to its range, so pressing up at 100 announces 101 and
// down at 0 announces -1.
class TMonthSpinBox : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

    // The arrows stay live at the limits, where they announce 101 and -1.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

    // A page step stops at the limit first; only a press at the limit
    // itself goes one past it, as an arrow does.
    void stepBy(int steps) override
    {
        const int target = value() + steps * singleStep();
        int proposed = std::clamp(target, minimum(), maximum());
        if (target > maximum() && value() == maximum())
            proposed = maximum() + 1;
        else if (target < minimum() && value() == minimum())
            proposed = minimum() - 1;
        emit changingEx(proposed);
        QSpinBox::stepBy(steps);
    }

signals:
    void changingEx(int proposed);
};

#pragma once

#include "core/DateRules.h"

// Fixes the local clock for the life of the object.
class TFixedClock {
public:
    explicit TFixedClock(TLocalTime now)
        : m_previous(SetLocalClock([now] { return now; }))
    {
    }
    ~TFixedClock() { SetLocalClock(m_previous); }
    TFixedClock(const TFixedClock&) = delete;
    TFixedClock& operator=(const TFixedClock&) = delete;

private:
    TLocalClock m_previous;
};

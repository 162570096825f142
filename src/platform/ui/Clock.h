#pragma once

#include <QDate>
#include <QDateTime>

namespace ui {

// Today's date and the current time for everything the program decides by
// them (document dates, period defaults, audit rows). Tests fix the time so
// that what a form computes from "today" can be checked.
class Clock {
public:
    static QDate today();
    static QDateTime now();

    // Freezes the clock at a moment; it stays there until reset().
    static void set(const QDateTime &moment);
    // Freezes the clock at the start of a day.
    static void setToday(const QDate &day);
    // Back to the system clock.
    static void reset();
    static bool isFixed();
};

} // namespace ui

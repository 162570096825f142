/*
 * Gives the system's date and time until a moment is fixed, then that same moment until reset();
 * today() reads through now(), so both follow the one function-local static that the setters
 * write.
 */
#include "platform/ui/Clock.h"

#include <optional>

namespace ui {

namespace {

std::optional<QDateTime> &fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}

} // namespace

QDate Clock::today()
{
    return now().date();
}

QDateTime Clock::now()
{
    if (const auto &moment = fixedMoment())
        return *moment;
    return QDateTime::currentDateTime();
}

void Clock::set(const QDateTime &moment)
{
    fixedMoment() = moment;
}

void Clock::setToday(const QDate &day)
{
    fixedMoment() = day.startOfDay();
}

void Clock::reset()
{
    fixedMoment().reset();
}

bool Clock::isFixed()
{
    return fixedMoment().has_value();
}

} // namespace ui

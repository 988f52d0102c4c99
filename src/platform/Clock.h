#pragma once

#include <QDate>
#include <QDateTime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Today in the local time zone.
    virtual QDate Today() const = 0;
    // The local date and time.
    virtual QDateTime Now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDate Today() const override { return QDate::currentDate(); }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

} // namespace platform

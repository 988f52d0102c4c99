#pragma once

#include <QDate>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Today in the local time zone.
    virtual QDate Today() const = 0;
};

class SystemClock final : public Clock {
public:
    QDate Today() const override { return QDate::currentDate(); }
};

} // namespace platform

#include "platform/SessionEnd.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// A termination signal is how the session tells a program that it is ending; it must reach
// the event loop as a request to close, not end the process.
TEST(SessionEnd, ATerminationSignalBecomesAnEndingRequest) {
    for (int signal : {SIGTERM, SIGHUP}) {
        platform::SessionEnd sessionEnd;
        QSignalSpy ending(&sessionEnd, &platform::SessionEnd::Ending);

        std::raise(signal);

        ASSERT_TRUE(QTest::qWaitFor([&] { return ending.count() == 1; }, 5000)) << signal;
    }
}

} // namespace

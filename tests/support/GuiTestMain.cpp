#include "support/OffscreenPlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

// Windows are made on the offscreen platform, so the tests need no display.
int main(int argc, char* argv[]) {
    support::UseOffscreenPlatform();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

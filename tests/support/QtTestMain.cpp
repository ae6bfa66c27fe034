// The main of the desktop test programs: one QApplication for all tests, on the offscreen platform
// unless the caller chose another (xcb under Xvfb, to look at the windows).
#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

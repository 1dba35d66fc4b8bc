#include <gtest/gtest.h>

#include "runtime/core/Log.h"
#include "runtime/core/LeakSuppressions.h"

int main(int argc, char** argv) {
    // Tests read the log through captures; the console shows only what went wrong.
    rt::Log::SetConsoleLevel(rt::LogLevel::Error);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

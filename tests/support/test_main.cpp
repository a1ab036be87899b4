/*
 * Runs the tests once GoogleTest has taken its flags and logging is up.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    rg::log::Init();
    return RUN_ALL_TESTS();
}

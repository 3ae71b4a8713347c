#include <gtest/gtest.h>

#include <cstring>

#include "tests/test_support.h"

namespace zorbit::test {
bool rewriteGolden = false;
}

// --rewrite-golden rewrites the golden pictures instead of comparing with them.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--rewrite-golden") == 0) zorbit::test::rewriteGolden = true;
    return RUN_ALL_TESTS();
}

// A host that links against the import library calls the exports by their
// plain names and reaches the same loaded library as one that looks them up.
#define TESMOR_LINKED
#include "fixture.h"

TEST_F(lib, LinkedHostCallsThePlainNames)
{
    EXPECT_EQ(functest(3, 0, 0, 0), h.call("functest", 3));
    script_array src{64};
    src[2] = 1234;
    EXPECT_EQ(z_get_bt_hx((int32_t)(intptr_t)src.var(), 0, 0, 0), 0);
    frame_begin();
    EXPECT_EQ(xs[2], 1234);
}

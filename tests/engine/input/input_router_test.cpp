// The routing stages: first look, then the UI, then the unconsumed-event hooks, each able to stop.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_router.h"

namespace eld::engine {
namespace {

InputEvent press() {
    InputEvent e;
    e.type = InputType::PRESS;
    return e;
}

TEST(InputRouter, StagesRunInOrderAndTheFirstConsumerEndsTheEvent) {
    // Which stage consumes, and what ran before it.
    const struct {
        int consumer;  // 0 first look, 1 ui, 2 round input, 3 camera, -1 nobody
        std::string trace;
        bool consumed;
    } cases[] = {
        {0, "F", true}, {1, "FU", true}, {2, "FUR", true}, {3, "FURC", true}, {-1, "FURC", false},
    };
    for (const auto& c : cases) {
        InputRouter router;
        std::string trace;
        router.add_first_look([&](const InputEvent&) { trace += 'F'; return c.consumer == 0; });
        router.set_ui([&](const InputEvent&) { trace += 'U'; return c.consumer == 1; });
        // Added in the other order: the lower priority runs first.
        router.add_unconsumed([&](const InputEvent&) { trace += 'C'; return c.consumer == 3; }, 10);
        router.add_unconsumed([&](const InputEvent&) { trace += 'R'; return c.consumer == 2; }, 0);
        EXPECT_EQ(router.dispatch(press()), c.consumed) << c.consumer;
        EXPECT_EQ(trace, c.trace) << c.consumer;
    }
}

TEST(InputRouter, AHandlerMayRemoveItselfAndOthersWhileRunning) {
    InputRouter router;
    int a = 0, b = 0;
    int id_b = 0;
    int id_a = router.add_unconsumed([&](const InputEvent&) {
        ++a;
        router.remove(id_b);
        return false;
    });
    id_b = router.add_unconsumed([&](const InputEvent&) {
        ++b;
        return false;
    });
    router.dispatch(press());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // removed before its turn
    router.remove(id_a);
    router.dispatch(press());
    EXPECT_EQ(a, 1);
}

TEST(InputRouter, ClearDropsEveryStage) {
    InputRouter router;
    int n = 0;
    router.add_first_look([&](const InputEvent&) { ++n; return false; });
    router.set_ui([&](const InputEvent&) { ++n; return false; });
    router.clear();
    EXPECT_FALSE(router.dispatch(press()));
    EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace eld::engine

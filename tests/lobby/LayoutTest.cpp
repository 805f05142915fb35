#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Canvas.h"
#include "engine/ui/Selectable.h"
#include "tests/lobby/LobbyFixture.h"

// Small fingers: every control of the scene at least 120 units each way and
// 60 in from the canvas edge (a control covering the whole screen aside).
TEST_F(LobbyTest, EveryControlIsLargeAndClearOfTheEdge) {
    Launch();
    ToLobby();
    int checked = 0;
    for (Selectable* control : GameScene().FindObjectsOfType<Selectable>()) {
        const RectTransform& rect = control->Transform();
        Vec2 size = rect.RectSize() * rect.WorldScale().x;
        Vec2 low = rect.WorldMatrix().Apply(rect.LocalMin());
        Vec2 high = rect.WorldMatrix().Apply(rect.LocalMax());
        const std::string name = control->Owner().Path();
        if (size.x >= canvasSize.x && size.y >= canvasSize.y) continue;
        ++checked;
        EXPECT_GE(std::min(size.x, size.y), 120) << name;
        EXPECT_GE(low.x, 60) << name;
        EXPECT_GE(low.y, 60) << name;
        EXPECT_LE(high.x, canvasSize.x - 60) << name;
        EXPECT_LE(high.y, canvasSize.y - 60) << name;
    }
    EXPECT_GE(checked, 4 + 2 + 1) << "the mission cards, the lobby's corner buttons and the home button at least";
}

#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawContext.h"

Text::Key Text::CacheKey() const { return {text, fontSize, bold, alignment, Transform().RectSize()}; }

void Text::Draw(DrawContext& context) {
    context.DrawText(*this, Transform().LocalMin(), Transform().LocalMax(), TintedColor());
}

// The label is stretched over its rectangle, so it never spills out of it.
bool Text::DrawnArea(Vec2& min, Vec2& max) const {
    min = Transform().LocalMin(), max = Transform().LocalMax();
    return true;
}

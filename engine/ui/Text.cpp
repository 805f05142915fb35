#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawContext.h"

Text::Key Text::CacheKey() const { return {text, fontSize, bold, alignment, Transform().RectSize()}; }

void Text::Draw(DrawContext& context) {
    context.DrawText(*this, Transform().LocalMin(), Transform().LocalMax(), TintedColor());
}

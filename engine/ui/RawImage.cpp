#include "engine/ui/RawImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawContext.h"

void RawImage::Draw(DrawContext& context) {
    const RectTransform& rect = Transform();
    if (texture)
        context.DrawTexture(texture, rect.LocalMin(), rect.LocalMax(), TintedColor());
    else
        context.FillRect(rect.LocalMin(), rect.LocalMax(), TintedColor());
}

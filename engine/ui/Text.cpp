#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"

Text::Key Text::CacheKey() const { return {text, fontSize, bold, alignment, Transform().size}; }

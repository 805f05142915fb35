#include "flow/Balloon.h"

#include "engine/core/RectTransform.h"

void Balloon::Start() { Transform().ScaleTo(0.9f, 0.75f).SetLoops(-1, LoopType::Yoyo); }

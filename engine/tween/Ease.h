#pragma once

// Easing curves: progress t in [0, 1] to eased progress.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine, OutBack };

float EaseValue(Ease ease, float t);

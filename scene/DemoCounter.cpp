#include "scene/DemoCounter.h"

#include <string>

void DemoCounter::OnClick_Count() {
    ++taps;
    if (label) label->SetText("Taps: " + std::to_string(taps));
}

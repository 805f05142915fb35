/*
 * Formats one measured figure as a printable line and reduces repeated measurements to a single
 * median.
 */
#include "bench/FigureLine.h"

#include <algorithm>
#include <cstdio>

namespace {
// Three significant digits reads well from 0.00123 ms to 4567 MB.
std::string Number(double value) {
    char text[32];
    // From 1000 up %.3g would switch to an exponent, so 4567 would print as 4.57e+03; %.0f gives
    // 4567.
    std::snprintf(text, sizeof text, value < 1000 && value > -1000 ? "%.3g" : "%.0f", value);
    return text;
}
}  // namespace

std::string FigureLine::Text() const {
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.2f", Ratio());
    return name + ": " + Number(value) + " " + unit + ", baseline " + Number(baseline) + " " + baselineUnit +
           ", ratio " + ratio + " (goal " + (higherIsBetter ? "≥ " : "≤ ") + Number(goal) + ")";
}

double Median(std::vector<double> values) {
    // Without this, middle - 1 would wrap below zero.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

#pragma once
#include <string>
#include <vector>

// One measured figure beside its baseline, printed as
//   name: value unit, baseline value unit, ratio R (goal ≤ G)
// `higherIsBetter` turns the goal into "≥". Where the goal is a bound rather
// than a baseline, the ratio is the value over the bound.
struct FigureLine {
    std::string name;
    double value = 0;
    std::string unit;
    double baseline = 0;
    std::string baselineUnit;
    double goal = 1;
    bool higherIsBetter = false;

    double Ratio() const { return baseline > 0 ? value / baseline : 0; }
    bool Met() const { return higherIsBetter ? Ratio() >= goal : Ratio() <= goal; }
    std::string Text() const;
};

// The middle of the values (the mean of the two middle ones for an even count).
double Median(std::vector<double> values);

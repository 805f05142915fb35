/*
 * Holds a small skeleton as JSON text inside the header, with a loader that turns it into
 * SkeletonData, so tests can share one figure without a data file on disk. Both definitions are
 * inline, which lets several test sources include the header without clashing at link time.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonJson.h"

// A tiny figure for the runtime tests: a root with an arm and a hand, a body
// slot and a hand slot, and one animation per behaviour under test.
inline const char* testFigureJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 0},
    {"name": "hand", "parent": "arm", "x": 5, "scaleX": 2, "scaleY": 2}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "round", "color": "#FFFFFF"},
    {"name": "hand", "bone": "hand", "attachment": "fist"}
  ],
  "attachments": {
    "body": {
      "round": {"type": "ellipse", "rx": 10, "ry": 5, "color": "#FF0000"},
      "square": {"type": "roundedRect", "width": 4, "height": 4, "radius": 1}
    },
    "hand": {
      "fist": {"type": "polygon", "points": [0, 0, 2, 0, 2, 2, 0, 2]},
      "open": {"type": "ellipse", "rx": 3, "ry": 3, "color": "#00FF0080"}
    }
  },
  "animations": {
    "wave": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
    "curves": {"bones": {"arm": {"rotate": [
      {"time": 0, "value": 0, "curve": "linear"},
      {"time": 1, "value": 10, "curve": "stepped"},
      {"time": 2, "value": 20, "curve": "ease"},
      {"time": 3, "value": 30}]}}},
    "lift": {"duration": 1, "bones": {
      "arm": {"rotate": [{"time": 0, "value": 60}]},
      "hand": {"translate": [{"time": 0, "x": 0, "y": 7}], "scale": [{"time": 0, "x": 0.5, "y": 1}]}}},
    "blink": {"duration": 1, "slots": {"hand": {
      "attachment": [{"time": 0, "name": "open"}, {"time": 0.5, "name": null}],
      "color": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#00000000"}]}}},
    "still": {}
  }
})";

// Reads the text again on each call. The name given here is passed on with the data, so a test can
// load the figure under a name of its own. With the arm unrotated, the offsets 10 and 5 put the
// hand at 15 from the root.
inline std::shared_ptr<SkeletonData> LoadTestFigure(const std::string& name = "TestFigure") {
    return SkeletonJson::Read(testFigureJson, name, nullptr);
}

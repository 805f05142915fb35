/*
 * Picks a mission's template by its number; anything outside 0 to 3 throws instead of returning an
 * empty template.
 */
#include "scene/MissionTemplates.h"

#include <stdexcept>
#include <string>

ObjectTemplate MissionTemplate(int number) {
    switch (number) {
        case 0: return Mission_Match();
        case 1: return Mission_WordHard();
        case 2: return Mission_Number();
        case 3: return Mission_WordEasy();
    }
    throw std::out_of_range("There is no mission " + std::to_string(number));
}

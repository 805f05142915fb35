#pragma once
#include <cstdint>

// The kind of a quiz; mission n carries the quiz of kind n. Kept apart from
// Quiz so the blanks can know the kind without knowing the quiz.
enum class QuizType : std::int32_t { MATCH = 0, WORDHARD = 1, NUMBER = 2, WORDEASY = 3 };

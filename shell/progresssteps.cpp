/*
 * Keeps its own step count beside the shared display's, so the destructor can tell an unfinished
 * run.
 */
#include "shell/progresssteps.h"

#include "shell/progress.h"

namespace shell {

ProgressSteps::ProgressSteps(int max) : m_max(max) {
    ProgressDisplay().setMax(max);
    ProgressDisplay().setValue(0);
}

ProgressSteps::~ProgressSteps() {
    if (m_value != m_max)
        ProgressDisplay().setValue(m_max);
}

void ProgressSteps::setValue(int value) {
    m_value = value;
    ProgressDisplay().setValue(value);
}

// From 2, advanceTo(5) sets 3, 4 and 5 in turn.
void ProgressSteps::advanceTo(int value) {
    while (m_value < value)
        setValue(m_value + 1);
}

} // namespace shell

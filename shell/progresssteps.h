#pragma once

namespace shell {

// Steps the main window's progress from 0 to a maximum while a window reads the chip, so that its
// status reads "Please wait..." meanwhile. Ended early (the window closed, a transfer failed), it
// still goes to the maximum: the status never stays at "Please wait...".
class ProgressSteps {
public:
    explicit ProgressSteps(int max);
    ~ProgressSteps();
    ProgressSteps(const ProgressSteps&) = delete;
    ProgressSteps& operator=(const ProgressSteps&) = delete;

    void setValue(int value);
    // Raises the value one step at a time until it reads `value`; never lowers it.
    void advanceTo(int value);

private:
    int m_max;
    int m_value = 0;
};

} // namespace shell

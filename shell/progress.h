#pragma once

// Reports the progress of a long chip operation: drives the main window's (hidden) percentage bar
// and the "Please wait..." text of its status panel 2, which is what the user sees.
class Progress {
public:
    // Sets the bar's value; panel 2 reads "Please wait..." until the bar is at 100 percent.
    void setValue(int value);
    int value() const;
    void setMax(int max);
    int max() const;
    void setMin(int min);
    int min() const;
};

Progress& ProgressDisplay();

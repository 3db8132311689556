#pragma once

class QWidget;

// For the start-up benchmark: with XFC_EXIT_WHEN_SHOWN set, the process writes
// "shown <processor seconds>" to its standard output when the window first paints and ends at
// once. Without it, nothing happens. Needs nothing but Qt, so that a bare Qt program can use it
// the same way.
void exitWhenShownIfAsked(QWidget* window);

#pragma once

#include <QIcon>

// The picture of a toolbar key by its image name ("Open", "Fan", ...): the desktop theme's
// icon where a standard one says the same, else our own drawing (":/toolbar/<image>.svg").
QIcon toolbarIcon(const char* image);

// The program's own icon (a chip with a fan).
QIcon programIcon();

// Makes the program's icon the one of every window that sets none of its own (the windows
// already shown take it too).
void installProgramIcon();

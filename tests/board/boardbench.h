#pragma once

#include "board/boardwindow.h"
#include "tests/support/windowbench.h"

#include <QComboBox>
#include <QStringList>
#include <optional>

// What a board test needs besides the window bench: opening a board window the user's way and
// waiting for its load, picking list entries as the user does, and reading the board's trace.
namespace boardtest {

// The board window the menu item or toolbar key opens for the model, once its load has run;
// null when it did not open. Second-family channels get their numbers as Finish gives them.
board::BoardWindow* openBoard(WindowBench& bench, std::optional<ChipModel> model,
                              const QString& via = QStringLiteral("mnuSwitchProgram"));

// Waits until the window has no operation on the bus and no user change waiting for one.
bool waitIdle(shell::ChipWindow* window, int timeoutMs = 20000);

// Chooses a list entry by its text, as the user does.
void pick(QComboBox* list, const QString& text);

// The transfers of a trace in short: "read 78", "78<-07" (a register write), "4B:=3D" (a switch
// write), "uC read", "uC<-0D,30" (a microcontroller write); switch read-backs left out; a transfer
// that did not succeed carries its status ("read 78 fail").
QStringList events(const QStringList& trace);

// A register file with the given values set.
std::array<uint8_t, 256> registers(std::initializer_list<std::pair<int, int>> values);

} // namespace boardtest

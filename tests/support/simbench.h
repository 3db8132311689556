#pragma once

#include "platform/evalboard/evalboard.h"
#include "tests/support/messagescript.h"

#include <QStringList>
#include <array>
#include <memory>

// Sets the chip model in the chip state (its flags follow): "XFC5231", "5231" or "31"; an empty
// or unknown text leaves no model.
void setChipModel(const QString& model);

// Puts every piece of program state back as at program start: the chip state, the start-up
// state and window-activity flags, the feature objects, the windows' ports, and the spy.
void resetProgramState();

// A bench for one test: a simulated board wired to the adapter library and the PC's SMBus,
// the chip state and the spy back at their start, and scripted message boxes. The chip's
// register file starts as given (all zero by default); the adapter needs no firmware. The board
// keeps its trace in memory (trace()).
class SimBench {
public:
    explicit SimBench(evalboard::ChipModel model = evalboard::ChipModel::XFC5231, uint8_t address = 0x2E,
                      const std::array<uint8_t, 256>& registers = {});
    ~SimBench();
    SimBench(const SimBench&) = delete;
    SimBench& operator=(const SimBench&) = delete;

    evalboard::EvalBoard& board() { return *m_board; }
    std::shared_ptr<evalboard::EvalBoard> boardPtr() { return m_board; }
    MessageScript& messages() { return m_messages; }

    // Selects the medium and the chip's address in the chip state.
    void useUsb();
    void useSMBus();

    // The lines of the spy list (empty when the spy is not loaded).
    static QStringList spyLines();
    QStringList trace() const { return m_board->trace(); }

private:
    std::shared_ptr<evalboard::EvalBoard> m_board;
    MessageScript m_messages;
};

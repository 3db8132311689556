#pragma once

#include "platform/evalboard/chipmodel.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace evalboard {
class EvalBoard;
}

// What the command line chooses: the simulated board (model and address) unless an i2c-dev
// bus is named for the PC's SMBus.
struct BackendOptions {
    evalboard::ChipModel simModel = evalboard::ChipModel::XFC5231;
    uint8_t simAddress = 0x2E;
    QString smbusDevice; // e.g. /dev/i2c-1; empty: the simulated board
};

// Parses the program's arguments; on a bad argument gives false and a message for the user.
bool parseBackendOptions(const QStringList& arguments, BackendOptions& options, QString& error);

// Installs the adapter library and the PC's SMBus object for these options. Gives the simulated
// board when one is used (null with --smbus), its trace kept in no memory and its trace file
// written out when the program ends at once. Raises XfcError when a named bus cannot be opened.
std::shared_ptr<evalboard::EvalBoard> installBackends(const BackendOptions& options);

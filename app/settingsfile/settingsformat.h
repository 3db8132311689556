#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/chipmodel/chipmodel.h"

class RegisterMap;

// What a settings file holds for one chip model.
struct SettingsModel {
    ChipModel model;
    const char* makerModel;   // header text, "Vornatec XFC5231"
    const char* blockOpening; // "XFC5231_Reg()   {"
    const char* easySetupFile;
    RegisterMap& (*map)();
};

namespace settingsformat {

// The model whose flag is set (looked at in the order 5231, 5232, 5246, 5245, 5244, 5243),
// or nothing after Skip.
std::optional<SettingsModel> currentModel();

// Upper-case hexadecimal without leading zeros; zero is "0".
QString hex(int value);

// "Vornatec XFC5231 Data File, <time>, <date>"; neither time nor date holds a comma.
QString headerLine(const SettingsModel& model);
QString shortRecord(uint8_t address, uint8_t value);
QString microRecord(uint8_t byte0, uint8_t byte1);
QString byteRecord(uint8_t device, uint8_t pointer, uint8_t value, const QString& name);
QString blockEntry(uint8_t pointer, uint8_t value, const QString& name);
QString blockClosing();

// One replayable record of a file.
struct Record {
    enum Kind { Short, Micro, Byte };
    Kind kind = Short;
    // Short: bus address, value; Micro: byte 0, byte 1; Byte: device, register, value.
    std::array<uint8_t, 3> values{};
};

// A file read whole and checked before anything is sent: one step per field after the header,
// a step without a record for every field that is no record (CR lines, block, closing line).
struct ParsedFile {
    QList<std::optional<Record>> steps;
    int recordCount() const;
};

// Splits the file into lines (CR LF, a lone CR or a lone LF end one) and the lines into fields
// (a comma ends one); leading spaces of a field are dropped.
QList<QStringList> linesOfFields(const QByteArray& content);

// Whether the file is whole: it ends with the closing line of its block and that line's end,
// and every block it opens is closed. A file cut anywhere (inside a record, between two lines,
// between the CR and the LF of its last line) is not.
bool isWhole(const QByteArray& content);

// Reads and checks a whole file. Nothing when it is refused: it is not whole, the header does
// not name the model (when one is set), a record lacks a word, a number word holds anything but
// hexadecimal digits or is above FF, or the file holds no record at all.
std::optional<ParsedFile> parse(const QByteArray& content, const std::optional<SettingsModel>& model);

// A number word: hexadecimal digits only, upper or lower case, at most FF; nothing otherwise.
std::optional<uint8_t> hexByte(const QString& word);

} // namespace settingsformat

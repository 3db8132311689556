/*
 * Defines the text of settings files, both for writing and for reading back. The writing functions
 * build one line or record each as a string. parse takes a file's bytes through isWhole,
 * linesOfFields and, field by field, readRecord, and gives back a full list of steps or nothing,
 * so a caller never gets half a file. The Models table ties a chip model to its header text, block
 * opening, EasySetup file and register map. Nothing is kept between calls, but currentModel
 * depends on the chip state and headerLine on the clock and the system locale.
 */
#include "app/settingsfile/settingsformat.h"

#include "bus/chipstate.h"
#include "regmaps/registermap.h"

#include <QDateTime>
#include <QLocale>

namespace settingsformat {

namespace {

// clang-format off
const SettingsModel Models[] = {
    {ChipModel::XFC5231, "Vornatec XFC5231", "XFC5231_Reg()   {", "EasySetupXFC5231.dat", []() -> RegisterMap& { return RegisterMap5231(); }},
    {ChipModel::XFC5232, "Vornatec XFC5232", "XFC5232_Reg()   {", "EasySetupXFC5232.dat", []() -> RegisterMap& { return RegisterMap5232(); }},
    {ChipModel::XFC5246, "Vornatec XFC5246", "XFC5246_Reg()   {", "EasySetupXFC5246.dat", []() -> RegisterMap& { return RegisterMap5246(); }},
    {ChipModel::XFC5245, "Vornatec XFC5245", "XFC5245_Reg()   {", "EasySetupXFC5245.dat", []() -> RegisterMap& { return RegisterMap5245(); }},
    {ChipModel::XFC5244, "Vornatec XFC5244", "XFC5244_Reg()   {", "EasySetupXFC5244.dat", []() -> RegisterMap& { return RegisterMap5244(); }},
    {ChipModel::XFC5243, "Vornatec XFC5243", "XFC5243_Reg()   {", "EasySetupXFC5243.dat", []() -> RegisterMap& { return RegisterMap5243(); }},
};
// clang-format on

const QLatin1String DataFile(" Data File");

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// The header line of any model, whichever model is set: only such a line is passed over.
bool isHeader(const QString& line) {
    // Compares the start of the line up to " Data File"; the time and date behind it differ from
    // file to file.
    for (const SettingsModel& m : Models)
        if (line.startsWith(QLatin1String(m.makerModel) + DataFile))
            return true;
    return false;
}

// readRecord and the three record writers spell the same words, so a new or changed kind must be
// entered there as well.
bool isRecordWord(const QString& word) {
    return word == QLatin1String("SHORT") || word == QLatin1String("uC___") || word == QLatin1String("BYTE_");
}

// The file's lines (CR LF, a lone CR or a lone LF end one); a last line without its end counts.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line:
            // "a" CR LF "b" gives two lines, not three.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        } else if (c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // After a final line end, start equals the size and no empty extra line is added.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString withoutCommas(QString text) {
    return text.remove(QLatin1Char(','));
}

// The record a field holds, nothing for a field that is no record; false when it is malformed.
bool readRecord(const QString& field, std::optional<Record>& record) {
    record.reset();
    // Empty words are kept, so first() has an element even for an empty field, and two spaces in a
    // row make a record malformed because hexByte refuses the empty word between them.
    const QStringList words = field.split(QLatin1Char(' '));
    const QString& kind = words.first();
    Record r;
    int numbers = 0;
    if (kind == QLatin1String("SHORT")) {
        r.kind = Record::Short;
        numbers = 2;
    } else if (kind == QLatin1String("uC___")) {
        r.kind = Record::Micro;
        numbers = 2;
    } else if (kind == QLatin1String("BYTE_")) {
        r.kind = Record::Byte;
        numbers = 3;
    } else {
        return true;
    }
    // More words than needed are accepted: "BYTE_ 2C 5 3A NAME" has five where four are required,
    // and the name is not looked at.
    if (words.size() < numbers + 1)
        return false;
    for (int i = 0; i < numbers; ++i) {
        const auto value = hexByte(words[i + 1]);
        if (!value)
            return false;
        r.values[i] = *value;
    }
    // Set after the last number has passed, so a malformed field never leaves a half-filled record
    // behind.
    record = r;
    return true;
}

} // namespace

std::optional<SettingsModel> currentModel() {
    // Without a set model this is empty and equals no row of the table, so the loop finds nothing.
    const std::optional<ChipModel> model = Chip().model();
    for (const SettingsModel& m : Models)
        if (model == m.model)
            return m;
    return std::nullopt;
}

QString hex(int value) {
    return QString::number(value, 16).toUpper();
}

// Reading back relies on the part before the first comma, which isHeader and parse compare; the
// time and date follow the system locale and are not read again.
QString headerLine(const SettingsModel& model) {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return QLatin1String(model.makerModel) + DataFile + QLatin1String(", ") +
           withoutCommas(locale.toString(now.time(), QLocale::ShortFormat)) + QLatin1String(", ") +
           withoutCommas(locale.toString(now.date(), QLocale::ShortFormat));
}

QString shortRecord(uint8_t address, uint8_t value) {
    return QLatin1String("SHORT ") + hex(address) + QLatin1Char(' ') + hex(value);
}

QString microRecord(uint8_t byte0, uint8_t byte1) {
    return QLatin1String("uC___ ") + hex(byte0) + QLatin1Char(' ') + hex(byte1);
}

// For 0x2C, 0x05 and 0x3A this gives "BYTE_ 2C 5 3A " and the name. readRecord needs exactly one
// space between the words and takes the numbers in this order.
QString byteRecord(uint8_t device, uint8_t pointer, uint8_t value, const QString& name) {
    return QLatin1String("BYTE_ ") + hex(device) + QLatin1Char(' ') + hex(pointer) + QLatin1Char(' ') +
           hex(value) + QLatin1Char(' ') + name;
}

// The commas split an entry into three fields when it is read. Two begin with tabs and one with
// "0x", so none is taken for a record and the block is never sent to the chip.
QString blockEntry(uint8_t pointer, uint8_t value, const QString& name) {
    return QLatin1String("\t\t0x") + hex(pointer) + QLatin1String(",0x") + hex(value) +
           QLatin1String(",\t\t//") + name;
}

QString blockClosing() {
    return QStringLiteral("\t\t}");
}

// Counts the steps that hold a record; parse refuses a file for which this is 0, though it may
// have many steps.
int ParsedFile::recordCount() const {
    int n = 0;
    for (const auto& s : steps)
        if (s)
            ++n;
    return n;
}

QList<QStringList> linesOfFields(const QByteArray& content) {
    QList<QStringList> lines;
    // Latin-1 turns each byte into one character, so decoding cannot fail on odd bytes; those are
    // left for the later checks.
    for (const QString& line : splitLines(QString::fromLatin1(content))) {
        QStringList fields = line.split(QLatin1Char(','));
        for (QString& f : fields) {
            qsizetype lead = 0;
            while (lead < f.size() && f[lead] == QLatin1Char(' '))
                ++lead;
            f.remove(0, lead);
        }
        lines.append(fields);
    }
    return lines;
}

bool isWhole(const QByteArray& content) {
    if (content.isEmpty())
        return false;
    const char last = content.back();
    if (last != '\r' && last != '\n')
        return false; // the last line lacks its end
    // A file whose lines end in CR LF and that stops on a CR lost the LF of its last line.
    const qsizetype firstEnd = content.indexOf('\r');
    // For "a" CR LF "b" CR the first CR is followed by LF, so the file is refused; "a" CR "b" CR
    // passes this test. The size comparison covers a file whose first CR is its last byte.
    if (last == '\r' && firstEnd >= 0 && firstEnd + 1 < content.size() && content[firstEnd + 1] == '\n')
        return false;

    // The save ends every file with its block: an opening line (an empty line when no model was
    // found), the entries and the closing line. Blank lines after the closing line are harmless.
    int open = 0;
    // True while the last line that is not blank is a closing line; other text after it clears the
    // flag again.
    bool closed = false;
    for (const QString& line : splitLines(QString::fromLatin1(content))) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        closed = false;
        if (text == QLatin1String("}")) {
            // A closing line without an opening is accepted and the count stays at 0, because a
            // file saved without a model has an empty line in place of the opening.
            if (open > 0)
                --open;
            closed = true;
        } else if (text.endsWith(QLatin1Char('{')) && !isRecordWord(text.section(QLatin1Char(' '), 0, 0))) {
            // Record lines are kept out of this count, since a record whose text happens to end in
            // "{" would otherwise open a block that is never closed.
            ++open;
        }
    }
    return closed && open == 0;
}

std::optional<ParsedFile> parse(const QByteArray& content, const std::optional<SettingsModel>& model) {
    if (!isWhole(content))
        return std::nullopt;
    const QList<QStringList> lines = linesOfFields(content);
    if (lines.isEmpty())
        return std::nullopt;
    // Tests just the first field, which ends before the time and date. Without a set model a
    // header of any model in the table is accepted, and so is a file without one.
    if (model && !lines.first().first().startsWith(QLatin1String(model->makerModel)))
        return std::nullopt;
    ParsedFile file;
    // A first line that is no header is not dropped but read for records like the rest.
    const qsizetype first = isHeader(lines.first().join(QLatin1Char(','))) ? 1 : 0;
    for (qsizetype i = first; i < lines.size(); ++i) {
        for (const QString& field : lines[i]) {
            std::optional<Record> record;
            if (!readRecord(field, record))
                return std::nullopt;
            // Fields without a record are appended too, as empty steps, which the recall counts in
            // its progress.
            file.steps.append(record);
        }
    }
    if (file.recordCount() == 0)
        return std::nullopt;
    return file;
}

std::optional<uint8_t> hexByte(const QString& word) {
    if (word.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : word) {
        // "0x15", "1Z" or "+5" is no number of this file: taking its leading digits would send
        // a value the file does not hold.
        if (!isHexDigit(c))
            return std::nullopt;
        // Works digit by digit: "3A" gives 3, then 3 * 16 + 10 = 58. Leading zeros do no harm, so
        // "015" is 0x15.
        value = value * 16 + QString(c).toInt(nullptr, 16);
        // Tested after each digit, so a long word cannot overflow the int: "100" reaches 256 at
        // its third digit and is refused.
        if (value > 0xFF)
            return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

} // namespace settingsformat

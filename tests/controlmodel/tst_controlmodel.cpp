/*
 * Tests the control model from registration to property pages with a small control, Probe, and a
 * page, ProbePage, both registered once before the first test. The first group calls the value
 * conversions, PropertyBag and FormResource directly, with no window. The later group creates
 * Probe through a ControlHost or the Registry, then reaches its properties, methods and events by
 * name or number through Dispatch, BoundProperty and connectEvent. Failures arrive as XfcError,
 * and the tests compare its number. Probe writes its lifecycle calls to a static log that is
 * emptied before each test, so a test that checks the log has to account for the calls of the
 * controls it has created since.
 */
#include "platform/controlmodel/automation.h"
#include "platform/controlmodel/control.h"
#include "platform/controlmodel/controlhost.h"
#include "platform/controlmodel/dispatch.h"
#include "platform/controlmodel/propertybag.h"
#include "platform/controlmodel/propertypage.h"
#include "platform/controlmodel/registry.h"
#include "platform/winui/programfolder.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QMetaType)

// A small control to exercise the model with: properties of several automation types, a
// method, a failing set and an event with a by-reference argument.
class Probe : public cm::Control {
    Q_OBJECT
    Q_PROPERTY(uchar Level READ Level WRITE setLevel)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Flag READ Flag WRITE setFlag)
    Q_PROPERTY(short Strict READ Strict WRITE setStrict)
    Q_PROPERTY(int Constant READ Constant)
public:
    using cm::Control::Control;
    // Shared by all Probe instances. lifecycleOrder compares the whole list, so it clears the log
    // again before it creates or saves another control.
    static QStringList log;

    uchar Level() const { return m_level; }
    // The value is stored before the notification, so whoever reacts to it reads the new value.
    // Flag and Strict send no notification.
    void setLevel(uchar v) {
        m_level = v;
        notifyChanged("Level");
    }
    QString Caption() const { return m_caption; }
    // The notification is what makes the host see the control as changed: lifecycleOrder sets
    // Caption and then expects isChanged() to be true.
    void setCaption(const QString& v) {
        m_caption = v;
        notifyChanged("Caption");
    }
    bool Flag() const { return m_flag; }
    void setFlag(bool v) { m_flag = v; }
    short Strict() const { return m_strict; }
    // The check comes before the assignment, so a refused value leaves the old one in place.
    // Setting -3 gives error 380 to the caller of Dispatch::set, and a read afterwards still gives
    // 0.
    void setStrict(short v) {
        guarded([&] {
            if (v < 0)
                throw XfcError(380, "Invalid property value");
            m_strict = v;
        });
    }
    int Constant() const { return 7; }

    // The two argument types differ on purpose of the tests: b is 16 bits wide, so a call through
    // Dispatch has to round and range-check it by itself, while a takes a full int.
    Q_INVOKABLE int Add(int a, short b) { return a + b; }
    // The signal carries a reference to the local variable, so a directly connected handler can
    // change it before emit returns. With no handler the result is 1; the handler in
    // eventArgumentsByReference makes it 42.
    Q_INVOKABLE short Ask() {
        short answer = 1;
        emit Asked(answer, m_caption);
        return answer;
    }

    void initialize() override { log << "Initialize"; }
    // Runs for a control created without a saved bag; with a bag, readProperties() runs in its
    // place. The caption starts as the name given to the host, for example "Probe1".
    void initProperties() override {
        log << "InitProperties";
        m_caption = extenderName();
    }
    // The defaults 0 and "none" must stay equal to those in writeProperties(). A value equal to
    // its default is left out of the bag, so a different default here would turn an omitted entry
    // into another value on loading.
    void readProperties(const cm::PropertyBag& bag) override {
        log << "ReadProperties";
        m_level = bag.readByte("Level", 0);
        m_caption = bag.readString("Caption", "none");
    }
    // Keeps the order Level, Caption, which lifecycleOrder expects from keys().
    // QVariant::fromValue keeps the uchar type, where the plain constructor would store an int.
    void writeProperties(cm::PropertyBag& bag) const override {
        log << "WriteProperties";
        bag.write("Level", QVariant::fromValue(m_level), 0);
        bag.write("Caption", m_caption, "none");
    }
    // Records the size at the moment of the call, so the log shows both how often the control was
    // laid out and with what size, as in "Resize 795x255".
    void layoutControl() override { log << QString("Resize %1x%2").arg(scaleWidth()).arg(scaleHeight()); }

signals:
    // The non-const reference is what makes the first argument writable for a handler; the second
    // is passed by value and a write to it is refused with error 5.
    void Asked(short& Answer, QString Question);

private:
    uchar m_level = 0;
    QString m_caption;
    bool m_flag = false;
    short m_strict = 0;
};
QStringList Probe::log;

// A property page in the pattern of the project: fill from the first selected control, mark
// changed on edit, write back by property name.
class ProbePage : public cm::PropertyPage {
public:
    explicit ProbePage(QWidget* parent = nullptr) : cm::PropertyPage(parent), edit(new QLineEdit(this)) {
        // textEdited is emitted for typing but not for setText(), so filling the box in
        // SelectionChanged() does not mark the page as changed.
        connect(edit, &QLineEdit::textEdited, this, [this] { setChanged(true); });
    }
    QLineEdit* edit;

protected:
    // Needs at least one selected control, since first() on an empty list is not allowed.
    void SelectionChanged() override {
        edit->setText(cm::Dispatch(SelectedControls().first()).get("Caption").toString());
    }
    // Writes to the first selected control alone; propertyPages checks that the second keeps its
    // caption.
    void ApplyChanges() override { cm::Dispatch(SelectedControls().first()).set("Caption", edit->text()); }
};

namespace {
// The class id creates the control; the two ids after it are interfaces the class answers.
// dispatchInterfaces writes through one interface and reads the value back through the other.
const QUuid ProbeId{"{0f6f3c3e-7a51-4a38-9a1a-1d7d2f0c0001}"};
const QUuid ProbeDispatch{"{0f6f3c3e-7a51-4a38-9a1a-1d7d2f0c0002}"};
const QUuid ProbeFormerDispatch{"{0f6f3c3e-7a51-4a38-9a1a-1d7d2f0c0003}"};

// The Registry is one shared instance, so a single call before the first test serves the whole
// run. The factories are lambdas without captures and hold no state of this function.
void registerProbe() {
    cm::ClassInfo info;
    info.progId = "ProbeLib.Probe";
    info.className = "Probe";
    info.classId = ProbeId;
    info.interfaceIds = {ProbeDispatch, ProbeFormerDispatch};
    info.create = [](QWidget* parent) -> cm::Control* { return new Probe(parent); };
    // The tests use these numbers directly: get(1) is Level, set(2, ...) is Caption and call(6,
    // ...) is Add, so renumbering breaks them. Constant is registered as read-only, and setting it
    // is expected to give error 383.
    info.members = {{1, "Level", cm::DispatchMember::Property},
                    {2, "Caption", cm::DispatchMember::Property},
                    {3, "Flag", cm::DispatchMember::Property},
                    {4, "Strict", cm::DispatchMember::Property},
                    {5, "Constant", cm::DispatchMember::ReadOnlyProperty},
                    {6, "Add", cm::DispatchMember::Method},
                    {7, "Ask", cm::DispatchMember::Method}};
    info.events = {{1, "Asked"}};
    info.propertyPages = {"ProbePage"};
    // Level is left out of the map on purpose of the test: pageForProperty("Level") has to give an
    // empty string, while "caption" finds the page in spite of its case.
    info.pageMap = {{"Caption", "ProbePage"}};
    cm::Registry::instance().registerClass(info);
    cm::Registry::instance().registerPage(
        {"ProbePage", QUuid(), [](QWidget* p) -> cm::PropertyPage* { return new ProbePage(p); }});
}
} // namespace

class TestControlModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerProbe(); }
    void init() { Probe::log.clear(); }

    void conversions_data();
    void conversions();
    void standardText_data();
    void standardText();

    void bagKeysIgnoreCase();
    void bagLeavesOutDefaults_data();
    void bagLeavesOutDefaults();
    void bagDefaultWriteDropsEarlierEntry();
    void bagUnreadableEntryGivesDefault();
    void bagAndFormResourceThroughJson();

    void missingLibraryIsNamed();
    void unknownClassCannotBeCreated();
    void lifecycleOrder();
    void hostListsItsControls();

    void dispatchByNameAndId();
    void dispatchConvertsAndFails_data();
    void dispatchConvertsAndFails();
    void dispatchInterfaces();
    void methodsAreCalled();
    void eventArgumentsByReference();
    void propertyPages();
};

// Rows for the conversion functions. In a failing row, expected holds the error number: 6 for a
// value out of range and 13 for text that cannot be converted.
void TestControlModel::conversions_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QVariant>("expected"); // an int error number when the conversion fails
    QTest::addColumn<bool>("fails");

    // Halves go to the even neighbour: 126.5 gives 126 and 127.5 gives 128.
    QTest::newRow("byte half to even down") << QVariant(126.5) << "byte" << QVariant(126) << false;
    QTest::newRow("byte half to even up") << QVariant(127.5) << "byte" << QVariant(128) << false;
    // Rounding comes before the range check. 255.4 becomes 255 and fits, 255.5 goes to the even
    // 256 and overflows, and -0.5 goes to 0 and is accepted although it is negative.
    QTest::newRow("byte 255.4") << QVariant(255.4) << "byte" << QVariant(255) << false;
    QTest::newRow("byte 255.5 overflows") << QVariant(255.5) << "byte" << QVariant(6) << true;
    QTest::newRow("byte -0.5 is 0") << QVariant(-0.5) << "byte" << QVariant(0) << false;
    QTest::newRow("byte -1 overflows") << QVariant(-1) << "byte" << QVariant(6) << true;
    // True counts as the number -1, which a byte cannot hold; the integer row below shows the same
    // value being accepted.
    QTest::newRow("byte True overflows") << QVariant(true) << "byte" << QVariant(6) << true;
    QTest::newRow("byte numeric text") << QVariant("  64 ") << "byte" << QVariant(64) << false;
    QTest::newRow("byte other text") << QVariant("4x") << "byte" << QVariant(13) << true;
    QTest::newRow("integer True is -1") << QVariant(true) << "integer" << QVariant(-1) << false;
    QTest::newRow("integer 32768 overflows") << QVariant(32768) << "integer" << QVariant(6) << true;
    QTest::newRow("long half even") << QVariant(-2.5) << "long" << QVariant(-2) << false;
    // The largest 32-bit signed value is 2147483647, so this is the first whole number above the
    // range. It is passed as a double because an int could not hold it.
    QTest::newRow("long 2^31 overflows") << QVariant(2147483648.0) << "long" << QVariant(6) << true;
    QTest::newRow("boolean text") << QVariant("true") << "boolean" << QVariant(true) << false;
    QTest::newRow("boolean number") << QVariant(2) << "boolean" << QVariant(true) << false;
    QTest::newRow("boolean bad text") << QVariant("yes") << "boolean" << QVariant(13) << true;
    QTest::newRow("string of True") << QVariant(true) << "string" << QVariant("True") << false;
    QTest::newRow("string of single") << QVariant(0.5f) << "string" << QVariant("0.5") << false;
    // A colour keeps the bit pattern of a negative number: 4294967296 - 2147483643 = 2147483653,
    // which is 0x80000005.
    QTest::newRow("color of negative long")
        << QVariant(-2147483643) << "color" << QVariant(0x80000005u) << false;
}

void TestControlModel::conversions() {
    QFETCH(QVariant, value);
    QFETCH(QString, target);
    QFETCH(QVariant, expected);
    QFETCH(bool, fails);
    try {
        QVariant result;
        // A target that matches none of the names ends in the colour branch, so a new target needs
        // a branch of its own here.
        if (target == "byte")
            result = int(cm::toByte(value));
        else if (target == "integer")
            result = int(cm::toInteger(value));
        else if (target == "long")
            result = cm::toLong(value);
        else if (target == "boolean")
            result = cm::toBoolean(value);
        else if (target == "string")
            result = cm::toString(value);
        else
            result = cm::toColor(value);
        // Reached when nothing was thrown. Without this check, a row that should fail would go on
        // to compare its result with an error number.
        QVERIFY2(!fails, "conversion should have failed");
        QCOMPARE(result, expected);
    } catch (const XfcError& e) {
        // For an unexpected failure the error's own description becomes the test message.
        QVERIFY2(fails, qPrintable(e.description()));
        QCOMPARE(e.number(), expected.toInt());
    }
}

// Numbers are written with up to 15 significant digits and with a point whatever the locale.
void TestControlModel::standardText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 255.0 << "255";
    QTest::newRow("negative") << -5.0 << "-5";
    // The largest whole number of 15 digits is still written out; one more, 1E+15, changes to the
    // exponent form.
    QTest::newRow("below 1E+15") << 999999999999999.0 << "999999999999999";
    QTest::newRow("1E+15") << 1e15 << "1E+15";
    // 2^64 is 18446744073709551616. Cut to 15 significant digits the last one rounds up, from
    // 1.84467440737095|5 to 1.84467440737096.
    QTest::newRow("2^64") << 18446744073709551616.0 << "1.84467440737096E+19";
    QTest::newRow("fraction uses a point") << 2.5 << "2.5";
    QTest::newRow("fraction of 15 digits") << 1.0 / 3 << "0.333333333333333";
}

void TestControlModel::standardText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(cm::standardText(value), text);
}

void TestControlModel::bagKeysIgnoreCase() {
    cm::PropertyBag bag;
    bag.write("MaxNibbles", 7, 2);
    QCOMPARE(bag.read("maxnibbles", 2).toInt(), 7);
    // The third argument of write() is the default. A key that differs in case alone replaces the
    // earlier entry, so the count stays 1 and the value becomes 16.
    bag.write("MAXNIBBLES", 16, 2);
    QCOMPARE(bag.count(), 1);
    QCOMPARE(bag.read("MaxNibbles").toInt(), 16);
    QCOMPARE(bag.read("Missing", "dflt").toString(), QString("dflt"));
}

// An entry is stored when its value differs from the default. Numbers are compared by value across
// types, and text that reads as a number counts as that number, so "00" equals 0 but "0x" does
// not.
void TestControlModel::bagLeavesOutDefaults_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<bool>("stored");
    QTest::newRow("single 0 vs integer 0") << QVariant(0.0f) << QVariant(0) << false;
    QTest::newRow("byte 0 vs double 0") << QVariant::fromValue<uchar>(0) << QVariant(0.0) << false;
    QTest::newRow("numeric text 0 vs number 0") << QVariant("0") << QVariant(0) << false;
    QTest::newRow("text 00 vs number 0") << QVariant("00") << QVariant(0) << false;
    QTest::newRow("text 0x vs number 0") << QVariant("0x") << QVariant(0) << true;
    QTest::newRow("True vs -1") << QVariant(true) << QVariant(-1) << false;
    QTest::newRow("True vs False") << QVariant(true) << QVariant(false) << true;
    // Two texts are compared letter by letter, so a change of case is a change worth storing.
    QTest::newRow("texts match exactly") << QVariant("Bit 4") << QVariant("bit 4") << true;
    QTest::newRow("colour") << QVariant(0x80000005u) << QVariant(0x80000005u) << false;
}

void TestControlModel::bagLeavesOutDefaults() {
    QFETCH(QVariant, value);
    QFETCH(QVariant, defaultValue);
    QFETCH(bool, stored);
    cm::PropertyBag bag;
    // Written as "Key" and looked up as "key", so the rows do not depend on the case of the name.
    bag.write("Key", value, defaultValue);
    QCOMPARE(bag.contains("key"), stored);
}

void TestControlModel::bagDefaultWriteDropsEarlierEntry() {
    // A key written twice in one save: the last write decides what a read gives.
    cm::PropertyBag bag;
    bag.write("Bit0Text", "Fan 1", "Bit 0");
    // This value equals the default and is not stored, so the "Fan 1" entry has to go as well. If
    // it stayed, the read below would give "Fan 1".
    bag.write("Bit0Text", "Bit 0", "Bit 0");
    QVERIFY(!bag.contains("Bit0Text"));
    QCOMPARE(bag.read("Bit0Text", "Bit 0").toString(), QString("Bit 0"));
}

// A saved entry that does not fit the type asked for must not stop loading: "many" is no number
// and 300 exceeds a byte, so both reads give the default. Text that does convert is used, so
// "12.5" gives 12.5 and "True" gives true.
void TestControlModel::bagUnreadableEntryGivesDefault() {
    const cm::PropertyBag bag = cm::PropertyBag::fromJson(
        QJsonDocument::fromJson(
            R"({"MaxNibbles": "many", "ValueDEC": 300, "RWValue": "12.5", "Flag": "True", "Font": "not a font"})")
            .object());
    QCOMPARE(bag.readByte("MaxNibbles", 2), quint8(2));
    QCOMPARE(bag.readByte("ValueDEC", 0), quint8(0));
    QCOMPARE(bag.readSingle("RWValue", 0), 12.5f);
    QCOMPARE(bag.readBoolean("Flag", false), true);
    // The family is checked against the default that was passed in, since the entry's text
    // describes no font.
    QFont arial("Arial");
    QCOMPARE(bag.readFont("Font", arial).family(), QString("Arial"));
}

// Takes a bag through a form resource, a JSON file and back. Each value differs from its default,
// so all seven entries are stored and take part in the comparison.
void TestControlModel::bagAndFormResourceThroughJson() {
    cm::PropertyBag bag;
    QFont font("Arial");
    // A size with a fraction shows that the point size is not rounded to a whole number on the
    // way.
    font.setPointSizeF(8.25);
    font.setBold(true);
    bag.write("Font", font, QFont("Courier"));
    bag.write("NumberBase", QVariant::fromValue<uchar>(4),
              0); // bytes and integers as the controls write them
    bag.write("MaxNibbles", QVariant::fromValue<uchar>(16), 2);
    bag.write("MousePointer", QVariant::fromValue<short>(11), 0);
    bag.write("RWValue", 12.5f, 0);
    bag.write("Text", "1F", "Text1");
    bag.write("DisplayUpdateIndicator", true, false);

    cm::FormResource form;
    form.insert("HexValueTXT", bag);
    QTemporaryDir dir;
    const QString path = dir.filePath("ZALRegInfo.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(form.toJson()).toJson());
    // Closing writes out what is still buffered; the load below opens the same path separately.
    file.close();

    const cm::FormResource loaded = cm::FormResource::load(path);
    // Controls are found by name without regard to case, like the keys in a bag. An unknown name
    // gives null, as the "DecValueTXT" check shows.
    const cm::PropertyBag* back = loaded.find("hexvaluetxt");
    QVERIFY(back);
    QVERIFY(*back == bag);
    QCOMPARE(back->readByte("NumberBase", 0), quint8(4));
    QCOMPARE(back->readByte("MaxNibbles", 2), quint8(16));
    QCOMPARE(back->readInteger("MousePointer", 0), qint16(11));
    QCOMPARE(back->readSingle("RWValue", 0), 12.5f);
    QCOMPARE(back->readFont("font", QFont()).pointSizeF(), 8.25);
    QVERIFY(back->readFont("font", QFont()).bold());
    QVERIFY(!loaded.find("DecValueTXT"));

    try {
        cm::FormResource::load(dir.filePath("missing.json"));
        QFAIL("a missing resource must fail");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), 53);
    }
}

// The part before the point, "ZALNowhere05", is the library. It is looked for in an empty program
// folder, and the error has to name both the library and that folder.
void TestControlModel::missingLibraryIsNamed() {
    QTemporaryDir empty;
    winui::setProgramFolder(empty.path());
    try {
        cm::Registry::instance().create(QString("ZALNowhere05.ZALNONE"), nullptr);
        // The program folder is shared by the whole process and QFAIL returns at once, so it is
        // put back both here and in the catch block before the checks.
        winui::setProgramFolder(QString());
        QFAIL("creating from a missing library must fail");
    } catch (const XfcError& e) {
        winui::setProgramFolder(QString());
        QCOMPARE(e.number(), 48);
        QVERIFY2(e.description().contains("\"ZALNowhere05\""), qPrintable(e.description()));
        QVERIFY2(e.description().contains(empty.path()), qPrintable(e.description()));
    }
}

void TestControlModel::unknownClassCannotBeCreated() {
    try {
        // A freshly made id cannot match a registered class.
        cm::Registry::instance().create(QUuid::createUuid(), nullptr);
        QFAIL("an unknown class must fail");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), 429);
    }
}

// Follows one control created new and one created from a bag, checking the exact calls each
// receives, then the changed mark through an edit and a save.
void TestControlModel::lifecycleOrder() {
    QWidget window;
    cm::ControlHost host(&window);
    window.show();
    // The window has to be on screen before the controls are created, since the expected log has a
    // Resize line at the creation size.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The class name is found without regard to case; it was registered as "ProbeLib.Probe".
    cm::Control* fresh = host.createControl("probelib.PROBE", "Probe1");
    fresh->setPlacement(0, 0, 795, 255);
    // Shown at the size it was created with, then sized by its host.
    QCOMPARE(Probe::log, QStringList({"Initialize", "InitProperties", "Resize 1500x450", "Resize 795x255"}));
    QCOMPARE(cm::Dispatch(fresh).get("Caption").toString(), QString("Probe1")); // the extender's name

    Probe::log.clear();
    cm::PropertyBag saved;
    // The key is in lower case although the control reads "Level". Caption is missing from the
    // bag, so it comes out as the default "none" and not as the name "Probe2".
    saved.write("level", 9, 0);
    cm::Control* loaded = host.createControl(ProbeId, "Probe2", &saved);
    // One Resize line here, because this control is not given a placement after its creation.
    QCOMPARE(Probe::log, QStringList({"Initialize", "ReadProperties", "Resize 1500x450"}));
    QCOMPARE(cm::Dispatch(loaded).get("Level").toInt(), 9);
    QCOMPARE(cm::Dispatch(loaded).get("Caption").toString(), QString("none"));

    Probe::log.clear();
    QVERIFY(!host.isChanged(loaded));
    cm::Dispatch(loaded).set("Caption", "Fan 2");
    QVERIFY(host.isChanged(loaded));
    // Saving clears the changed mark. Both keys are written because 9 differs from 0 and "Fan 2"
    // differs from "none".
    const cm::PropertyBag written = host.saveProperties(loaded);
    QCOMPARE(Probe::log, QStringList({"WriteProperties"}));
    QVERIFY(!host.isChanged(loaded));
    QCOMPARE(written.keys(), QStringList({"Level", "Caption"}));
}

void TestControlModel::hostListsItsControls() {
    QWidget window;
    cm::ControlHost host(&window);
    QFont ambient("Arial");
    ambient.setPointSizeF(8.25);
    // Set before the controls are created, so that they start with this ambient font.
    host.setAmbientFont(ambient);
    cm::Control* a = host.createControl("ProbeLib.Probe", "ProbeA");
    host.createControl("ProbeLib.Probe", "ProbeB");
    QCOMPARE(host.count(), 2);
    QCOMPARE(host.typeName(0), QString("Probe"));
    QCOMPARE(host.name(1), QString("ProbeB"));
    QCOMPARE(host.control("probea"), a);
    QCOMPARE(a->parentWidget(), &window);
    QCOMPARE(a->ambientFont().family(), QString("Arial"));
    // Deleted directly and not through the host. The host has to drop it from its list, and the
    // remaining control moves from index 1 to index 0.
    delete a;
    QCOMPARE(host.count(), 1);
    QCOMPARE(host.name(0), QString("ProbeB"));
}

void TestControlModel::dispatchByNameAndId() {
    QWidget window;
    cm::ControlHost host(&window);
    cm::Control* c = host.createControl("ProbeLib.Probe", "P");
    const cm::Dispatch d(c);
    // The value is written by name and read by number, then the other way round, so both lookups
    // have to end at the same member.
    d.set("level", 12);
    QCOMPARE(d.get(1).toInt(), 12);
    d.set(2, "text");
    QCOMPARE(d.get("CAPTION").toString(), QString("text"));
    QCOMPARE(d.get("Constant").toInt(), 7);
}

// Rows of a set and its outcome. A readBack that is not valid marks a member that does not exist,
// for which reading fails as well.
void TestControlModel::dispatchConvertsAndFails_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("error"); // 0: succeeds
    QTest::addColumn<QVariant>("readBack");
    QTest::newRow("byte from single half even") << "Level" << QVariant(126.5f) << 0 << QVariant(126);
    QTest::newRow("byte from text") << "Level" << QVariant("200") << 0 << QVariant(200);
    // Error 6 is raised before the setter is called with a wrong value, so Level still reads 0.
    QTest::newRow("byte above 255") << "Level" << QVariant(256) << 6 << QVariant(0);
    QTest::newRow("Boolean from -1") << "Flag" << QVariant(-1) << 0 << QVariant(true);
    // This failure comes from inside the control's setter, not from the conversion: -3 fits a
    // short.
    QTest::newRow("set that fails") << "Strict" << QVariant(-3) << 380 << QVariant(0);
    QTest::newRow("read-only property") << "Constant" << QVariant(1) << 383 << QVariant(7);
    QTest::newRow("no such member") << "Missing" << QVariant(1) << 438 << QVariant();
}

void TestControlModel::dispatchConvertsAndFails() {
    QFETCH(QString, member);
    QFETCH(QVariant, value);
    QFETCH(int, error);
    QFETCH(QVariant, readBack);
    QWidget window;
    cm::ControlHost host(&window);
    cm::Control* control = host.createControl("ProbeLib.Probe", "P");
    const cm::Dispatch d(control);
    // Turns success into 0 and an XfcError into its number, so that one comparison covers rows
    // that succeed and rows that fail.
    const auto errorOf = [](const auto& operation) {
        try {
            operation();
            return 0;
        } catch (const XfcError& e) {
            return e.number();
        }
    };
    QCOMPARE(errorOf([&] { d.set(member, value); }), error);
    if (readBack.isValid())
        QCOMPARE(d.get(member).toInt(), readBack.toInt());
    // A failure is handed over once: the next set starts clean.
    d.set("Caption", "ok");

    // A bound property, found once (here by a read first), answers as Dispatch at every use.
    const cm::BoundProperty bound(member);
    cm::Control* other = host.createControl("ProbeLib.Probe", "Q");
    // For "Missing", the constructor above does not fail; the error 438 comes with the first use.
    QCOMPARE(errorOf([&] { bound.get(other); }), readBack.isValid() ? 0 : 438);
    // The second round uses the property after it has been looked up, and has to give the same
    // error or value as the first.
    for (int use = 0; use < 2; ++use) {
        QCOMPARE(errorOf([&] { bound.set(other, value); }), error);
        if (readBack.isValid())
            QCOMPARE(bound.get(other).toInt(), readBack.toInt());
        // Goes to the other control, so a failure left behind by the bound set would show up here.
        d.set("Caption", "ok");
    }
}

void TestControlModel::dispatchInterfaces() {
    QWidget window;
    cm::ControlHost host(&window);
    cm::Control* c = host.createControl("ProbeLib.Probe", "P");
    cm::Dispatch(c, ProbeFormerDispatch).set("Level", 3);
    QCOMPARE(cm::Dispatch(c, ProbeDispatch).get("Level").toInt(), 3);
    try {
        // The constructor itself refuses an interface id that the class does not list, so no
        // Dispatch object exists afterwards.
        cm::Dispatch(c, QUuid::createUuid());
        QFAIL("an interface the class does not answer must fail");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), 430);
    }
    QCOMPARE(c->classInfo()->pageForProperty("caption"), QString("ProbePage"));
    QCOMPARE(c->classInfo()->pageForProperty("Level"), QString());
}

void TestControlModel::methodsAreCalled() {
    QWidget window;
    cm::ControlHost host(&window);
    const cm::Dispatch d(host.createControl("ProbeLib.Probe", "P"));
    // Arguments are converted like property values, with halves going to even: 40 + 2 = 42.
    QCOMPARE(d.call("Add", {40, 2.5}).toInt(), 42); // 2.5 goes to the 16-bit argument as 2
    QCOMPARE(d.call(6, {1, 1}).toInt(), 2);
    try {
        // 40000 is above 32767, the largest value of the 16-bit argument, so the call fails with
        // error 6.
        d.call("Add", {1, 40000});
        QFAIL("an argument out of range must fail");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), 6);
    }
}

void TestControlModel::eventArgumentsByReference() {
    QWidget window;
    cm::ControlHost host(&window);
    cm::Control* c = host.createControl("ProbeLib.Probe", "P");
    cm::Dispatch(c).set("Caption", "why");
    QStringList seen;
    // The event is found without regard to case. The handler captures local variables by reference
    // and the window is the context object, so both must outlive the call of Ask below.
    cm::connectEvent(c, "asked", &window, [&](cm::EventArgs& args) {
        seen << args.value(0).toString() << args.value(1).toString();
        // Within the lambda QVERIFY leaves the lambda alone; the test function goes on, though the
        // failure is recorded.
        QVERIFY(args.isByReference(0));
        QVERIFY(!args.isByReference(1));
        // Writes through to the local variable in Probe::Ask, which then returns 42.
        args.setValue(0, 42);
        try {
            args.setValue(1, "changed");
            seen << "by-value argument written";
        } catch (const XfcError& e) {
            seen << QString::number(e.number());
        }
    });
    QCOMPARE(cm::Dispatch(c).call("Ask").toInt(), 42);
    // "1" is the answer before the handler changed it, "why" is the caption, and "5" is the error
    // from writing the by-value argument.
    QCOMPARE(seen, QStringList({"1", "why", "5"}));
    try {
        // An unknown event fails on connecting, not later when an event is raised.
        cm::connectEvent(c, "Missing", &window, [](cm::EventArgs&) {});
        QFAIL("an unknown event must fail");
    } catch (const XfcError& e) {
        QCOMPARE(e.number(), 438);
    }
}

void TestControlModel::propertyPages() {
    QWidget window;
    cm::ControlHost host(&window);
    cm::Control* first = host.createControl("ProbeLib.Probe", "First");
    cm::Control* second = host.createControl("ProbeLib.Probe", "Second");
    // The cast relies on registerProbe(), whose factory for this page name creates a ProbePage.
    auto* page = static_cast<ProbePage*>(cm::Registry::instance().createPage("probepage", &window));
    page->setSelectedControls({first, second});
    QCOMPARE(page->edit->text(), QString("First"));
    QVERIFY(!page->Changed());
    page->edit->setFocus();
    // setText() leaves the cursor at the end, so the typed letter gives "FirstX". Real key events
    // are needed, since setting the text would not mark the page as changed.
    QTest::keyClicks(page->edit, "X");
    QVERIFY(page->Changed());
    page->apply();
    QVERIFY(!page->Changed());
    QCOMPARE(cm::Dispatch(first).get("Caption").toString(), QString("FirstX"));
    QCOMPARE(cm::Dispatch(second).get("Caption").toString(), QString("Second"));
}

// Creates the QApplication that the widgets need. The moc file is included after it because the
// Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(TestControlModel)
#include "tst_controlmodel.moc"

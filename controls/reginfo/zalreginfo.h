/*
 * Offers one register panel to its hosts as named Qt properties, with private widgets and methods
 * behind them. Plain text properties share storeText(), which gets the field to change and the
 * property's name, and the bit texts share setBitTextProperty() with the bit number as key. The
 * private methods are grouped by job: bit display, value entry with write and verify, auto read,
 * and chart with layout. Results go out as signals. Flag() draws on both m_autoReadRunning and
 * m_flag, so a change to either state can show to whoever reads the property.
 */
#pragma once

#include "controls/reginfo/chartfeed.h"
#include "controls/reginfo/masterwait.h"
#include "platform/controlmodel/control.h"

#include <QVariant>
#include <QVariantList>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QToolButton;

namespace instruments {
// Strip and ControlHost are used here only as pointer targets, so a declaration is enough and
// users of this header need not include their definitions.
class Strip;
}
namespace cm {
class ControlHost;
}

namespace zalreginfo {

class BitDigit;
class BitViews;

// The register display control: one register of up to sixteen bits as clickable bit digits
// with a text per bit, in a decimal and a hexadecimal number entry box, in a value caption and
// on a strip chart. It never touches the bus: it describes each transfer in its properties
// (`DeviceAddress`, `AddressPointer`, `CommunicationsType`, `RWValue`, `ExecuteRead`) and raises
// `Flag` or the event `FlagSetBySlave` for its master to serve it.
// Hosts reach it only through the control model, by program identifier "ZALReginfo05.ZALRegInfo".
class ZALRegInfo : public cm::Control {
    Q_OBJECT
    Q_PROPERTY(QString RegisterDetails READ RegisterDetails WRITE setRegisterDetails)
    Q_PROPERTY(int AutoReadTimerInterval READ AutoReadTimerInterval WRITE setAutoReadTimerInterval)
    Q_PROPERTY(QString HexTxtBoxToolTipText READ HexTxtBoxToolTipText WRITE setHexTxtBoxToolTipText)
    Q_PROPERTY(QString DecTxtBoxToolTipText READ DecTxtBoxToolTipText WRITE setDecTxtBoxToolTipText)
    Q_PROPERTY(QString AutoReadToolTipText READ AutoReadToolTipText WRITE setAutoReadToolTipText)
    Q_PROPERTY(QString UpdateDecHexToolTipText READ UpdateDecHexToolTipText WRITE setUpdateDecHexToolTipText)
    Q_PROPERTY(QString ValueHEX READ ValueHEX WRITE setValueHEX)
    Q_PROPERTY(uchar ValueDEC READ ValueDEC WRITE setValueDEC)
    Q_PROPERTY(QString ValueBIN READ ValueBIN WRITE setValueBIN)
    Q_PROPERTY(bool AutoRead READ AutoRead WRITE setAutoRead)
    Q_PROPERTY(float RWValue READ RWValue WRITE setRWValue)
    Q_PROPERTY(float AddressPointer READ AddressPointer WRITE setAddressPointer)
    Q_PROPERTY(bool ExecuteRead READ ExecuteRead WRITE setExecuteRead)
    Q_PROPERTY(bool Flag READ Flag WRITE setFlag)
    Q_PROPERTY(QString Master READ Master WRITE setMaster)
    Q_PROPERTY(QVariant ReadOnlyBitMask READ ReadOnlyBitMask WRITE setReadOnlyBitMask)
    Q_PROPERTY(bool ArrangeClump READ ArrangeClump WRITE setArrangeClump)
    Q_PROPERTY(bool DisplayGraph READ DisplayGraph WRITE setDisplayGraph)
    Q_PROPERTY(bool GraphLogic READ GraphLogic WRITE setGraphLogic)
    Q_PROPERTY(QString BinDigitstoolTipText READ BinDigitstoolTipText WRITE setBinDigitstoolTipText)
    Q_PROPERTY(QString Bit0Text READ Bit0Text WRITE setBit0Text)
    Q_PROPERTY(QString Bit1Text READ Bit1Text WRITE setBit1Text)
    Q_PROPERTY(QString Bit2Text READ Bit2Text WRITE setBit2Text)
    Q_PROPERTY(QString Bit3Text READ Bit3Text WRITE setBit3Text)
    Q_PROPERTY(QString Bit4Text READ Bit4Text WRITE setBit4Text)
    Q_PROPERTY(QString Bit5Text READ Bit5Text WRITE setBit5Text)
    Q_PROPERTY(QString Bit6Text READ Bit6Text WRITE setBit6Text)
    Q_PROPERTY(QString Bit7Text READ Bit7Text WRITE setBit7Text)
    Q_PROPERTY(QString Bit8Text READ Bit8Text WRITE setBit8Text)
    Q_PROPERTY(QString Bit9Text READ Bit9Text WRITE setBit9Text)
    Q_PROPERTY(QString Bit10Text READ Bit10Text WRITE setBit10Text)
    Q_PROPERTY(QString Bit11Text READ Bit11Text WRITE setBit11Text)
    Q_PROPERTY(QString Bit12Text READ Bit12Text WRITE setBit12Text)
    Q_PROPERTY(QString Bit13Text READ Bit13Text WRITE setBit13Text)
    Q_PROPERTY(QString Bit14Text READ Bit14Text WRITE setBit14Text)
    Q_PROPERTY(QString Bit15Text READ Bit15Text WRITE setBit15Text)
    Q_PROPERTY(short CommunicationsType READ CommunicationsType WRITE setCommunicationsType)
    Q_PROPERTY(float DeviceAddress READ DeviceAddress WRITE setDeviceAddress)

public:
    explicit ZALRegInfo(QWidget* parent = nullptr);
    ~ZALRegInfo() override;

    QString RegisterDetails() const;
    void setRegisterDetails(const QString& text);
    // There is no field behind this property: it reads 1 whatever a host assigned or a bag
    // contained.
    int AutoReadTimerInterval() const { return 1; }
    // Drops the value and only reports a change under the property's name. After
    // setAutoReadTimerInterval(50) the getter still gives 1.
    void setAutoReadTimerInterval(int) { notifyChanged(QStringLiteral("AutoReadTimerInterval")); }
    QString HexTxtBoxToolTipText() const { return m_hexTip; }
    // The last argument is the property's name as plain text, which the compiler cannot check. It
    // has to stay equal to the Q_PROPERTY name when either is renamed; the same holds for the
    // other storeText() callers.
    void setHexTxtBoxToolTipText(const QString& t) { storeText(m_hexTip, t, "HexTxtBoxToolTipText"); }
    QString DecTxtBoxToolTipText() const { return m_decTip; }
    void setDecTxtBoxToolTipText(const QString& t) { storeText(m_decTip, t, "DecTxtBoxToolTipText"); }
    QString AutoReadToolTipText() const { return m_autoReadTip; }
    void setAutoReadToolTipText(const QString& t) { storeText(m_autoReadTip, t, "AutoReadToolTipText"); }
    QString UpdateDecHexToolTipText() const { return m_updateTip; }
    void setUpdateDecHexToolTipText(const QString& t) {
        storeText(m_updateTip, t, "UpdateDecHexToolTipText");
    }
    QString ValueHEX() const { return m_valueHex; }
    void setValueHEX(const QString& t) { storeText(m_valueHex, t, "ValueHEX"); }
    // Range 0 to 255. Larger register values, such as a 16-bit 4660, need RWValue, whose float
    // holds every whole number up to 2^24 exactly.
    uchar ValueDEC() const { return m_valueDec; }
    void setValueDEC(uchar v);
    QString ValueBIN() const { return m_valueBin; }
    void setValueBIN(const QString& t) { storeText(m_valueBin, t, "ValueBIN"); }
    bool AutoRead() const { return m_autoRead; }
    void setAutoRead(bool on);
    float RWValue() const { return m_rwValue; }
    void setRWValue(float v);
    float AddressPointer() const { return m_addressPointer; }
    void setAddressPointer(float v);
    bool ExecuteRead() const { return m_executeRead; }
    void setExecuteRead(bool read);
    // Reads true for as long as auto read runs, whatever m_flag says. setFlag(false) during auto
    // read therefore does not make this false; only with auto read stopped does the stored flag
    // decide.
    bool Flag() const { return m_autoReadRunning || m_flag; }
    void setFlag(bool pending);
    QString Master() const { return m_master; }
    void setMaster(const QString& t) { storeText(m_master, t, "Master"); }
    QVariant ReadOnlyBitMask() const { return m_mask; }
    void setReadOnlyBitMask(const QVariant& mask);
    bool ArrangeClump() const { return m_arrangeClump; }
    void setArrangeClump(bool on);
    bool DisplayGraph() const { return m_displayGraph; }
    void setDisplayGraph(bool on);
    bool GraphLogic() const { return m_graphLogic; }
    void setGraphLogic(bool on);
    QString BinDigitstoolTipText() const { return m_binTip; }
    void setBinDigitstoolTipText(const QString& t) { storeText(m_binTip, t, "BinDigitstoolTipText"); }
    // The bit text properties hold nothing themselves: each pair passes its fixed number, 0 to 15,
    // to bitText() and setBitTextProperty(). When a pair is added or renumbered, its Q_PROPERTY
    // line and both numbers must change together, or reading and writing would address different
    // bits.
    QString Bit0Text() const { return bitText(0); }
    void setBit0Text(const QString& t) { setBitTextProperty(0, t); }
    QString Bit1Text() const { return bitText(1); }
    void setBit1Text(const QString& t) { setBitTextProperty(1, t); }
    QString Bit2Text() const { return bitText(2); }
    void setBit2Text(const QString& t) { setBitTextProperty(2, t); }
    QString Bit3Text() const { return bitText(3); }
    void setBit3Text(const QString& t) { setBitTextProperty(3, t); }
    QString Bit4Text() const { return bitText(4); }
    void setBit4Text(const QString& t) { setBitTextProperty(4, t); }
    QString Bit5Text() const { return bitText(5); }
    void setBit5Text(const QString& t) { setBitTextProperty(5, t); }
    QString Bit6Text() const { return bitText(6); }
    void setBit6Text(const QString& t) { setBitTextProperty(6, t); }
    QString Bit7Text() const { return bitText(7); }
    void setBit7Text(const QString& t) { setBitTextProperty(7, t); }
    QString Bit8Text() const { return bitText(8); }
    void setBit8Text(const QString& t) { setBitTextProperty(8, t); }
    QString Bit9Text() const { return bitText(9); }
    void setBit9Text(const QString& t) { setBitTextProperty(9, t); }
    QString Bit10Text() const { return bitText(10); }
    void setBit10Text(const QString& t) { setBitTextProperty(10, t); }
    QString Bit11Text() const { return bitText(11); }
    void setBit11Text(const QString& t) { setBitTextProperty(11, t); }
    QString Bit12Text() const { return bitText(12); }
    void setBit12Text(const QString& t) { setBitTextProperty(12, t); }
    QString Bit13Text() const { return bitText(13); }
    void setBit13Text(const QString& t) { setBitTextProperty(13, t); }
    QString Bit14Text() const { return bitText(14); }
    void setBit14Text(const QString& t) { setBitTextProperty(14, t); }
    QString Bit15Text() const { return bitText(15); }
    void setBit15Text(const QString& t) { setBitTextProperty(15, t); }
    // The value is a number of ids::TCommType, for example 1 for D16_AP8_DA8. It is a short here,
    // an int in applyCommunicationsType() and an uchar in the event, so new types must fit the
    // uchar.
    short CommunicationsType() const { return m_commType; }
    void setCommunicationsType(short type);
    float DeviceAddress() const { return m_deviceAddress; }
    void setDeviceAddress(float v);

    // The controls of type "ZALManager" on the host, each as a map with "Key" (its index in
    // the host's list, as decimal text), "Name" and "Item" (the control).
    Q_INVOKABLE QVariantList ListZALMControls() const;

    // Shows the control's property pages in a dialog (not modal) and gives the dialog.
    Q_INVOKABLE QWidget* showPropertyPages();

    void initialize() override;
    void initProperties() override;
    // The bag is const here, while the object is const in writeProperties(): loading changes only
    // the control and saving only the bag. A property survives a save and reload only if both
    // methods treat it under the same name.
    void readProperties(const cm::PropertyBag& bag) override;
    void writeProperties(cm::PropertyBag& bag) const override;
    // The layout hook has no work of its own. The geometry code sits in arrangeControls(), so
    // private methods can lay the panel out again without going through the control model.
    void layoutControl() override { arrangeControls(); }

signals:
    // Carries no value, so a receiver has to read the properties it is interested in.
    void DataChange();
    // Device address, pointer and value travel as int although the properties are floats, so a
    // fraction cannot pass through the event: 80.5 would arrive as a whole number. Handlers
    // connected by signature text depend on these exact parameter types and their order.
    void FlagSetBySlave(int DeviceAddress, int AddressPointer, int RWValue, bool ExecuteRead, uchar CommType);
    void TimerStateChange(bool TimerState);

private:
    void buildEntryFrame();
    void buildDetailsFrame();
    // Gives the box as a plain cm::Control, so the callers and m_dec and m_hex work with it
    // through the control model and need no concrete box class in this header.
    cm::Control* createBox(const QString& name, int numberBase, int top);
    // One setter body for the plain text properties. The field comes by reference because the
    // method must change the caller's member, and the name says which property it belongs to.
    void storeText(QString& field, const QString& value, const char* name);
    QString bitText(int k) const;
    void setBitTextProperty(int k, const QString& text);
    void setBitText(int k, const QString& text);

    // Bit display and editing.
    void digitClicked(int bit, bool wordDigit);
    void bitChanged(int k);
    // Values pass between the private methods as double, while RWValue is a float. Sixteen bits
    // add up to at most 65535, which both types hold exactly, so the change of type loses nothing.
    double bitsToValue() const;
    void valueToBits(double v);
    void showHexDecCaption(double v);
    void setWordFormat(bool wide);
    void applyCommunicationsType(int type);
    void applyReadOnlyMask();
    void raiseFlagSetBySlave();

    // Value entry, write and verify.
    void entryConfirmed(cm::Control* box);
    // The outcome is a type nested in MasterWait. A nested type cannot be declared forward, which
    // is why masterwait.h is included in full.
    MasterWait::Outcome writeAndVerify(double value, bool readOnlyRegister);
    void lockEntry(bool locked);
    void cancelCycle();

    // Auto read.
    void playClicked();
    void stopClicked();
    void showAutoReadRunning();
    void showAutoReadStopped();
    void updatePlayEnabled();

    // Strip chart and layout.
    void arrangeControls();
    void configureGraph();
    void plotValue();
    void applyLoadedSettings();

    // The widget pointers start as null and get their objects later, so code that can run before
    // the frames are built must test them before use.
    BitViews* m_bits = nullptr;
    QGroupBox* m_entryFrame = nullptr;
    QGroupBox* m_detailsFrame = nullptr;
    void setDetailsText(const QString& text);
    QString m_details;
    QLabel* m_detailsLbl = nullptr;
    QLabel* m_hexDecLbl = nullptr;
    QLabel* m_addressLbl = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_stop = nullptr;
    QToolButton* m_logic = nullptr;
    instruments::Strip* m_chart = nullptr;
    ChartFeed* m_feed = nullptr;
    cm::ControlHost* m_boxHost = nullptr;
    cm::Control* m_dec = nullptr;
    cm::Control* m_hex = nullptr;
    MasterWait* m_wait = nullptr; // the running write-and-verify's wait, if any

    QString m_hexTip, m_decTip, m_autoReadTip, m_updateTip, m_binTip;
    // Hexadecimal, binary and decimal value are stored side by side, and their getters return the
    // stored copy instead of converting. Code that changes the register value has to refresh each
    // copy that should stay in step.
    QString m_valueHex, m_valueBin, m_master;
    uchar m_valueDec = 0;
    bool m_autoRead = false;
    float m_rwValue = 0;
    float m_addressPointer = 0;
    float m_deviceAddress = 0;
    // Starts true, so a transfer described before anything else sets the direction is a read.
    bool m_executeRead = true;
    bool m_flag = false;
    // Starts as the int 0 and not as an invalid variant, so a host that reads the mask before
    // setting one gets a number with no bit set.
    QVariant m_mask = 0;
    bool m_arrangeClump = false;
    bool m_displayGraph = true;
    bool m_graphLogic = false;
    bool m_wordFormat = false;
    // 0 is D8_AP8_DA8 in ids::TCommType.
    short m_commType = 0;
    // Kept apart from m_autoRead, the value of the AutoRead property. Flag() looks only at this
    // field, so m_autoRead being true does not by itself make Flag read true.
    bool m_autoReadRunning = false;
    bool m_verifyInProgress = false;
    bool m_arranging = false;
};

} // namespace zalreginfo

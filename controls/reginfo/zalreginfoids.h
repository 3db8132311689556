#pragma once

#include <QUuid>

// The identity of the register display control, fixed once; every host that binds it uses these.
namespace zalreginfo::ids {

inline constexpr char ProgId[] = "ZALReginfo05.ZALRegInfo";
inline constexpr char ClassName[] = "ZALRegInfo";
inline constexpr char LibraryName[] = "ZALReginfo05";

inline const QUuid LibraryId{"{e579a129-cd6d-4a4c-8867-8e9afbf20261}"};
inline const QUuid ClassId{"{613b03ae-f158-42d4-9e49-b5aa84cafbda}"};
inline const QUuid DispatchId{"{b285f71e-7978-4ed3-a468-b0a1e1d13190}"}; // _ZALRegInfo
inline const QUuid EventId{"{85fa7ee3-3b67-4d17-b1c4-408a0a5f4b4f}"};    // __ZALRegInfo
inline const QUuid CommTypeId{"{de2c0b89-5e20-4d2c-a6c7-914cf220cdda}"}; // TCommType

// Property pages, in the order in which the control names them.
inline constexpr char CommunicationsPage[] = "ZALRegInfoCommunications";
inline constexpr char ToolTipsPage[] = "ZALRegInfoToolTips";
inline constexpr char DetailsPage[] = "ZALRegInfoDetails";
inline const QUuid CommunicationsPageId{"{bc384aae-2112-4703-a16f-b1f9ba27b79a}"};
inline const QUuid ToolTipsPageId{"{0242a6a4-8b2e-4873-a896-b0c7b53415d3}"};
inline const QUuid DetailsPageId{"{476b357a-0709-4445-8853-cd821237808b}"};

// Shape of a transfer that the control describes.
enum TCommType : int { D8_AP8_DA8 = 0, D16_AP8_DA8 = 1, D8_DA8 = 2, D8_AP16_DA8 = 3 };

// Dispatch identifiers of _ZALRegInfo.
namespace disp {
constexpr qint32 RegisterDetails = 0x68030074;
constexpr qint32 AutoReadTimerInterval = 0x68030073;
constexpr qint32 HexTxtBoxToolTipText = 0x68030072;
constexpr qint32 DecTxtBoxToolTipText = 0x68030071;
constexpr qint32 AutoReadToolTipText = 0x68030070;
constexpr qint32 UpdateDecHexToolTipText = 0x6803006F;
constexpr qint32 ValueHEX = 0x6803006E;
constexpr qint32 ValueDEC = 0x6803006D;
constexpr qint32 ValueBIN = 0x6803006C;
constexpr qint32 AutoRead = 0x6803006B;
constexpr qint32 RWValue = 0x6803006A;
constexpr qint32 AddressPointer = 0x68030069;
constexpr qint32 ExecuteRead = 0x68030068;
constexpr qint32 Flag = 0x68030067;
constexpr qint32 Master = 0x68030066;
constexpr qint32 ListZALMControls = 0x6003009C;
constexpr qint32 ReadOnlyBitMask = 0x68030065;
constexpr qint32 ArrangeClump = 0x68030064;
constexpr qint32 DisplayGraph = 0x68030063;
constexpr qint32 GraphLogic = 0x68030062;
constexpr qint32 BinDigitstoolTipText = 0x68030061;
constexpr qint32 Bit0Text = 0x68030060; // Bit<k>Text is Bit0Text - k, down to Bit15Text
constexpr qint32 CommunicationsType = 0x68030050;
constexpr qint32 DeviceAddress = 0x6803004F;

constexpr qint32 bitText(int k) {
    return Bit0Text - k;
}
} // namespace disp

} // namespace zalreginfo::ids

// The value records of the device interface.
#include "devaccess/device.h"

// The texts arrive as RecordText, so a null pointer has already become an empty string and can be
// moved into place. The level keeps its low 8 bits: 300 is stored as 44.
CPenSupply::CPenSupply(int status_, int colorMask_, int level_, int counterValue_,
                       RecordText penId_, RecordText text1_, RecordText text2_, RecordText text3_,
                       BYTE flag1_, BYTE flag2_, BYTE flag3_, BYTE flag4_, int value1_,
                       int value2_, int value3_, int value4_, int value5_, int value6_,
                       int reserved1_, int reserved2_)
    : status(status_),
      colorMask(colorMask_),
      level(static_cast<BYTE>(level_ & 0xFF)),
      penId(std::move(penId_.value)),
      text1(std::move(text1_.value)),
      text2(std::move(text2_.value)),
      text3(std::move(text3_.value)),
      counterValue(counterValue_),
      flag1(flag1_),
      flag2(flag2_),
      flag3(flag3_),
      flag4(flag4_),
      value1(value1_),
      value2(value2_),
      value3(value3_),
      value4(value4_),
      value5(value5_),
      value6(value6_),
      reserved1(reserved1_),
      reserved2(reserved2_) {}

// Status 0 lifts a low gauge to 20, so 15 gives 20 while 80 stays 80. Statuses 1, 2, 10 and 3 to 8
// ignore the gauge altogether; 9 and unlisted values return it unchanged.
BYTE CPenSupply::GetEffectiveLevel() const {
    switch (status) {
        case 0:
            return level < 20 ? BYTE{20} : level;
        case 1:
            return 20;
        case 2:
        case 10:
            return 10;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            return 0;
        default:
            return level;
    }
}

void SetBluetoothFlags(BluetoothInfo& info, int code) {
    // The top bit of the code is not part of the flags.
    switch (code & 0x7F) {
        case 0x02:
            info.flag1 = 0;
            info.flag2 = 0;
            break;
        case 0x32:
            info.flag1 = 1;
            info.flag2 = 0;
            break;
        case 0x0F:
            info.flag1 = 0;
            info.flag2 = 1;
            break;
        case 0x3F:
            info.flag1 = 1;
            info.flag2 = 1;
            break;
        // Sets flag1 alone; flag2 keeps the caller's value, which is 0 in a fresh BluetoothInfo.
        case 0x30:
            info.flag1 = 1;
            break;
        default:
            info.flag1 = 0;
            break;
    }
}

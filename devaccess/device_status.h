// Decoder of the device id's status value "S": layout version, feature-state digits, status byte
// and one record per pen (printhead or ink supply).
#pragma once

#include <vector>

class CBitSet;

class ADeviceFeatureState {
public:
    virtual ~ADeviceFeatureState() = default;
    virtual unsigned char GetFeature1() const = 0;
    virtual unsigned char GetFeature2() const = 0;
    virtual unsigned char GetFeature3() const = 0;
    virtual unsigned char GetFeature4() const = 0;
    virtual unsigned char GetFeature5() const = 0;
    virtual unsigned char GetFeature6() const = 0;
    virtual unsigned char GetFeature7() const = 0;
    virtual unsigned char GetFeature8() const = 0;
    virtual unsigned char GetFeature9() const = 0;
    virtual int GetFeature10() const = 0;
    virtual unsigned char GetFeature11() const = 0;
    virtual int GetFeature12() const = 0;
    virtual unsigned char GetFeature13() const = 0;
    virtual unsigned char GetFeature14() const = 0;
    virtual int GetFeature15() const = 0;
    virtual int GetFeature16() const = 0;
};

class ADevicePenInfo {
public:
    virtual ~ADevicePenInfo() = default;
    virtual bool IsPrinthead() const = 0;
    virtual bool IsSupply() const = 0;
    virtual int GetPenType() const = 0;
    virtual int GetPenClass() const = 0;
    virtual int GetCondition() const = 0;
    virtual int GetHealth() const = 0;
    virtual int GetHealth2() const = 0;
    virtual bool GetFlag13() const = 0;
    virtual unsigned char GetLevel() const = 0;
    virtual bool GetFlag12() const = 0;
    virtual bool GetFlag11() const = 0;
    virtual int GetBits9To10() const = 0;
    virtual bool GetFlag8() const = 0;
    virtual int GetColorMask() const = 0;
    virtual int IsPenClassA() const = 0;
    virtual int IsPenClassB() const = 0;
};

class ADeviceStatus {
public:
    virtual ~ADeviceStatus() = default;
    virtual int GetVersion() const = 0;
    virtual ADeviceFeatureState* GetFeatureState() const = 0;
    virtual int GetStatusByte() const = 0;
    virtual int GetPenCount() const = 0;
    // Null when the index is not below the pen count.
    virtual ADevicePenInfo* GetPen(unsigned index) const = 0;
};

// The fields every layout fills; the layouts differ only in how their constructors read a record.
class CDevicePenInfo : public ADevicePenInfo {
public:
    bool IsPrinthead() const override { return printhead_; }
    bool IsSupply() const override { return supply_; }
    int GetPenType() const override { return penType_; }
    int GetPenClass() const override { return penClass_; }
    int GetCondition() const override { return condition_; }
    int GetHealth() const override { return health_; }
    int GetHealth2() const override { return health_; }
    bool GetFlag13() const override { return flag13_; }
    unsigned char GetLevel() const override { return level_; }
    bool GetFlag12() const override { return flag12_; }
    bool GetFlag11() const override { return flag11_; }
    int GetBits9To10() const override { return bits9To10_; }
    bool GetFlag8() const override { return flag8_; }
    int GetColorMask() const override;
    int IsPenClassA() const override { return penClass_ >= 9 && penClass_ <= 14 ? 1 : 0; }
    int IsPenClassB() const override { return penClass_ >= 15 && penClass_ <= 21 ? 1 : 0; }

protected:
    CDevicePenInfo() = default;
    // The fields that the two 8-digit layouts share.
    void FillFrom32Bits(const CBitSet& bits);

    bool printhead_ = false;
    bool supply_ = false;
    int penType_ = 0;
    int penClass_ = 0;
    int condition_ = 0;
    int health_ = 0;
    bool flag13_ = false;
    unsigned char level_ = 0;
    bool flag12_ = false;
    bool flag11_ = false;
    int bits9To10_ = 0;
    bool flag8_ = false;
};

// Versions 0 and 1: 8-digit records.
class CDevicePenInfo00 : public CDevicePenInfo {
public:
    CDevicePenInfo00(const char* record, unsigned digits);
};

// Version 2: 4-digit records whose code gives the pen's kind and type at once.
class CDevicePenInfo02 : public CDevicePenInfo {
public:
    CDevicePenInfo02(const char* record, unsigned digits);
};

// Versions 3 and 4: 8-digit records with four more flags.
class CDevicePenInfo03 : public CDevicePenInfo {
public:
    CDevicePenInfo03(const char* record, unsigned digits);
};

// One hex digit per getter; the versions place the last few digits differently.
class CDeviceFeatureState : public ADeviceFeatureState {
public:
    CDeviceFeatureState(const char* digits, unsigned count);
    unsigned char GetFeature1() const override { return byteFeatures_[0]; }
    unsigned char GetFeature2() const override { return byteFeatures_[1]; }
    unsigned char GetFeature3() const override { return byteFeatures_[2]; }
    unsigned char GetFeature4() const override { return byteFeatures_[3]; }
    unsigned char GetFeature5() const override { return byteFeatures_[4]; }
    unsigned char GetFeature6() const override { return byteFeatures_[5]; }
    unsigned char GetFeature7() const override { return byteFeatures_[6]; }
    unsigned char GetFeature8() const override { return byteFeatures_[7]; }
    unsigned char GetFeature9() const override { return byteFeatures_[8]; }
    int GetFeature10() const override { return feature10_; }
    unsigned char GetFeature11() const override { return feature11_; }
    int GetFeature12() const override { return feature12_; }
    unsigned char GetFeature13() const override { return feature13_; }
    unsigned char GetFeature14() const override { return feature14_; }
    int GetFeature15() const override { return feature15_; }
    int GetFeature16() const override { return feature16_; }

protected:
    unsigned char byteFeatures_[9] = {};
    int feature10_ = 0;
    unsigned char feature11_ = 0;
    int feature12_ = 0;
    unsigned char feature13_ = 0;
    unsigned char feature14_ = 0;
    int feature15_ = 0;
    int feature16_ = 0;
};

class CDeviceFeatureState03 : public CDeviceFeatureState {
public:
    CDeviceFeatureState03(const char* digits, unsigned count);
};

class CDeviceFeatureState04 : public CDeviceFeatureState {
public:
    CDeviceFeatureState04(const char* digits, unsigned count);
};

class CDeviceStatus final : public ADeviceStatus {
public:
    // `text` holds a version from 0 to 4 (checked by ParseDeviceStatus).
    explicit CDeviceStatus(const char* text);
    ~CDeviceStatus() override;
    CDeviceStatus(const CDeviceStatus&) = delete;
    CDeviceStatus& operator=(const CDeviceStatus&) = delete;

    int GetVersion() const override { return version_; }
    ADeviceFeatureState* GetFeatureState() const override { return featureState_; }
    int GetStatusByte() const override { return statusByte_; }
    int GetPenCount() const override { return static_cast<int>(pens_.size()); }
    ADevicePenInfo* GetPen(unsigned index) const override;

private:
    int version_ = 0;
    ADeviceFeatureState* featureState_ = nullptr;
    int statusByte_ = 0;
    std::vector<ADevicePenInfo*> pens_;
};

// A pen type and the colours its ink or printhead carries.
struct PenTypeColorMask {
    int penType;
    int colorMask;
};
inline constexpr int PEN_TYPE_COLOR_MASK_COUNT = 23;
extern const PenTypeColorMask PenTypeColorMasks[PEN_TYPE_COLOR_MASK_COUNT];

// Null for no text, a text of two characters or fewer, or a version above 4.
ADeviceStatus* ParseDeviceStatus(const char* text);
void DestroyDeviceStatus(ADeviceStatus* status);
// Null for no record or a version other than 0 to 4.
ADevicePenInfo* CreatePenInfo(int version, const char* record, unsigned digits);
void DestroyPenInfo(ADevicePenInfo* pen);
// Null for no digits or a version other than 0 to 4.
ADeviceFeatureState* CreateFeatureState(int version, const char* digits, unsigned count);
void DestroyFeatureState(ADeviceFeatureState* state);

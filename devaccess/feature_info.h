// Decoder of the device id's feature value "Z": a comma-separated list of entries tagged with a
// two-digit hexadecimal id; entry 5 holds the smart print configuration, one record per pen.
#pragma once

#include <string>
#include <vector>

class ADeviceSmartPenInfo {
public:
    virtual ~ADeviceSmartPenInfo() = default;
    virtual int GetBits4To19() const = 0;
    virtual bool GetFlag3() const = 0;
    virtual bool GetFlag2() const = 0;
    virtual bool GetFlag1() const = 0;
    virtual bool GetFlag22() const = 0;
    virtual bool GetFlag23() const = 0;
};

class ADeviceSmartPrintConfig {
public:
    virtual ~ADeviceSmartPrintConfig() = default;
    // Null when the index is not below the count.
    virtual ADeviceSmartPenInfo* GetPen(unsigned index) const = 0;
    virtual int GetPenCount() const = 0;
};

class ADeviceFeatureInfo {
public:
    virtual ~ADeviceFeatureInfo() = default;
    // Null when the value has no usable entry 5.
    virtual ADeviceSmartPrintConfig* GetSmartPrintConfig() const = 0;
};

// One 6-digit record: bits 23, 22, 4-19, 3, 2, 1 and 0 of its 24-bit number.
class CDeviceSmartPenInfo final : public ADeviceSmartPenInfo {
public:
    explicit CDeviceSmartPenInfo(const char* record);
    int GetBits4To19() const override { return bits4To19_; }
    bool GetFlag3() const override { return flag3_; }
    bool GetFlag2() const override { return flag2_; }
    bool GetFlag1() const override { return flag1_; }
    bool GetFlag22() const override { return flag22_; }
    bool GetFlag23() const override { return flag23_; }

private:
    int bits4To19_ = 0;
    bool flag22_ = false;
    bool flag3_ = false;
    bool flag2_ = false;
    bool flag1_ = false;
    [[maybe_unused]] bool flag0_ = false;  // decoded and kept; nothing reads it
    bool flag23_ = false;
};

class CDeviceSmartPrintConfig final : public ADeviceSmartPrintConfig {
public:
    explicit CDeviceSmartPrintConfig(const char* entryText);
    ~CDeviceSmartPrintConfig() override;
    CDeviceSmartPrintConfig(const CDeviceSmartPrintConfig&) = delete;
    CDeviceSmartPrintConfig& operator=(const CDeviceSmartPrintConfig&) = delete;
    ADeviceSmartPenInfo* GetPen(unsigned index) const override;
    int GetPenCount() const override { return static_cast<int>(pens_.size()); }

private:
    std::vector<ADeviceSmartPenInfo*> pens_;
};

class CDeviceFeatureInfo final : public ADeviceFeatureInfo {
public:
    explicit CDeviceFeatureInfo(const char* value);
    ~CDeviceFeatureInfo() override;
    CDeviceFeatureInfo(const CDeviceFeatureInfo&) = delete;
    CDeviceFeatureInfo& operator=(const CDeviceFeatureInfo&) = delete;
    ADeviceSmartPrintConfig* GetSmartPrintConfig() const override { return smartPrintConfig_; }

private:
    ADeviceSmartPrintConfig* smartPrintConfig_ = nullptr;
};

// The text of the first entry whose id is `id`; empty when there is none.
void FindFeatureEntry(std::string& text, const char* value, int id);

// Null for a null value.
ADeviceFeatureInfo* ParseFeatureInfo(const char* value);
void DestroyFeatureInfo(ADeviceFeatureInfo* info);
ADeviceSmartPrintConfig* CreateSmartPrintConfig(const char* entryText);
void DestroySmartPrintConfig(ADeviceSmartPrintConfig* config);
ADeviceSmartPenInfo* CreateSmartPenInfo(const char* record);
void DestroySmartPenInfo(ADeviceSmartPenInfo* pen);

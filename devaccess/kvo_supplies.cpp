// The list operations of the management-protocol device: pens and supplies, printheads and EPR
// entries, gathered from many management objects. The printer reports each condition of its
// supplies as a mask with one bit per supply; a fixed order of precedence turns them into one
// status per supply.
#include <array>
#include <iterator>

#include "devaccess/kvo_device.h"

using namespace KvoObjectIds;

namespace {

// The supply masks, in the order they are read. A pair names a mask that some printers keep
// under a second identifier, read only when the first does not answer.
enum SupplyMask {
    MASK_0F_03,
    MASK_10_04,
    MASK_0A,
    MASK_07_51,
    MASK_1C,
    MASK_1D,
    MASK_1E,
    MASK_11_0B,
    MASK_13,
    MASK_0E_06,
    MASK_52,
    MASK_1B,
    MASK_18_05,
    MASK_54,
    MASK_42,
    MASK_2A,
    MASK_50,
    MASK_3A,
    MASK_4E,
    MASK_38,
    MASK_4C,
    MASK_19,  // read, decides nothing
    MASK_21,  // flag3
    MASK_20,  // flag4
    MASK_27,  // flag2
    SUPPLY_MASK_COUNT
};

struct MaskIds {
    KvoOid ids[2];
    int count;
};

const MaskIds& IdsOf(SupplyMask mask) {
    static const std::array<MaskIds, SUPPLY_MASK_COUNT> kIds = {{
        {{OID_SUPPLY_MASK_0F, OID_SUPPLY_MASK_03}, 2},
        {{OID_SUPPLY_MASK_10, OID_SUPPLY_MASK_04}, 2},
        {{OID_SUPPLY_MASK_0A}, 1},
        {{OID_SUPPLY_MASK_07, OID_SUPPLY_MASK_51}, 2},
        {{OID_SUPPLY_MASK_1C}, 1},
        {{OID_SUPPLY_MASK_1D}, 1},
        {{OID_SUPPLY_MASK_1E}, 1},
        {{OID_SUPPLY_MASK_11, OID_SUPPLY_MASK_0B}, 2},
        {{OID_SUPPLY_MASK_13}, 1},
        {{OID_SUPPLY_MASK_0E, OID_SUPPLY_MASK_06}, 2},
        {{OID_SUPPLY_MASK_52}, 1},
        {{OID_SUPPLY_MASK_1B}, 1},
        {{OID_SUPPLY_MASK_18, OID_SUPPLY_MASK_05}, 2},
        {{OID_SUPPLY_MASK_54}, 1},
        {{OID_SUPPLY_MASK_42}, 1},
        {{OID_SUPPLY_MASK_2A}, 1},
        {{OID_SUPPLY_MASK_50}, 1},
        {{OID_SUPPLY_MASK_3A}, 1},
        {{OID_SUPPLY_MASK_4E}, 1},
        {{OID_SUPPLY_MASK_38}, 1},
        {{OID_SUPPLY_MASK_4C}, 1},
        {{OID_SUPPLY_MASK_19}, 1},
        {{OID_SUPPLY_MASK_21}, 1},
        {{OID_SUPPLY_MASK_20}, 1},
        {{OID_SUPPLY_MASK_27}, 1},
    }};
    return kIds[mask];
}

// The status a supply gets from the first of these masks that holds its bit; none gives 0.
struct StatusRule {
    SupplyMask mask;
    int status;
};
constexpr StatusRule kStatusRules[] = {
    {MASK_0F_03, 8}, {MASK_1E, 4},  {MASK_1D, 4},    {MASK_10_04, 4}, {MASK_07_51, 5},
    {MASK_0A, 5},    {MASK_1C, 6},  {MASK_11_0B, 7}, {MASK_13, 9},    {MASK_1B, 2},
    {MASK_52, 1},    {MASK_50, 10}, {MASK_2A, 10},   {MASK_4E, 10},   {MASK_3A, 10},
    {MASK_4C, 1},    {MASK_38, 1},  {MASK_0E_06, 3}, {MASK_18_05, 1}, {MASK_54, 1},
    {MASK_42, 1},
};

// Supplies in statuses 4 to 8 show a level of 0.
bool ClearsLevel(int status) { return status >= 4 && status <= 8; }

// Supplies in statuses 0, 1 and 10 show at least this level.
constexpr unsigned kLowestShownLevel = 5;
bool KeepsLevelVisible(int status) { return status == 0 || status == 1 || status == 10; }

// The reads of one list operation. A lost connection (also a failed connection or a signalled
// cancel event) is remembered, and the operation then ends at once.
class ListReader {
public:
    explicit ListReader(CDeviceKvo& device) : device_(device) {}

    bool lost() const { return lost_; }

    // Once a read has lost the connection, no later one is made: the device would open the
    // session again, and the operation ends at once.
    bool Int(KvoOid oid, int& value) {
        return Ask([&] { return device_.GetInt(oid, &value, nullptr); });
    }
    bool IntAny(const KvoOid* oids, int count, int& value) {
        return Ask([&] { return device_.GetIntAny(oids, count, &value, nullptr); });
    }
    bool Text(KvoOid oid, std::string& text) {
        return Ask([&] { return device_.GetString(oid, &text, nullptr, KVO_TEXT_ROOM); });
    }
    bool TextAny(const KvoOid* oids, int count, std::string& text) {
        return Ask([&] { return device_.GetStringAny(oids, count, &text, nullptr, KVO_TEXT_ROOM); });
    }

private:
    template <class Read>
    bool Ask(Read read) {
        if (lost_) return false;
        const KvoStatus status = read();
        lost_ = status == KVO_E_CONNECTION;
        return status == KVO_S_OK;
    }

    CDeviceKvo& device_;
    bool lost_ = false;
};

template <class Record>
bool Abandon(std::vector<Record>* list) {
    list->clear();
    return false;
}

struct SupplyMasks {
    std::array<int, SUPPLY_MASK_COUNT> bits{};
    std::array<bool, SUPPLY_MASK_COUNT> answered{};

    bool Has(SupplyMask mask, int bit) const { return (bits[mask] & bit) != 0; }
};

// Reads every mask once for the whole query.
bool ReadSupplyMasks(ListReader& reader, SupplyMasks& masks) {
    for (int m = 0; m < SUPPLY_MASK_COUNT; ++m) {
        const MaskIds& ids = IdsOf(static_cast<SupplyMask>(m));
        masks.answered[m] = reader.IntAny(ids.ids, ids.count, masks.bits[m]);
        if (reader.lost()) {
            return false;
        }
    }
    return true;
}

int SupplyStatus(const SupplyMasks& masks, int bit) {
    for (const StatusRule& rule : kStatusRules) {
        if (masks.Has(rule.mask, bit)) {
            return rule.status;
        }
    }
    return 0;
}

bool LevelCleared(const SupplyMasks& masks, int bit) {
    for (const StatusRule& rule : kStatusRules) {
        if (ClearsLevel(rule.status) && masks.Has(rule.mask, bit)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool CDeviceKvo::GetPenSupplies(std::vector<CPenSupply>* list, int flags) {
    if (list == nullptr || flags == 0) {
        return false;
    }
    list->clear();
    ListReader reader(*this);
    SupplyMasks masks;
    if (!ReadSupplyMasks(reader, masks)) {
        return Abandon(list);
    }
    for (int n = 0; n < KVO_SUPPLY_COUNT; ++n) {
        const int bit = 1 << n;
        int level = 0;
        if (!reader.Int(OID_SUPPLY_LEVEL[n], level)) {
            if (reader.lost()) {
                return Abandon(list);
            }
            continue;
        }
        if (LevelCleared(masks, bit)) {
            level = 0;
        }
        const int status = (flags & 1) != 0 ? SupplyStatus(masks, bit) : 0;
        if (KeepsLevelVisible(status) && static_cast<unsigned>(level) < kLowestShownLevel) {
            level = static_cast<int>(kLowestShownLevel);
        }

        int colorMask = 0;
        if ((flags & 2) != 0) {
            const KvoOid colorIds[] = {OID_SUPPLY_COLORS[n],
                                       n < KVO_PRINTHEAD_COUNT ? OID_PRINTHEAD_COLORS[n] : nullptr};
            reader.IntAny(colorIds, n < KVO_PRINTHEAD_COUNT ? 2 : 1, colorMask);
        }

        std::string penId;
        std::string text2;
        std::string text3;
        int values[6] = {};
        // A supply whose bit is in the first mask is missing: it has no texts or values to read.
        if (!masks.Has(MASK_0F_03, bit)) {
            if ((flags & 0x30) != 0) {
                reader.Text(OID_SUPPLY_TEXT2[n], text2);
            }
            if ((flags & 0x38) != 0) {
                const KvoOid valueIds[] = {OID_SUPPLY_VALUE1[n], OID_SUPPLY_VALUE2[n],
                                           OID_SUPPLY_VALUE3[n], OID_SUPPLY_VALUE4[n],
                                           OID_SUPPLY_VALUE5[n], OID_SUPPLY_VALUE6[n]};
                for (std::size_t v = 0; v < std::size(valueIds); ++v) {
                    reader.Int(valueIds[v], values[v]);
                }
                if (!reader.Text(OID_SUPPLY_TEXT3[n], text3)) {
                    const KvoOid idIds[] = {OID_PEN_ID[n], OID_PRINTHEAD_ID[n]};
                    reader.TextAny(idIds, 2, penId);
                }
            }
        }

        const BYTE flag2 = masks.answered[MASK_27] && masks.Has(MASK_27, bit) ? 1 : 0;
        BYTE flag3 = 0;
        BYTE flag4 = 0;
        if (!masks.answered[MASK_21] && !masks.answered[MASK_20]) {
            int supplyFlags = 0;
            if (n < static_cast<int>(OID_SUPPLY_FLAGS.size()) &&
                reader.Int(OID_SUPPLY_FLAGS[n], supplyFlags)) {
                flag3 = (supplyFlags & 0x08) != 0 ? 1 : 0;
                flag4 = (supplyFlags & 0x02) != 0 ? 1 : 0;
            }
        } else {
            flag3 = masks.Has(MASK_21, bit) ? 1 : 0;
            flag4 = masks.Has(MASK_20, bit) ? 1 : 0;
        }
        if (reader.lost()) {
            return Abandon(list);
        }
        list->push_back(CPenSupply(status, colorMask, level, 0, penId, "", text2, text3, 0, flag2,
                                   flag3, flag4, values[0], values[1], values[2], values[3],
                                   values[4], values[5], 0, 0));
    }
    return true;
}

bool CDeviceKvo::GetPrintheads(std::vector<CPrintHead>* list) {
    if (list == nullptr) {
        return false;
    }
    ListReader reader(*this);
    int missing = 0;   // mask 03: state 4
    int replace = 0;   // mask 04: state 2
    int failed = 0;    // mask 0B: state 3
    reader.Int(OID_SUPPLY_MASK_03, missing);
    reader.Int(OID_SUPPLY_MASK_04, replace);
    reader.Int(OID_SUPPLY_MASK_0B, failed);
    if (reader.lost()) {
        return Abandon(list);
    }
    list->clear();
    for (int n = 0; n < KVO_PRINTHEAD_COUNT; ++n) {
        const int bit = 1 << n;
        int colorMask = 0;
        if (!reader.Int(OID_PRINTHEAD_COLORS[n], colorMask)) {
            if (reader.lost()) {
                return Abandon(list);
            }
            continue;
        }
        int state = 0;
        if ((missing & bit) != 0) {
            state = 4;
        } else if ((replace & bit) != 0) {
            state = 2;
        } else if ((failed & bit) != 0) {
            state = 3;
        } else {
            int condition = 0;
            reader.Int(OID_PRINTHEAD_STATE[n], condition);
            if (reader.lost()) {
                return Abandon(list);
            }
            state = condition == 6 ? 3 : condition == 5 ? 1 : 0;
        }
        list->push_back(CPrintHead(state, colorMask));
    }
    return true;
}

bool CDeviceKvo::GetEPRInfo(std::vector<CEPRInfo>* list) {
    if (list == nullptr) {
        return false;
    }
    list->clear();
    // Each entry's first, second and third object, as indexes into OID_EPR.
    struct EprRow {
        int kind;
        int objects[3];
    };
    constexpr EprRow kRows[] = {{0, {4, 3, 5}}, {1, {0, 1, 2}}, {2, {6, 7, 8}}};
    ListReader reader(*this);
    for (const EprRow& row : kRows) {
        int state = 0;
        int count = 0;
        int value = 1;  // an entry without a third object counts once
        const bool first = reader.Int(OID_EPR[row.objects[0]], state);
        const bool second = reader.Int(OID_EPR[row.objects[1]], count);
        reader.Int(OID_EPR[row.objects[2]], value);
        if (reader.lost()) {
            return Abandon(list);
        }
        if (first && second) {
            list->push_back(CEPRInfo(row.kind, value, state, count));
        }
    }
    return true;
}

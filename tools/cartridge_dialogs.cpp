/*
 * Fills two dialogs about a printer's cartridges from the configuration and from values read off
 * the printer. CKAVInkOrderDlg has fixed places with picture, description, part number and
 * expiration date; CKAVInkOrderDlg2 has a list whose part numbers depend on the region codes of
 * the printheads. Each reads the device in OnInitDialog, closes it before going through the
 * cartridge lists, and hands over to CKAVServDlg::OnInitDialog once its texts are added.
 * CCartridgeDialog carries what they share: the commands, the caption and the ending for a printer
 * out of reach.
 */
#include "tools/cartridge_dialogs.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "devaccess/kvo_client.h"
#include "devaccess/kvo_object_ids.h"
#include "plugin/host_device.h"
#include "plugin/host_settings.h"
#include "plugin/ui_helpers.h"
#include "res/cartridge_resource.h"
#include "res/resource.h"
#include "tools/cartridge_details.h"
#include "tools/info_dialog_helpers.h"
#include "tools/service_steps.h"
#include "tools/shop_online.h"
#include "win/comctl32/common_controls.h"

using KvoObjectIds::OID_PRINTHEAD_ID;
using KvoObjectIds::OID_SUPPLY_MASK_27;
using KvoUiObjectIds::OID_CARTRIDGE_MASK_0F;
using KvoUiObjectIds::SupplyExpirationOids;

namespace {

constexpr const char* kDetailsSection = "KAVCartridgeDetails";
constexpr const char* kDefaultName = "Default";
constexpr const char* kPrintDocumentName = "Cartridge Details";
constexpr int kValueSize = 260;
constexpr DWORD kLongestText = 1024;
// Stands in for the region when no printhead gave a code; it selects a row's picture and
// description but no part numbers.
constexpr int kRegionWithoutCode = 2;

// The list's columns: header string and share of the list's client width in percent. Together
// they are wider than the list, which then scrolls sideways.
struct ListColumn {
    UINT headerId;
    int percent;
};
constexpr ListColumn kListColumns[] = {{IDS_CARTRIDGE_COLUMN, 60}, {IDS_CARTRIDGE_PART_COLUMN, 50}};

// Builds nested section names, such as "KAVCartridgeDetails.Default", and from that the section of
// one cartridge below it.
CString Joined(const CString& parent, const CString& child) {
    CString joined;
    joined.Format("%s.%s", parent.GetString(), child.GetString());
    return joined;
}

CString RegionSection(const CString& cartridge, int code) {
    CString section;
    section.Format("%s.Region%d", cartridge.GetString(), code);
    return section;
}

CString ReadDisplayText(AWorkbayHost* host, const char* section, const char* key) {
    // The buffer starts out empty, so a setting for which the host writes nothing reads as an
    // empty text.
    char value[kValueSize] = "";
    host->ReadDisplayString(section, key, value, sizeof value, host->GetConfigFile());
    return value;
}

// The template has four places; further cartridges of a list have nowhere to show.
int PlacesShown(const CStringArray& cartridges) {
    return static_cast<int>(std::min<INT_PTR>(cartridges.GetSize(), CARTRIDGE_PLACES));
}

}  // namespace

// Shopping and printing leave the dialog open. Any other command ends it with the control's id as
// the result, so a new control that should not close the dialog needs a case of its own here.
BOOL CCartridgeDialog::OnCommand(WPARAM wParam, LPARAM) {
    const int command = LOWORD(wParam);
    switch (command) {
        case IDC_CARTRIDGE_SHOP:
            return CallShopOnline(host, section) ? TRUE : FALSE;
        case IDC_CARTRIDGE_PRINT:
            PrintWindowImage(m_hWnd, kPrintDocumentName);
            return FALSE;
        default:
            EndDialog(command);
            return FALSE;
    }
}

void CCartridgeDialog::EndNotReached(int reach) {
    EndWithPrinterMessage(*this, host, NotAnsweringMessage(reach));
}

// Both dialogs call this just before CKAVServDlg::OnInitDialog. The caption comes from the
// dialog's own section, not from the section with the cartridge details.
void CCartridgeDialog::AddButtonTextsAndCaption() {
    AddText(IDC_CARTRIDGE_PRINT, IDS_CARTRIDGE_PRINT);
    AddText(IDC_CARTRIDGE_SHOP, IDS_CARTRIDGE_SHOP);
    AddText(IDC_CARTRIDGE_CLOSE, IDS_CARTRIDGE_OK);
    title = ReadDisplayText(host, section, "Name");
}

CKAVInkOrderDlg::CKAVInkOrderDlg(UINT templateId, AWorkbayHost* host_, const char* section_,
                                 CWnd* parent)
    : CCartridgeDialog(templateId, host_, section_, parent) {}

CKAVInkOrderDlg::~CKAVInkOrderDlg() = default;

BOOL CKAVInkOrderDlg::OnInitDialog() {
    std::unique_ptr<CKvoDevice> client(OpenKvoDevice(host, section));
    const int reach = host->QueryReach(section, host->GetConfigFile());
    // Unlike the list dialog, this one stops here, before anything is filled in.
    if (client == nullptr) {
        EndNotReached(reach);
        return TRUE;
    }
    whiteBrush_.CreateSolidBrush(RGB(255, 255, 255));
    std::string productNumber;
    const bool productNumberRead = ReadHostProductNumber(host, section, productNumber);
    const bool readDates =
        host->ReadInt(kDetailsSection, "ExpirationDates", 0, host->GetConfigFile()) != 0;
    // The product number decides which section the part numbers come from, so the dialog ends
    // without it, even though the device could be opened.
    if (!productNumberRead) {
        EndForNoTwoWayLink(*this, host);
        return TRUE;
    }
    // Date k belongs to place k: the first read that fails ends the list.
    std::vector<CString> dates;
    // Skipping a failed read instead of stopping would move each later date to the place before
    // it. With the setting off, no date is read and AddPartNumbersAndDates hides all the date
    // controls it reaches.
    for (std::size_t k = 0; readDates && k < SupplyExpirationOids.size(); ++k) {
        std::string date;
        if (client->GetString(SupplyExpirationOids[k], &date, nullptr, kLongestText) != KVO_S_OK)
            break;
        dates.emplace_back(date.c_str());
    }
    client.reset();

    AddPicturesAndDescriptions();
    // Masks that cannot be read stay 0, which leaves the dates as they are; neither a failed read
    // nor a failed second opening ends the dialog.
    int firstMask = 0;
    int secondMask = 0;
    client.reset(OpenKvoDevice(host, section));
    if (client != nullptr) {
        // Reading into a separate variable keeps whatever a failed call may leave there out of the
        // two masks.
        int mask = 0;
        if (client->GetInt(OID_CARTRIDGE_MASK_0F, &mask, nullptr) == KVO_S_OK) firstMask = mask;
        if (client->GetInt(OID_SUPPLY_MASK_27, &mask, nullptr) == KVO_S_OK) secondMask = mask;
        client.reset();
    }
    AddPartNumbersAndDates(productNumber, dates, firstMask, secondMask);
    AddButtonTextsAndCaption();
    CKAVServDlg::OnInitDialog();
    return TRUE;
}

// Pictures and descriptions always come from the default section.
void CKAVInkOrderDlg::AddPicturesAndDescriptions() {
    const CString defaultSection = Joined(kDetailsSection, kDefaultName);
    CStringArray cartridges;
    ReadHostList(host, defaultSection, "SupportedCartridges", cartridges);
    // The place number is added to the first id of each kind of control, so the ids of the places
    // must be consecutive.
    for (int i = 0; i < PlacesShown(cartridges); ++i) {
        const CString place = Joined(defaultSection, cartridges[i]);
        AddBitmap(IDC_CARTRIDGE_PICTURE + i, ReadConfiguredPicture(host, place, "BitmapID"), false);
        AddText(IDC_CARTRIDGE_BOX + i, ReadDisplayText(host, place, "PartDesc"));
        AddText(IDC_CARTRIDGE_PART_LABEL + i, IDS_CARTRIDGE_PART_LABEL);
    }
}

// Part numbers and dates come from the printer model's own section when the configuration
// locks high-fill cartridges out and lists the model, else from the default section.
void CKAVInkOrderDlg::AddPartNumbersAndDates(const std::string& productNumber,
                                             const std::vector<CString>& dates, int firstMask,
                                             int secondMask) {
    CString partSection = Joined(kDetailsSection, kDefaultName);
    const bool lockedOut =
        host->ReadInt(kDetailsSection, "HighFillLockedOut", 0, host->GetConfigFile()) != 0;
    CStringArray models;
    ReadHostList(host, kDetailsSection, "PrinterModels", models);
    for (INT_PTR i = 0; lockedOut && i < models.GetSize(); ++i) {
        // The match is exact, and the first one settles the section. If the model is not listed,
        // the default section chosen above stays.
        if (models[i].Compare(productNumber.c_str()) == 0) {
            partSection = Joined(kDetailsSection, productNumber.c_str());
            break;
        }
    }
    const CString unknown = LoadText(IDS_CARTRIDGE_DATE_UNKNOWN);
    CStringArray cartridges;
    // This list may belong to another section than the one used for the pictures. Entry i of both
    // lists fills place i, so they must name the cartridges in the same order for picture and part
    // number to belong together.
    ReadHostList(host, partSection, "SupportedCartridges", cartridges);
    for (int i = 0; i < PlacesShown(cartridges); ++i) {
        AddText(IDC_CARTRIDGE_PART + i,
                ReadHostSetting(host, Joined(partSection, cartridges[i]), "PartNumber"));
        // Dates exist only up to the first failed read: with two dates, places 2 and 3 lose both
        // the date and its label.
        if (static_cast<std::size_t>(i) >= dates.size()) {
            ::ShowWindow(::GetDlgItem(m_hWnd, IDC_CARTRIDGE_DATE + i), SW_HIDE);
            ::ShowWindow(::GetDlgItem(m_hWnd, IDC_CARTRIDGE_DATE_LABEL + i), SW_HIDE);
            continue;
        }
        const CString date = MaskedExpirationDate(dates[i], i, firstMask, secondMask, unknown);
        // A date emptied by the first mask alone is not eight characters long, so neither the date
        // nor its label gets a text.
        if (const auto shown = ShownExpirationDate(date)) {
            AddText(IDC_CARTRIDGE_DATE + i, *shown);
            AddText(IDC_CARTRIDGE_DATE_LABEL + i, IDS_CARTRIDGE_DATE_LABEL);
        }
    }
}

// Windows does not take ownership of a brush returned here, so it is kept in a member that lives
// as long as the dialog.
HBRUSH CKAVInkOrderDlg::OnCtlColor(CDC*, CWnd*, UINT) { return whiteBrush_; }

CKAVInkOrderDlg2::CKAVInkOrderDlg2(UINT templateId, AWorkbayHost* host_, const char* section_,
                                   CWnd* parent)
    : CCartridgeDialog(templateId, host_, section_, parent) {}

CKAVInkOrderDlg2::~CKAVInkOrderDlg2() = default;

void CKAVInkOrderDlg2::DoDataExchange(CDataExchange* exchange) {
    DDX_Control(exchange, IDC_CARTRIDGE_LIST, list_);
}

BOOL CKAVInkOrderDlg2::OnInitDialog() {
    std::unique_ptr<CKvoDevice> client(OpenKvoDevice(host, section));
    const int reach = host->QueryReach(section, host->GetConfigFile());
    if (client == nullptr) {
        // The dialog still fills itself, unseen, without region codes.
        EndNotReached(reach);
    }
    // The set drops codes shared by several printheads and keeps the rest in ascending order,
    // which fixes both the section for the pictures and the order in which part numbers are
    // merged.
    std::set<int> regionCodes;
    for (std::size_t n = 0; client != nullptr && n < 4; ++n) {
        std::string id;
        const KvoStatus status = client->GetString(OID_PRINTHEAD_ID[n], &id, nullptr, kLongestText);
        // A lost connection ends the reading, while any other failure only skips that printhead.
        // Codes collected so far are kept in both cases.
        if (status == KVO_E_CONNECTION) break;
        if (status != KVO_S_OK) continue;
        if (const auto code = RegionCodeFromPrintheadId(id.c_str())) regionCodes.insert(*code);
    }
    client.reset();

    // This runs the data exchange that attaches list_ to its control, so it must come before the
    // first use of the list.
    CDialog::OnInitDialog();
    list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    InsertColumns();

    const CString noBidiError = ReadDisplayText(host, kDetailsSection, "NoBidiError");
    CStringArray cartridges;
    ReadHostList(host, kDetailsSection, "SupportedCartridges", cartridges);
    for (INT_PTR c = 0; c < cartridges.GetSize(); ++c) {
        const CString& cartridge = cartridges[c];
        // The lowest code decides: with codes 3 and 9, picture and description come from the
        // cartridge's "Region3" section, while the part numbers are merged from both regions.
        const CString rowSection = RegionSection(
            cartridge, regionCodes.empty() ? kRegionWithoutCode : *regionCodes.begin());
        // The picture is added before the description is checked, so a skipped cartridge can still
        // take an image index. Each row therefore keeps the returned index and does not rely on
        // its own row number.
        const int image =
            AddPicture(host->ReadBitmap(rowSection, "BitmapID", host->GetConfigFile()));
        const CString description = ReadDisplayText(host, rowSection, "PartDesc");
        if (description.IsEmpty()) continue;
        const int row = list_.InsertItem(list_.GetItemCount(), description, image);
        std::string productNumber;
        // The number itself is not used; reading it again for each row shows whether the printer
        // still answers. If it stops answering halfway, the remaining rows show the configured
        // message in place of part numbers.
        if (row < 0 || !ReadHostProductNumber(host, section, productNumber)) {
            list_.SetItemText(row, 1, noBidiError);
            continue;
        }
        std::vector<CString> partNumbers;
        // Without region codes the loop adds nothing, the merged text is empty and the row refers
        // to the documentation.
        for (int code : regionCodes)
            partNumbers.push_back(ReadHostSetting(host, RegionSection(cartridge, code), "PartNumber"));
        const CString merged = MergePartNumbers(partNumbers);
        list_.SetItemText(
            row, 1,
            merged.IsEmpty() ? LoadText(IDS_CARTRIDGE_SEE_DOCUMENTATION) : "Torvane " + merged);
    }
    AddButtonTextsAndCaption();
    CKAVServDlg::OnInitDialog();
    return TRUE;
}

void CKAVInkOrderDlg2::InsertColumns() {
    RECT client{};
    list_.GetClientRect(&client);
    const int width = client.right - client.left;
    for (int i = 0; i < static_cast<int>(std::size(kListColumns)); ++i) {
        const ListColumn& column = kListColumns[i];
        // Multiplying before dividing keeps the integer percentage from becoming 0: a list 300
        // pixels wide gets columns of 180 and 150.
        list_.InsertColumn(i, LoadText(column.headerId), LVCFMT_LEFT, width * column.percent / 100);
    }
}

// Takes over the bitmap and deletes it before returning, so the caller must not use it afterwards.
// The result is the image index for InsertItem, or -1 when there is no picture or it could not be
// added.
int CKAVInkOrderDlg2::AddPicture(HBITMAP picture) {
    if (picture == nullptr) return -1;
    HIMAGELIST images = list_.GetImageList(LVSIL_SMALL);
    BITMAP size{};
    // The first usable picture creates the image list and fixes its image size; later pictures
    // should have the same size, since ImageList_Add divides a bitmap into images by that width.
    if (images == nullptr && GetObject(picture, sizeof size, &size) != 0) {
        CImageList created;
        if (created.Create(size.bmWidth, size.bmHeight, ILC_COLOR24, 5, 5)) {
            created.SetBkColor(list_.GetBkColor());
            list_.SetImageList(&created, LVSIL_SMALL);
            // Without Detach, the destructor of the local object would destroy the image list that
            // the control has just been given.
            images = created.Detach();  // the list owns it from now on
        }
    }
    int index = -1;
    if (images != nullptr) {
        const bool mirrored = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        HBITMAP added = mirrored ? MirrorBitmap(picture) : picture;
        // ImageList_Add copies the pixels, so the mirrored bitmap and the original can both be
        // deleted right after it.
        index = ImageList_Add(images, added, nullptr);
        if (mirrored && added != nullptr) DeleteObject(added);
    }
    DeleteObject(picture);
    return index;
}

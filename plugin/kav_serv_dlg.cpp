/*
 * Gathers what a dialog is to show before its window exists and hands it over once it does. The
 * Add calls only queue items by control id; OnInitDialog passes texts and combo-box entries to the
 * controls, while pictures stay queued and are drawn when WM_DRAWITEM arrives for their control.
 * Texts and entries must therefore be added before the modal run, as later ones miss the
 * initialisation. Apart from this, the dialog can open a management-protocol client on a printer.
 */
#include "plugin/kav_serv_dlg.h"

#include <string>

#include "devaccess/device.h"
#include "devaccess/kvo_client.h"
#include "devaccess/spooler_helpers.h"
#include "fw/app.h"
#include "plugin/dialog_title.h"
#include "win/kernel32/resource.h"
#include "win/user32/controls.h"

namespace {

constexpr int kTextBufferSize = 520;
constexpr int kNameBufferSize = 260;
constexpr const char* kDefaultKvoLibrary = "kvolink12.dll";

}  // namespace

BEGIN_MESSAGE_MAP(CKAVServDlg, CDialog)
ON_MESSAGE(WM_DRAWITEM, OnDrawItemMessage)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CKAVServDlg::CKAVServDlg(UINT templateId, AWorkbayHost* host_, const char* section_, CWnd* parent)
    : CDialog(templateId, parent), host(host_), section(section_) {}

CKAVServDlg::~CKAVServDlg() = default;

void CKAVServDlg::AddText(int controlId, const char* text) {
    // An item that is not queued leaves its control alone: OnInitDialog neither writes its text
    // nor makes it visible.
    if (text == nullptr || text[0] == '\0') return;
    texts_.push_back({controlId, CString(text)});
}

void CKAVServDlg::AddText(int controlId, UINT stringId) {
    // Starts empty, so a string that does not load is dropped by the overload below. A longer
    // string is cut to 519 characters.
    char text[kTextBufferSize] = "";
    LoadStringA(AfxGetResourceHandle(), stringId, text, sizeof text);
    AddText(controlId, text);
}

void CKAVServDlg::AddBitmap(int controlId, CTransBmp* bitmap, bool centredTransparent) {
    if (bitmap == nullptr) return;
    // Ownership passes to the queue here, and the bitmap lives as long as the dialog object, which
    // drawing relies on.
    bitmaps_.push_back({controlId, std::unique_ptr<CTransBmp>(bitmap), centredTransparent});
}

void CKAVServDlg::AddBitmap(int controlId, UINT bitmapId, bool centredTransparent) {
    auto* bitmap = new CTransBmp;
    bitmap->LoadBitmap(bitmapId);
    AddBitmap(controlId, bitmap, centredTransparent);
}

void CKAVServDlg::AddComboBox(int controlId, const CStringArray& entries) {
    DialogComboBoxItem item{controlId, {}};
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) item.entries.push_back(entries[i]);
    comboBoxes_.push_back(std::move(item));
}

CKvoDevice* CKAVServDlg::OpenKvoDevice(AWorkbayHost* hostToAsk, const char* /*section*/) {
    // The dialog's own host is only tested; the settings are read through `hostToAsk`.
    if (host == nullptr || hostToAsk == nullptr) return nullptr;
    const char* deviceSection = hostToAsk->GetDeviceSection();
    const char* configFile = hostToAsk->GetConfigFile();
    const std::string printer = hostToAsk->GetPrinterName();
    const int portType = hostToAsk->GetPortType();

    char library[kNameBufferSize] = "";
    hostToAsk->ReadString(deviceSection, "KVOLibrary", "", library, sizeof library, configFile);
    auto client = std::make_unique<CKvoDevice>();
    // An unset or empty KVOLibrary falls back to the default name. The unique_ptr destroys the
    // client on each failing return, and only release() below hands it to the caller.
    if (!client->LoadLibrary(library[0] != '\0' ? library : kDefaultKvoLibrary)) return nullptr;

    const std::string port = GetPrinterPort(printer.c_str());
    // The first flag goes with the kind of target: true with a host address on a network port,
    // false with the port's own name.
    const KvoStatus status = portType == PORT_TYPE_NETWORK
                                 ? client->Open(GetPortHostAddress(port.c_str()).c_str(), true, false)
                                 : client->Open(port.c_str(), false, false);
    return status == KVO_S_OK ? client.release() : nullptr;
}

void CKAVServDlg::DoDataExchange(CDataExchange*) {}

BOOL CKAVServDlg::OnInitDialog() {
    for (const DialogTextItem& item : texts_) {
        if (HWND control = ::GetDlgItem(m_hWnd, item.controlId)) {
            ::SetWindowTextA(control, item.text);
            ::ShowWindow(control, SW_SHOW);
        }
    }
    for (const DialogComboBoxItem& item : comboBoxes_) {
        HWND control = ::GetDlgItem(m_hWnd, item.controlId);
        // A control that the template lacks is skipped, and the remaining items are still handled.
        if (control == nullptr) continue;
        for (const CString& entry : item.entries)
            ::SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
        ::SendMessageA(control, CB_SETCURSEL, 0, 0);
    }
    // The stored title is itself replaced, so later readers of `title` see the caption form.
    title = DialogTitleFromLabel(title);
    SetWindowText(title);
    CenterWindow(m_pParentWnd);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // TRUE leaves it to Windows to give the first control the keyboard focus.
    return TRUE;
}

void CKAVServDlg::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
    for (const DialogBitmapItem& picture : bitmaps_) {
        // The loop goes on after a match, so several pictures can share a control, a later one
        // painting over an earlier one.
        if (picture.controlId != controlId || picture.bitmap == nullptr) continue;
        if (picture.centredTransparent) {
            picture.bitmap->DrawTransCentred(item->hDC, &item->rcItem);
        } else {
            picture.bitmap->Draw(item->hDC, 0, 0);
        }
        ::ShowWindow(item->hwndItem, SW_SHOW);
    }
}

HBRUSH CKAVServDlg::OnCtlColor(CDC* dc, CWnd* window, UINT controlType) {
    return CDialog::OnCtlColor(dc, window, controlType);
}

LRESULT CKAVServDlg::OnDrawItemMessage(WPARAM wParam, LPARAM lParam) {
    OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // TRUE tells Windows that the item has been drawn.
    return TRUE;
}

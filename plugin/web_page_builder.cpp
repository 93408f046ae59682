// The usage-data and web-support pages.
#include "plugin/web_page_builder.h"

#include <mutex>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/spooler_helpers.h"
#include "fw/app.h"
#include "plugin/host_address.h"
#include "plugin/host_device.h"
#include "plugin/ui_helpers.h"
#include "res/resource.h"
#include "win/kernel32/file.h"
#include "win/kernel32/file_system.h"
#include "win/kernel32/resource.h"
#include "win/kernel32/text.h"
#include "win/kernel32/version.h"
#include "win/shell32/shell.h"
#include "win/user32/message_box.h"

// {6F3C2A10-0B1D-4E5F-8A9B-0C1D2E3F4A5B}
const CLSID CLSID_UsageDataComponent = {0x6F3C2A10, 0x0B1D, 0x4E5F,
                                        {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};
// {6F3C2A11-0B1D-4E5F-8A9B-0C1D2E3F4A5B}
const IID IID_UsageDataComponent = {0x6F3C2A11, 0x0B1D, 0x4E5F,
                                    {0x8A, 0x9B, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};

namespace {

constexpr int kUrlSize = 260;
constexpr int kTextSize = 1000;
constexpr int kMaxExpansionDepth = 16;
// However deep, the placeholders of a page insert at most this much text in all.
constexpr std::size_t kMaxInsertedBytes = 1 << 20;

constexpr UINT IDS_AUTOSEND_TEXT = 7555;
constexpr UINT IDS_AUTOSEND_LINK = 7556;

// The forms post over TLS to the services' own hosts.
constexpr const char* kUsageUrl = "https://usagetally.torvane.example/not_defined/tally.asp";
constexpr const char* kSupportUrl = "https://www.torvane.example/post-embed/devhome";
constexpr const char* kAutoSendUrl = "https://[IPAddress]/index.htm?cat=settings&page=autoSend";

constexpr const char* kLeftToRight = "<HTML dir=\"ltr\">";
constexpr const char* kRightToLeft = "<HTML dir=\"rtl\">";

// Where the XML and the configured addresses go while the page is expanded: they hold no bracket
// and cannot come from a template or a configured text.
constexpr const char* kXmlMarker = "\x01XML_DATA\x01";
constexpr const char* kUrlMarker = "\x01URL\x01";
constexpr const char* kAutoSendMarker = "\x01AUTOSEND_STATEMENT\x01";

// Every page run of the process, whichever page started it: they write the same files.
std::mutex& RunLock() {
    static std::mutex lock;
    return lock;
}

// Replaces the first occurrence of `what`, when there is one.
void ReplaceFirst(CString& text, const char* what, const CString& replacement) {
    const int at = text.Find(what);
    if (at < 0) return;
    text.Delete(at, static_cast<int>(std::char_traits<char>::length(what)));
    text.Insert(at, replacement);
}

// Replaces the element from `open` to the end of the first `close` after it, when both are
// there, by the element holding `value`.
void ReplaceElement(CString& text, const char* open, const char* close, const CString& value) {
    const int start = text.Find(open);
    if (start < 0) return;
    const int end = text.Find(close, start);
    if (end < 0) return;
    const int closeLength = static_cast<int>(std::char_traits<char>::length(close));
    text.Delete(start, end + closeLength - start);
    text.Insert(start, CString(open) + value + close);
}

struct LanguageCode {
    BYTE id;
    const char* code;
};
constexpr LanguageCode kLanguageCodes[] = {
    {1, "ar"},  {4, "zh"},  {5, "cs"},  {6, "da"},  {7, "de"},  {8, "el"},  {9, "en"},  {10, "es"},
    {11, "fi"}, {12, "fr"}, {13, "he"}, {14, "hu"}, {16, "it"}, {17, "jp"}, {18, "ko"}, {19, "nl"},
    {20, "no"}, {21, "pl"}, {22, "pt"}, {25, "ru"}, {29, "sv"}, {31, "tr"},
};

}  // namespace

CWebPageBuilder::CWebPageBuilder(AWorkbayHost* host, const char* section, CWnd*)
    : host_(host), section_(section) {}

CWebPageBuilder::~CWebPageBuilder() { delete fetcher_; }

BOOL CWebPageBuilder::Run() {
    // The failure message runs a message loop, from which a host command may start another run:
    // it is shown once the lock is released.
    bool fetchFailed = false;
    BOOL opened = FALSE;
    {
        std::lock_guard guard(RunLock());
        opened = BuildAndOpen(fetchFailed);
    }
    if (fetchFailed) ShowFetchFailure();
    return opened;
}

BOOL CWebPageBuilder::BuildAndOpen(bool& fetchFailed) {
    fetcher_ = new CComByteFetch(host_->GetPrinterName());
    const int fetched = fetcher_->Fetch(USAGE_DATA_REQUEST, CLSID_UsageDataComponent,
                                        IID_UsageDataComponent);
    if (fetched != FETCH_OK) {
        fetchFailed = fetched != FETCH_REQUEST_FAILED;
        return FALSE;
    }
    CString xml = fetcher_->GetXml();
    delete fetcher_;
    fetcher_ = nullptr;

    if (usageMode != 0 && usageMode != 1) return FALSE;
    CString page = LoadHtmlResource(AfxGetResourceHandle(), usageMode == 1 ? IDR_USAGE_PAGE
                                                                           : IDR_SUPPORT_PAGE);
    if (page.IsEmpty()) return FALSE;

    ReplaceElement(xml, "<Access_Method>", "</Access_Method>",
                   usageMode == 1 ? "usagetally_wbx" : "torvane_assistline");
    ReplaceElement(xml, "<Language>", "</Language>", GetUiLanguageCode());
    // The XML and the configured addresses wait outside the page until it is expanded, so that
    // nothing in them (an IPv6 literal's brackets) is taken for a placeholder.
    std::vector<std::pair<const char*, CString>> kept;
    auto keepOut = [&](const char* placeholder, const char* marker, const CString& value) {
        ReplaceFirst(page, placeholder, marker);
        kept.emplace_back(marker, value);
    };
    keepOut("[XML_DATA]", kXmlMarker, xml);
    keepOut("[URL]", kUrlMarker, ReadString("URL", usageMode == 1 ? kUsageUrl : kSupportUrl));
    if (IsRightToLeft()) ReplaceFirst(page, kLeftToRight, kRightToLeft);
    WriteDisclaimerPage();
    ReplaceFirst(page, "[DISCLAIMER_LINK]", "Disclaimer.html");
    if (host_->GetPortType() == PORT_TYPE_NETWORK && usageMode == 1) {
        ReplaceFirst(page, "[AUTOSEND]", LoadResourceString(IDS_AUTOSEND_TEXT));
        keepOut("[AUTOSEND_STATEMENT]", kAutoSendMarker, GetAutoSendUrl());
        ReplaceFirst(page, "[AUTOSEND_LINK]", LoadResourceString(IDS_AUTOSEND_LINK));
    }
    page = ExpandPlaceholders(page);
    for (const auto& [marker, value] : kept) ReplaceFirst(page, marker, HtmlEscape(value));

    const CString path = WritePage(usageMode == 1 ? "UsageTally.html" : "ASLN.html", page);
    if (path.IsEmpty()) return FALSE;
    ShellExecuteA(nullptr, "open", path, "", nullptr, SW_SHOWNORMAL);
    return TRUE;
}

CString CWebPageBuilder::WriteDisclaimerPage() {
    CString page = ExpandPlaceholders(LoadHtmlResource(AfxGetResourceHandle(), IDR_DISCLAIMER_PAGE));
    if (IsRightToLeft()) ReplaceFirst(page, kLeftToRight, kRightToLeft);
    return WritePage("Disclaimer.html", page);
}

CString CWebPageBuilder::GetAutoSendUrl() {
    // The port's host address is the port monitor's, set by whoever made the port: only a name or
    // an address goes into the link.
    const std::string address = GetPortHostAddress(host_->GetPortName());
    CString url = ReadString("AutoSend", kAutoSendUrl);
    ReplaceFirst(url, "[IPAddress]", IsHostNameOrAddress(address) ? address.c_str() : "");
    return url;
}

CString CWebPageBuilder::ExpandPlaceholders(CString page) {
    // The page is read as a stack of texts: the page itself at the bottom, on it each inserted
    // text that is read next, with how deep it lies. What has been read goes to `out`.
    struct Pending {
        std::string text;
        std::size_t pos;
        int depth;
    };
    std::vector<Pending> pending{{page.str(), 0, 0}};
    std::string out;
    std::size_t insertedTotal = 0;
    auto keepTheRest = [&] {
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) out.append(it->text, it->pos);
        pending.clear();
    };
    while (!pending.empty()) {
        Pending& top = pending.back();
        const std::size_t open = win::mb_find(top.text, "[", top.pos);
        if (open == win::npos) {
            out.append(top.text, top.pos);
            pending.pop_back();
            continue;
        }
        // The token runs to the first "]" after the "[", in this text or in one it lies in.
        const int depth = top.depth;
        std::size_t level = pending.size() - 1;
        std::size_t close = win::mb_find(top.text, "]", open + 1);
        while (close == win::npos && level > 0) {
            --level;
            close = win::mb_find(pending[level].text, "]", pending[level].pos);
        }
        if (close == win::npos) {
            keepTheRest();
            break;
        }
        out.append(top.text, top.pos, open - top.pos);
        std::string token;
        for (std::size_t i = pending.size() - 1; i > level; --i) {
            const Pending& inner = pending[i];
            token += inner.text.substr(i == pending.size() - 1 ? open + 1 : inner.pos);
        }
        Pending& holder = pending[level];
        const std::size_t from = level == pending.size() - 1 ? open + 1 : holder.pos;
        token += holder.text.substr(from, close - from);
        holder.pos = close + 1;
        pending.resize(level + 1);

        const std::string text = PlaceholderText(token).str();
        if (insertedTotal + text.size() > kMaxInsertedBytes) {
            // A page this large is runaway expansion: the rest stays as it is.
            out += "[" + token + "]";
            keepTheRest();
            break;
        }
        insertedTotal += text.size();
        if (depth < kMaxExpansionDepth) pending.push_back({text, 0, depth + 1});
        else out += text;  // deep enough: what this text holds stays as it is
    }
    return CString(std::move(out));
}

CString CWebPageBuilder::PlaceholderText(std::string token) {
    std::erase(token, ' ');
    if (token.empty()) return CString();
    const std::size_t comma = token.find(',', 1);
    const std::string key = token.substr(0, comma);
    const int id = comma == std::string::npos ? 0 : win::parse_decimal(token.c_str() + comma + 1);
    char buffer[kTextSize] = "";
    host_->ReadDisplayString(section_, key.c_str(), buffer, kTextSize, host_->GetConfigFile());
    buffer[kTextSize - 1] = '\0';
    if (buffer[0] != '\0' || id == 0) return buffer;
    return LoadResourceString(static_cast<UINT>(id));
}

CString CWebPageBuilder::GetUiLanguageCode() {
    const BYTE id = GetUserLanguageLowByte();
    for (const LanguageCode& entry : kLanguageCodes)
        if (entry.id == id) return entry.code;
    return "en";
}

CString CWebPageBuilder::LoadHtmlResource(HMODULE module, UINT id) {
    return ::LoadHtmlResource(module, id);
}

void CWebPageBuilder::ShowFetchFailure() { ShowPrinterNotAnswering(host_, section_); }

CString CWebPageBuilder::LoadResourceString(UINT id) {
    char buffer[kTextSize] = "";
    LoadStringA(AfxGetResourceHandle(), id, buffer, kTextSize);
    return buffer;
}

CString CWebPageBuilder::ReadString(const char* key, const char* defaultValue) {
    char buffer[kUrlSize] = "";
    host_->ReadString(section_, key, defaultValue, buffer, kUrlSize, host_->GetConfigFile());
    buffer[kUrlSize - 1] = '\0';
    return buffer;
}

CString CWebPageBuilder::WritePage(const char* fileName, const CString& page) {
    char folder[MAX_PATH + 1] = "";
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    // Without the temporary folder there is nowhere to write: never the current folder.
    if (length == 0 || length >= MAX_PATH) return CString();
    const CString path = CString(folder) + fileName;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return CString();
    DWORD written = 0;
    const BOOL ok = WriteFile(file, page.GetString(), static_cast<DWORD>(page.GetLength()),
                              &written, nullptr);
    CloseHandle(file);
    return ok && written == static_cast<DWORD>(page.GetLength()) ? path : CString();
}

bool CWebPageBuilder::IsRightToLeft() {
    const CString language = GetUiLanguageCode();
    return language.CompareNoCase("ar") == 0 || language.CompareNoCase("he") == 0;
}

CString LoadHtmlResource(HMODULE module, UINT id) {
    if (module == nullptr) return CString();
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), RT_HTML);
    if (resource == nullptr) return CString();
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
    if (bytes == nullptr) return CString();
    return CString(static_cast<const char*>(bytes), static_cast<int>(SizeofResource(module, resource)));
}

BYTE GetUserLanguageLowByte() { return LOBYTE(GetUserDefaultLangID()); }

CString HtmlEscape(const CString& text) {
    // Byte by byte: none of the five can be a trail byte, and a browser that reads the page in
    // another code page than ours must still find every one of them escaped.
    std::string out;
    out.reserve(text.str().size());
    for (const char c : text.str()) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return CString(std::move(out));
}

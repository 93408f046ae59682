// The usage-data and web-support pages: the printer's usage data fetched as XML from the maker's
// component, put into a page built from an HTML template, written to the temporary folder with
// its disclaimer page and opened in the browser, whose form posts the data when the user
// continues. Runs on a page's worker thread or on the thread of a host command.
#pragma once

#include <string>

#include "fw/string.h"
#include "plugin/com_byte_fetch.h"
#include "plugin/workbay_host.h"
#include "win/guid.h"
#include "win/types.h"

class CWnd;

// The usage-data component of the deployment and the interface the pages call.
extern const CLSID CLSID_UsageDataComponent;
extern const IID IID_UsageDataComponent;

// The request for the printer's usage data, for both pages.
inline constexpr int USAGE_DATA_REQUEST = 21;

// HTML templates (resource type 23) and the files made from them in the temporary folder.
inline constexpr UINT IDR_SUPPORT_PAGE = 115;     // ASLN.html
inline constexpr UINT IDR_USAGE_PAGE = 116;       // UsageTally.html
inline constexpr UINT IDR_DISCLAIMER_PAGE = 117;  // Disclaimer.html

class CWebPageBuilder {
public:
    // Keeps the host and a copy of the section; the window is not kept.
    CWebPageBuilder(AWorkbayHost* host, const char* section, CWnd* window);
    // Releases the fetcher when it still holds one.
    ~CWebPageBuilder();
    CWebPageBuilder(const CWebPageBuilder&) = delete;
    CWebPageBuilder& operator=(const CWebPageBuilder&) = delete;

    // Fetches, builds, writes and opens the page; TRUE only when the page file was written and
    // handed to the shell. One run at a time in the process: the pages share their file names.
    BOOL Run();
    // Writes the disclaimer page and answers its full path.
    CString WriteDisclaimerPage();
    // The address of the printer's own AutoSend settings page; the port's host address goes in
    // only when it is a host name or an IP literal.
    CString GetAutoSendUrl();
    // Replaces every "[key,id]" or "[key]" by the section's display string of that key, else
    // string id, else nothing; inserted text is scanned again, at most 16 levels deep, and at
    // most 1 MiB of text is inserted in all (the rest of the page then stays as it is).
    CString ExpandPlaceholders(CString page);
    // The two letters of the user's language for the page.
    CString GetUiLanguageCode();
    // The HTML resource's bytes as text, exactly its size; empty for a null module or none.
    CString LoadHtmlResource(HMODULE module, UINT id);

private:
    // Run's work under the process-wide lock; `fetchFailed` is set when the failure is one the
    // person is told of.
    BOOL BuildAndOpen(bool& fetchFailed);
    // What a placeholder's token (the text between its brackets) stands for.
    CString PlaceholderText(std::string token);
    CString LoadResourceString(UINT id);
    CString ReadString(const char* key, const char* defaultValue);
    // Writes a page into the temporary folder; its full path, or empty when it was not written.
    CString WritePage(const char* fileName, const CString& page);
    bool IsRightToLeft();
    // The two-way message for a fetch that failed: no owner, the printer name as caption.
    void ShowFetchFailure();

    AWorkbayHost* host_;
    CString section_;

public:
    // 1: the usage-data page, 0: the web-support page; set by the creator after construction
    // (until then neither, and Run does not build a page).
    BOOL usageMode = -1;

private:
    CComByteFetch* fetcher_ = nullptr;
};

// The HTML resource `id` of a module as text (the member function's behaviour).
CString LoadHtmlResource(HMODULE module, UINT id);
// The low byte of the user's default language id.
BYTE GetUserLanguageLowByte();
// Text made safe for an HTML attribute or element: & < > " ' as character references.
CString HtmlEscape(const CString& text);

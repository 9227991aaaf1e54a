/*
 * Tells whether DirectX at level 3 or higher and the web browser control are present, and maps the
 * two answers onto the four PrerequisiteResult values. The browser check holds its own COM
 * initialisation for the probe's scope and tries two browser classes with the same interface ID.
 */
#include "Prerequisites.h"

#include <windows.h>
#include <objbase.h>

#include "DirectXProbe.h"
#include "Handle.h"

namespace {

const CLSID kClsidWebBrowserV1 = {0xEAB22AC3, 0x30C1, 0x11CF, {0xA7, 0xEB, 0x00, 0x00, 0xC0, 0x5B, 0xAE, 0x0B}};
const CLSID kClsidWebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
const IID kIidWebBrowser = {0xEAB22AC1, 0x30C1, 0x11CF, {0xA7, 0xEB, 0x00, 0x00, 0xC0, 0x5B, 0xAE, 0x0B}};

}  // namespace

int ProbeBrowser()
{
    const ComInitialization com;
    // Released before COM is.
    ComPtr<IUnknown> browser;
    HRESULT created =
        CoCreateInstance(kClsidWebBrowserV1, nullptr, CLSCTX_INPROC_SERVER, kIidWebBrowser, browser.OutVoid());
    // The second class is tried only when the first could not be created.
    if (FAILED(created))
        created = CoCreateInstance(kClsidWebBrowser, nullptr, CLSCTX_INPROC_SERVER, kIidWebBrowser, browser.OutVoid());
    return SUCCEEDED(created) && browser ? 1 : 0;
}

PrerequisiteResult CheckPrerequisites()
{
    const bool directX = ProbeDirectX() >= kDirectX3;
    const bool browser = ProbeBrowser() != 0;
    if (directX)
        return browser ? PrerequisiteResult::AllPresent : PrerequisiteResult::BrowserMissing;
    return browser ? PrerequisiteResult::DirectXMissing : PrerequisiteResult::NothingFound;
}

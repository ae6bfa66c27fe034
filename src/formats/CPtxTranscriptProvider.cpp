/*
 * Drives the transcript provider object. Create obtains it and resolves OpenFile, Close, NumPages
 * and Page, and it marks the provider initialised only when all four resolve. OpenFile and Close
 * go through one helper that refuses before initialisation. The page count and the pages are read
 * through the dispatch helper, and each page is wrapped as a CPtxPage.
 */
#include "formats/CPtxTranscriptProvider.h"

#include "formats/TextConversion.h"

bool CPtxTranscriptProvider::Create(IPtxProvider& provider, std::string& error)
{
    error.clear();
    // Reset first, so that a failed re-creation leaves every method call refusing.
    m_bInitialised = false;
    PtxObjectPtr object;
    EPtxCreate created = provider.CreateInstance(EPtxClass::TranscriptProvider, object);
    if (created != EPtxCreate::Ok || !object) {
        error = created == EPtxCreate::NoDispatch ? "No Interface" : "Unexpected error";
        return false;
    }
    m_dispatch = CPtxDispatch(object, {"OpenFile", "Close", "NumPages", "Page"});
    for (const char* name : {"OpenFile", "Close", "NumPages", "Page"}) {
        if (!m_dispatch.Id(name)) {
            error = "Failed to get DISPID";
            return false;
        }
    }
    m_bInitialised = true;
    return true;
}

bool CPtxTranscriptProvider::CallMethod(const char* name, const std::vector<PtxValue>& arguments,
                                        std::string& error)
{
    error.clear();
    if (!m_bInitialised) {
        // An uninitialised provider reports the same text as an unexpected invoke failure.
        error = PtxInvokeFailureText(EPtxStatus::Unexpected);
        return false;
    }
    PtxValue result;
    SPtxException exception;
    EPtxStatus status = m_dispatch.Call(name, EPtxInvoke::Method, arguments, result, exception);
    if (status != EPtxStatus::Ok) {
        error = PtxMethodFailureText(status, false);
    }
    return status == EPtxStatus::Ok;
}

bool CPtxTranscriptProvider::OpenFile(const std::string& path, std::string& error)
{
    std::u16string widePath;
    // The path is converted only once the provider is initialised; otherwise CallMethod reports
    // the uninitialised failure.
    if (m_bInitialised && !Utf8ToUtf16(path, widePath)) {
        error = "Cannot convert LString parameters to Wide Char strings";
        return false;
    }
    // The path goes as UTF-16, followed by an empty string as the second argument.
    return CallMethod("OpenFile", {widePath, std::u16string()}, error);
}

bool CPtxTranscriptProvider::Close(std::string& error)
{
    return CallMethod("Close", {}, error);
}

bool CPtxTranscriptProvider::GetNumPages(int& count, std::string& error) const
{
    return m_dispatch.GetInt("NumPages", count, error);
}

bool CPtxTranscriptProvider::GetPage(int index, CPtxPage& page, std::string& error) const
{
    PtxValue result;
    if (!m_dispatch.CallForObject("Page", index, result, error)) {
        return false;
    }
    const auto* object = std::get_if<PtxObjectPtr>(&result);
    // Unlike a line of a page, a missing page object is an error.
    if (!object || !*object) {
        error = "Failed to get Page interface";
        return false;
    }
    page = CPtxPage(*object);
    return true;
}

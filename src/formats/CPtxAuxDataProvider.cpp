/*
 * Drives the auxiliary data provider object. Create obtains the object and resolves OpenFile and
 * Close, and it sets the initialised flag only when both resolve. OpenFile, Close and AuxData each
 * refuse to run before that. AuxData looks up its own name at call time and wraps the returned
 * object in a CPtxAuxData. Failures return false with a message built from the status or from the
 * raised exception.
 */
#include "formats/CPtxAuxDataProvider.h"

#include "formats/TextConversion.h"

namespace {

// Any result other than NoDispatch and NotRegistered, including Failed, gets the unexpected-error
// text.
std::string CreateFailureText(EPtxCreate result)
{
    switch (result) {
        case EPtxCreate::NoDispatch:
            return "Class 'EtxAuxDataProvider' does not have interface 'IDispatch'.";
        case EPtxCreate::NotRegistered:
            return "Class 'EtxAuxDataProvider' not found in Registry.";
        default:
            return "Class 'EtxAuxDataProvider' not found - unexpected error.";
    }
}

}  // namespace

bool CPtxAuxDataProvider::Create(IPtxProvider& provider, std::string& error)
{
    error.clear();
    // Cleared first, so a failed re-creation makes every later call refuse, even though an earlier
    // dispatch may still be held.
    m_bInitialised = false;
    PtxObjectPtr object;
    EPtxCreate created = provider.CreateInstance(EPtxClass::AuxDataProvider, object);
    if (created != EPtxCreate::Ok || !object) {
        // An Ok result with a null object is reported as Failed, which gets the unexpected-error
        // text.
        error = CreateFailureText(created == EPtxCreate::Ok ? EPtxCreate::Failed : created);
        return false;
    }
    m_dispatch = CPtxDispatch(object, {"OpenFile", "Close"});
    // The first name without an ID is named in the error, and the flag stays false.
    for (const char* name : {"OpenFile", "Close"}) {
        if (!m_dispatch.Id(name)) {
            error = std::string("Class 'EtxAuxDataProvider' won't give us an integer ID for function '") +
                    name + "'";
            return false;
        }
    }
    m_bInitialised = true;
    return true;
}

bool CPtxAuxDataProvider::OpenFile(const std::string& path, std::string& error)
{
    error.clear();
    if (!m_bInitialised) {
        error = "Cannot open PTX file: AuxDataProvider object is not correctly initialised";
        return false;
    }
    std::u16string widePath;
    if (!Utf8ToUtf16(path, widePath)) {
        error = "Cannot convert LString parameters to Wide Char strings";
        return false;
    }
    PtxValue result;
    SPtxException exception;
    // The path goes as UTF-16, followed by an empty string as the second argument.
    EPtxStatus status =
        m_dispatch.Call("OpenFile", EPtxInvoke::Method, {widePath, std::u16string()}, result, exception);
    // An exception raised by the object gets its own text; any other status that is not Ok gets
    // the generic method-failure text.
    if (status == EPtxStatus::Exception) {
        error = PtxOpenExceptionText(exception);
    } else if (status != EPtxStatus::Ok) {
        error = PtxMethodFailureText(status, false);
    }
    return status == EPtxStatus::Ok;
}

bool CPtxAuxDataProvider::Close(std::string& error)
{
    error.clear();
    if (!m_bInitialised) {
        error = "Cannot close PTX file: AuxDataProvider object is not correctly initialised";
        return false;
    }
    PtxValue result;
    SPtxException exception;
    EPtxStatus status = m_dispatch.Call("Close", EPtxInvoke::Method, {}, result, exception);
    if (status != EPtxStatus::Ok) {
        error = PtxMethodFailureText(status, false);
    }
    return status == EPtxStatus::Ok;
}

bool CPtxAuxDataProvider::AuxData(CPtxAuxData& auxData, std::string& error)
{
    error.clear();
    if (!m_bInitialised) {
        error = "Cannot return 'AuxData' object: 'AuxDataProvider' object is not correctly initialised";
        return false;
    }
    int id = 0;
    // AuxData is not among the names resolved in Create, so it is looked up on the underlying
    // object on every call.
    EPtxStatus resolved = m_dispatch.Object()->GetIDOfName("AuxData", id);
    if (resolved != EPtxStatus::Ok) {
        error = std::string("Failed to get interface 'AuxData': ") +
                (resolved == EPtxStatus::UnknownName ? "Unknown name" : "Unknown error");
        return false;
    }
    PtxValue result;
    SPtxException exception;
    EPtxStatus status = m_dispatch.Object()->Invoke(id, EPtxInvoke::Method, {}, result, exception);
    const auto* object = std::get_if<PtxObjectPtr>(&result);
    // An Ok call whose result is not an object, or is a null object, is reported as Unexpected.
    if (status != EPtxStatus::Ok || !object || !*object) {
        error = PtxMethodFailureText(status == EPtxStatus::Ok ? EPtxStatus::Unexpected : status, true);
        return false;
    }
    auxData = CPtxAuxData(*object);
    return true;
}

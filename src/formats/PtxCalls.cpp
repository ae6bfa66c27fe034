/*
 * Turns the provider's late-bound calls into the error texts the RealLegal wrappers report.
 * CPtxDispatch resolves a list of member names to identifiers once, when it is built, and Call
 * then invokes members by name. Invoke maps a failed status to an "Invoke failed: ..." text.
 * GetInt, GetString and CallForObject build on Invoke for typed property gets and one-argument
 * methods.
 */
#include "formats/PtxCalls.h"

#include "formats/TextConversion.h"

#include <cstdio>
#include <cstring>

// With allowArgumentErrors false, NoNamedArgs and Overflow read as "Unexpected error"; UnknownName
// and Ok also fall to that default.
std::string PtxMethodFailureText(EPtxStatus status, bool allowArgumentErrors)
{
    switch (status) {
        case EPtxStatus::MemberNotFound:
            return "Member not found";
        case EPtxStatus::BadVarType:
            return "Bad variable type";
        case EPtxStatus::BadParamCount:
            return "Bad parameter count";
        case EPtxStatus::NoNamedArgs:
            return allowArgumentErrors ? "No named arguments" : "Unexpected error";
        case EPtxStatus::Overflow:
            return allowArgumentErrors ? "Overflow" : "Unexpected error";
        case EPtxStatus::Exception:
            return "Exception";
        default:
            return "Unexpected error";
    }
}

// Unlike the method texts, UnknownName reads here as a member not found.
std::string PtxInvokeFailureText(EPtxStatus status)
{
    switch (status) {
        case EPtxStatus::MemberNotFound:
        case EPtxStatus::UnknownName:
            return "Invoke failed: Member not found";
        case EPtxStatus::NoNamedArgs:
            return "Invoke failed: No named arguments";
        case EPtxStatus::BadVarType:
            return "Invoke failed: Bad var type";
        case EPtxStatus::Exception:
            return "Invoke failed: Exception";
        case EPtxStatus::Overflow:
            return "Invoke failed: Overflow";
        case EPtxStatus::BadParamCount:
            return "Invoke failed: Bad parameter count";
        default:
            return "Invoke failed: Unexpected error";
    }
}

std::string PtxOpenExceptionText(const SPtxException& exception)
{
    std::string text = "RealLegal's module for reading .ptx files threw an exception.\n\n";
    std::string reason;
    // An absent description converts as empty text, so the second branch is taken only when the
    // description holds an unpaired surrogate.
    if (Utf16ToCp1252(exception.description.value_or(u""), reason)) {
        text += "The reason supplied was as follows:\n\t" + reason + "\n\n";
    } else {
        text += "A reason for the exception was not supplied.\n";
    }
    // 64 bytes hold the fixed text with the longest int and eight hex digits; for example, code -1
    // prints as -1 (0xffffffff).
    char code[64];
    std::snprintf(code, sizeof code, "The error code supplied was:\n\t%d (0x%x)", exception.iCode,
                  static_cast<unsigned>(exception.iCode));
    return text + code;
}

// Only names that resolve are kept, so an unknown name later fails in Call without reaching the
// object, and a null object keeps none. The stored pointers are the callers' strings, which must
// outlive the dispatch.
CPtxDispatch::CPtxDispatch(PtxObjectPtr object, const std::vector<const char*>& names)
    : m_pObject(std::move(object))
{
    for (const char* name : names) {
        int id = 0;
        if (m_pObject && m_pObject->GetIDOfName(name, id) == EPtxStatus::Ok) {
            m_ids.emplace_back(name, id);
        }
    }
}

std::optional<int> CPtxDispatch::Id(const char* name) const
{
    // Names are matched by content, with a linear search over the resolved list.
    for (const auto& [known, id] : m_ids) {
        if (std::strcmp(known, name) == 0) {
            return id;
        }
    }
    return std::nullopt;
}

EPtxStatus CPtxDispatch::Call(const char* name, EPtxInvoke kind, const std::vector<PtxValue>& arguments,
                              PtxValue& result, SPtxException& exception) const
{
    // A dispatch built without an object answers every call with Unexpected.
    if (!m_pObject) {
        return EPtxStatus::Unexpected;
    }
    std::optional<int> id = Id(name);
    if (!id) {
        return EPtxStatus::MemberNotFound;
    }
    return m_pObject->Invoke(*id, kind, arguments, result, exception);
}

bool CPtxDispatch::Invoke(const char* name, EPtxInvoke kind, const std::vector<PtxValue>& arguments,
                          PtxValue& result, std::string& error) const
{
    // The exception details are dropped here; only the status becomes the error text.
    SPtxException exception;
    EPtxStatus status = Call(name, kind, arguments, result, exception);
    if (status != EPtxStatus::Ok) {
        error = PtxInvokeFailureText(status);
        return false;
    }
    return true;
}

template <typename T>
const T* CPtxDispatch::GetProperty(const char* name, PtxValue& result, std::string& error) const
{
    // result belongs to the caller, so the returned pointer into it stays valid after the call. A
    // value of another alternative, such as a string where an int was asked for, gives the bad var
    // type text.
    error.clear();
    if (!Invoke(name, EPtxInvoke::PropertyGet, {}, result, error)) {
        return nullptr;
    }
    const T* value = std::get_if<T>(&result);
    if (!value) {
        error = PtxInvokeFailureText(EPtxStatus::BadVarType);
    }
    return value;
}

bool CPtxDispatch::GetInt(const char* name, int& value, std::string& error) const
{
    PtxValue result;
    const auto* number = GetProperty<std::int32_t>(name, result, error);
    // value keeps its old contents on failure.
    if (number) {
        value = *number;
    }
    return number != nullptr;
}

bool CPtxDispatch::GetString(const char* name, std::string& value, std::string& error) const
{
    PtxValue result;
    const auto* wide = GetProperty<std::u16string>(name, result, error);
    if (!wide) {
        return false;
    }
    // Characters outside Windows-1252 become '?'; only an unpaired surrogate makes the conversion
    // fail.
    if (!Utf16ToCp1252(*wide, value)) {
        error = "Invoke failed: Cannot translate string of 'wide characters'";
        return false;
    }
    return true;
}

bool CPtxDispatch::CallForObject(const char* name, int argument, PtxValue& result, std::string& error) const
{
    error.clear();
    // The single argument is wrapped as an int32 PtxValue, and the object returned is left in
    // result for the caller.
    return Invoke(name, EPtxInvoke::Method, {PtxValue{std::int32_t{argument}}}, result, error);
}

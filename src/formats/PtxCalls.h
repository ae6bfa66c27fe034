#pragma once

#include "formats/IPtxProvider.h"

#include <optional>
#include <string>
#include <vector>

// The calls the RealLegal wrappers share, each reporting failure by false and the wrappers' error texts.

// "Member not found", "Bad variable type", ... for a provider method (OpenFile, Close, AuxData).
std::string PtxMethodFailureText(EPtxStatus status, bool allowArgumentErrors);
// "Invoke failed: Member not found", ... for a property get or a Page/Line call.
std::string PtxInvokeFailureText(EPtxStatus status);
// The text for an exception in the auxiliary data provider's OpenFile.
std::string PtxOpenExceptionText(const SPtxException& exception);

// An object with the identifiers of the names it was asked for (an unknown name has no identifier).
class CPtxDispatch {
public:
    CPtxDispatch() = default;
    CPtxDispatch(PtxObjectPtr object, const std::vector<const char*>& names);

    bool IsHeld() const { return m_pObject != nullptr; }
    const PtxObjectPtr& Object() const { return m_pObject; }
    std::optional<int> Id(const char* name) const;

    // One call; a name without an identifier is a member not found.
    EPtxStatus Call(const char* name, EPtxInvoke kind, const std::vector<PtxValue>& arguments,
                    PtxValue& result, SPtxException& exception) const;

    // Property gets and the Page/Line methods, with "Invoke failed: ..." texts.
    bool GetInt(const char* name, int& value, std::string& error) const;
    bool GetString(const char* name, std::string& value, std::string& error) const;
    bool CallForObject(const char* name, int argument, PtxValue& result, std::string& error) const;

private:
    // The property's value when it is of type T; otherwise null and an "Invoke failed: ..." text.
    template <typename T>
    const T* GetProperty(const char* name, PtxValue& result, std::string& error) const;
    bool Invoke(const char* name, EPtxInvoke kind, const std::vector<PtxValue>& arguments, PtxValue& result,
                std::string& error) const;

    PtxObjectPtr m_pObject;
    std::vector<std::pair<const char*, int>> m_ids;
};

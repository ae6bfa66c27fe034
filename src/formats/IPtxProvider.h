#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What stands in for RealLegal's E-Transcript automation classes: objects reached by late binding (a name
// resolves to an identifier, an identifier is invoked) that answer the calls the RealLegal reader makes.
// A provider creates the two top-level classes; the objects they hand out come back as call results.

// Outcome of resolving a name or invoking a member.
enum class EPtxStatus {
    Ok,
    UnknownName,
    MemberNotFound,
    BadVarType,
    BadParamCount,
    NoNamedArgs,
    Overflow,
    Exception,
    Unexpected
};

// Outcome of creating a class.
enum class EPtxCreate { Ok, NotRegistered, NoDispatch, Failed };

enum class EPtxClass { AuxDataProvider, TranscriptProvider };
enum class EPtxInvoke { Method, PropertyGet };

// What an object reports when a call ends in an exception.
struct SPtxException {
    std::optional<std::u16string> description;
    std::int32_t iCode = 0;
};

class IPtxObject;
using PtxObjectPtr = std::shared_ptr<IPtxObject>;
// Arguments and results: nothing, an integer, a string, or an object (which may be null).
using PtxValue = std::variant<std::monostate, std::int32_t, std::u16string, PtxObjectPtr>;

class IPtxObject {
public:
    virtual ~IPtxObject() = default;
    virtual EPtxStatus GetIDOfName(const std::string& name, int& id) = 0;
    virtual EPtxStatus Invoke(int id, EPtxInvoke kind, const std::vector<PtxValue>& arguments,
                              PtxValue& result, SPtxException& exception) = 0;
};

class IPtxProvider {
public:
    virtual ~IPtxProvider() = default;
    virtual EPtxCreate CreateInstance(EPtxClass which, PtxObjectPtr& object) = 0;
};

// The provider every import uses: the one installed with SetPtxProvider, else a provider that knows no
// class (RealLegal's software does not exist on this platform).
IPtxProvider& GetPtxProvider();
// Installs a provider for the whole process; null restores the default. The provider is not owned.
void SetPtxProvider(IPtxProvider* provider);

// The default provider: every class is "not registered".
class CPtxNotRegisteredProvider : public IPtxProvider {
public:
    EPtxCreate CreateInstance(EPtxClass, PtxObjectPtr&) override { return EPtxCreate::NotRegistered; }
};

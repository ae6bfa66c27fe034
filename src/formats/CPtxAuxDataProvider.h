#pragma once

#include "formats/CPtxAuxData.h"
#include "formats/PtxCalls.h"

#include <string>

// RealLegal's auxiliary data provider ("EtxAuxDataProvider"): opens a document and hands out its title and
// date. Operations empty the error text first and set it when they fail.
class CPtxAuxDataProvider {
public:
    static constexpr const char* kClassName = "EtxAuxDataProvider";

    bool Create(IPtxProvider& provider, std::string& error);
    bool IsInitialised() const { return m_bInitialised; }

    bool OpenFile(const std::string& path, std::string& error);
    bool Close(std::string& error);
    bool AuxData(CPtxAuxData& auxData, std::string& error);

private:
    CPtxDispatch m_dispatch;
    bool m_bInitialised = false;
};

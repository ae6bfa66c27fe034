#pragma once

#include "formats/CPtxPage.h"
#include "formats/PtxCalls.h"

#include <string>

// RealLegal's transcript provider: opens a document and hands out its pages. Operations empty the error
// text first and set it when they fail; every call on a provider whose creation failed fails.
class CPtxTranscriptProvider {
public:
    // Creation reports "No Interface", "Unexpected error" or "Failed to get DISPID".
    bool Create(IPtxProvider& provider, std::string& error);
    bool IsInitialised() const { return m_bInitialised; }

    bool OpenFile(const std::string& path, std::string& error);
    bool Close(std::string& error);
    bool GetNumPages(int& count, std::string& error) const;
    // Page index counts from 0.
    bool GetPage(int index, CPtxPage& page, std::string& error) const;

private:
    bool CallMethod(const char* name, const std::vector<PtxValue>& arguments, std::string& error);

    CPtxDispatch m_dispatch;
    bool m_bInitialised = false;
};

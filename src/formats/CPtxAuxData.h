#pragma once

#include "formats/PtxCalls.h"

#include <string>

// The auxiliary data of a RealLegal document: title and date (with further names resolved but not read).
class CPtxAuxData {
public:
    CPtxAuxData() = default;
    explicit CPtxAuxData(PtxObjectPtr object);

    bool GetTitle(std::string& title, std::string& error) const;
    bool GetYear(int& year, std::string& error) const;
    bool GetMonth(int& month, std::string& error) const;
    bool GetDay(int& day, std::string& error) const;

private:
    CPtxDispatch m_dispatch;
};

#pragma once

#include "formats/CPtxLine.h"
#include "formats/PtxCalls.h"

#include <string>

// One page of a RealLegal transcript.
class CPtxPage {
public:
    CPtxPage() = default;
    explicit CPtxPage(PtxObjectPtr object);

    bool GetPageNum(int& number, std::string& error) const;
    bool GetNumLines(int& count, std::string& error) const;
    // Line index counts from 1. A document may answer with no line object: present is then false.
    bool GetLine(int index, CPtxLine& line, bool& present, std::string& error) const;

private:
    CPtxDispatch m_dispatch;
};

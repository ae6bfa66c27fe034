#pragma once

#include "formats/IImportLog.h"
#include "importer/CImportLog.h"

// The importer's log as the source adapters of formats/ write to it.
class CImportLogBridge : public IImportLog {
public:
    explicit CImportLogBridge(CImportLog& log) : m_log(log) {}
    void Paragraph(const std::string& text) override { m_log.Paragraph(text); }

private:
    CImportLog& m_log;
};

#pragma once

#include "workspace/TranscriptImport.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

class CRegistry;
class ITranscriptImporter;

// The import options that every command which imports a transcript takes (import, match, create, report):
// page breaks, first page, line numbers, headers and footers, line length and wrapping, and whether the
// stored options count. Options given on the command line win over the stored ones; unset ones keep the
// stored options or the importer's defaults.
class CImportOptions {
public:
    void Configure(CLI::App& sub);

    // The request that imports `path` as the desktop program does, with these options applied last.
    STranscriptImportRequest Request(const std::string& path) const;
    bool UsesStoredOptions() const { return !m_bNoStoredOptions; }

    // The stored import options that differ from their defaults, as NAME=VALUE (default D); empty when
    // they are ignored (--no-stored-options) or all hold their defaults.
    std::vector<std::string> ChangedStoredOptions(CRegistry* registry) const;
    // One line for a command's summary: "Stored import options: ..." with the above.
    std::string StoredOptionsLine(CRegistry* registry) const;

private:
    void Apply(ITranscriptImporter& importer) const;

    std::optional<int> m_blankLines, m_maxLineLength, m_firstPage, m_pageLength, m_pageBreakOffset;
    std::optional<int> m_maxHeaderLines, m_maxFooterLines, m_headerLines, m_footerLines;
    std::optional<std::string> m_pageBreakPattern;
    std::string m_szSupportDirectory;
    bool m_bWrap = false, m_bNoEstimate = false, m_bLookHarder = false, m_bInherit = false,
         m_bAnyFirst = false;
    bool m_bNoStoredOptions = false;
};

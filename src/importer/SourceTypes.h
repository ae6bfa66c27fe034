#pragma once

#include "importer/readers/Readers.h"

// One source type: its number, the name GetTypeName returns, its reader, and whether the reader loads a
// whole XML document in place of the skeleton.
struct SSourceType {
    int iType;
    const char* szName;
    ReaderFunction pRead;
    bool bLoadsWholeDocument;
};

// The row for a type; types without a row of their own read as plain text named "ASCII (of some variety)".
const SSourceType& FindSourceType(int type);
const char* SourceTypeName(int type);

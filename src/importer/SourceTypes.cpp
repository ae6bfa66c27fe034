#include "importer/SourceTypes.h"

#include <iterator>

namespace {

const SSourceType kSourceTypes[] = {
    {0, "PTF (Verbatix's Portable Transcript Format", ReadPtf, false},
    {1, "ASCII", ReadPlainText, false},
    {2, "Microsoft Word", ReadPlainText, false},
    {3, "VXXML (Verbatix's XML Format)", ReadVerbatixXml, true},
    {4, "ASCII + NSW tags", ReadNsw, false},
    {5, "PCF (Verbatix's Portable Case Format)", ReadPcf, false},
    {6, "TRN (Summation's TRN Format)", ReadTrn, false},
    {7, "xmlLegal (XML format)", ReadXmlLegal, true},
    {8, "Sanction MDB format", ReadSanction, false},
    {9, "Timaro .pts format", ReadPlainText, false},
    {10, "Fast-Talk ATF", ReadPlainText, false},
    {11, "Microsoft Word format", ReadWord, false},
    {13, "RealLegal E-Transcript .ptx format", ReadPtx, false},
    {14, "RealLegal E-Transcript .exe format", ReadPtx, false},
};

const SSourceType kOtherType = {-1, "ASCII (of some variety)", ReadPlainText, false};

}  // namespace

const SSourceType& FindSourceType(int type)
{
    for (const SSourceType& row : kSourceTypes) {
        if (row.iType == type) {
            return row;
        }
    }
    return kOtherType;
}

const char* SourceTypeName(int type)
{
    return FindSourceType(type).szName;
}

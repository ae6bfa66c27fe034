/*
 * Wraps one RealLegal page object. The page number and line count are read as properties, and each
 * line is fetched by index as a further object wrapped in CPtxLine.
 */
#include "formats/CPtxPage.h"

CPtxPage::CPtxPage(PtxObjectPtr object) : m_dispatch(std::move(object), {"PageNum", "NumLines", "Line"}) {}

bool CPtxPage::GetPageNum(int& number, std::string& error) const
{
    return m_dispatch.GetInt("PageNum", number, error);
}

bool CPtxPage::GetNumLines(int& count, std::string& error) const
{
    return m_dispatch.GetInt("NumLines", count, error);
}

bool CPtxPage::GetLine(int index, CPtxLine& line, bool& present, std::string& error) const
{
    PtxValue result;
    if (!m_dispatch.CallForObject("Line", index, result, error)) {
        return false;
    }
    const auto* object = std::get_if<PtxObjectPtr>(&result);
    if (!object) {
        error = "Failed to get Line inteface";
        return false;
    }
    // A null line object is not an error: present goes false and line becomes an empty wrapper.
    present = *object != nullptr;
    line = present ? CPtxLine(*object) : CPtxLine();
    return true;
}

/*
 * Wraps a RealLegal auxiliary data object so its title and date parts are read by property name
 * through one dispatch helper. The constructor resolves all twenty names at once, and each getter
 * returns the helper's result, filling its output or the error text.
 */
#include "formats/CPtxAuxData.h"

CPtxAuxData::CPtxAuxData(PtxObjectPtr object)
    : m_dispatch(std::move(object),
                 {"Title",       "Volume",  "Year",      "Month",     "Day",        "Hour",    "Minute",
                  "Type",        "IsDraft", "IsSigned",  "IsSealed",  "Reporter",   "Company", "Witness",
                  "Interviewer", "Deposer", "Plaintiff", "Defendant", "CaseNumber", "CaseName"})
{
}

bool CPtxAuxData::GetTitle(std::string& title, std::string& error) const
{
    return m_dispatch.GetString("Title", title, error);
}

bool CPtxAuxData::GetYear(int& year, std::string& error) const
{
    return m_dispatch.GetInt("Year", year, error);
}

bool CPtxAuxData::GetMonth(int& month, std::string& error) const
{
    return m_dispatch.GetInt("Month", month, error);
}

bool CPtxAuxData::GetDay(int& day, std::string& error) const
{
    return m_dispatch.GetInt("Day", day, error);
}

/*
 * Empties the transcript's text store when the transcript is destroyed. Also builds a diagnostic
 * listing of the object's address, id, name and flags, which Dump writes only while the trace is
 * on.
 */
#include "transcript/LTrans.h"

#include "transcript/LTrace.h"

#include <cstdio>

LTrans::~LTrans()
{
    m_Text.Clear();
}

std::string LTrans::DumpText() const
{
    char self[32];
    std::snprintf(self, sizeof self, "%p", static_cast<const void*>(this));
    return std::string("  this =") + self + "\n" + "  m_Id =" + std::to_string(m_Id) + "\n" +
           "  m_sName =" + m_sName + "\n" + "  m_Flags=" + std::to_string(m_Flags) + "\n";
}

void LTrans::Dump() const
{
    if (!LTrace::IsOn()) {
        return;
    }
    LTraceScope scope("LTrans::Dump");
    LTrace::Write(DumpText());
}

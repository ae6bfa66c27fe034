#pragma once

#include <xercesc/util/PlatformUtils.hpp>

// Keeps the XML library initialised while it lives; the library counts nested sessions.
class CXercesSession {
public:
    CXercesSession() { xercesc::XMLPlatformUtils::Initialize(); }
    ~CXercesSession() { xercesc::XMLPlatformUtils::Terminate(); }
    CXercesSession(const CXercesSession&) = delete;
    CXercesSession& operator=(const CXercesSession&) = delete;
};

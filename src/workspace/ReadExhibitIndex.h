#pragma once

#include "package/ExhibitIndexText.h"

#include <functional>
#include <string>

class ILogger;
class CExhibit;
class CExhibitListIntf;

// Restores the exhibits of an unpacked package from its index: the enciphered transcript.eex beside the
// given EXH path, else the plain EXH. Every exhibit gets the member folder as its folder and is handed to
// onAdded (the window inserts it into its tree). Returns the reader's result (-1: no index could be read);
// read, when given, receives the index as it was read. The caller matches the exhibits afterwards.
int ReadExhibitIndex(ILogger* logger, CExhibitListIntf* exhibits, const std::string& exhPath,
                     const std::function<void(CExhibit&)>& onAdded = {}, SExhIndex* read = nullptr);

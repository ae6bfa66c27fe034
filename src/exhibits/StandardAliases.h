#pragma once

#include <string>
#include <vector>

// The usual written forms of an exhibit name "<label> <id>", for use as alternate names:
// - "Exhibit 12" (or "Ex. 12", "Exhibit No. 12"): "Exhibit 12", "Exhibit No. 12", "Exhibit Number 12",
//   "Ex. 12";
// - a party's exhibit, "PX 12" (or "PX-12", "PTX 12", "Plaintiff's Exhibit 12"): "PX 12", "PX-12", "PX12",
//   "PTX 12", "PTX-12", "PTX12", "Plaintiff's Exhibit 12"; likewise DX and DTX with "Defendant's Exhibit",
//   and JX with "Joint Exhibit".
// The name itself is not among them (compared ignoring case); a name of another form has none.
std::vector<std::string> StandardAliases(const std::string& name);

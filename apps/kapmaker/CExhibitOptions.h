#pragma once

#include "workspace/ExhibitArguments.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

// The exhibits a command attaches: --exhibit PATH[=PRIMARY[|ALTERNATE...]] or a folder, repeatable, and
// --standard-aliases.
class CExhibitOptions {
public:
    void Configure(CLI::App& sub);

    // The exhibits in the order given, a folder's files in natural order of their names. False with the
    // reason when an argument names no path or a folder cannot be read.
    bool Arguments(std::vector<SExhibitArgument>& arguments, std::string& error) const;

    bool HasExhibits() const { return !m_texts.empty(); }

private:
    bool AddFolder(const std::string& folder, std::vector<SExhibitArgument>& arguments,
                   std::string& error) const;
    void AddStandardAliases(SExhibitArgument& argument) const;

    std::vector<std::string> m_texts;
    bool m_bStandardAliases = false;
};

#pragma once

#include <string>
#include <vector>

// The one form of query the Access source answers: SELECT columns FROM table [ORDER BY column [ASC|DESC]].
struct SSelectStatement {
    std::vector<std::string> columns;
    std::string table;
    std::string orderBy;  // empty: storage order
    bool bDescending = false;
};

// False for any text that is not of that form.
bool ParseSelectStatement(const std::string& text, SSelectStatement& statement);

/*
 * Recognises the single SELECT form by splitting the text into tokens and walking them with a
 * cursor that yields an empty string past the end. Keywords match regardless of case, and the
 * result is written only when the whole text fits the form.
 */
#include "formats/SelectStatement.h"

#include <strings.h>

#include <cctype>

namespace {

// Whitespace separates tokens, and each comma is a token of its own. For example, "SELECT a,b FROM
// t" gives SELECT, a, ",", b, FROM, t. No token is ever empty.
std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    std::string token;
    auto flush = [&] {
        if (!token.empty()) {
            tokens.push_back(token);
            token.clear();
        }
    };
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            flush();
        } else if (c == ',') {
            flush();
            tokens.emplace_back(",");
        } else {
            token.push_back(c);
        }
    }
    flush();
    return tokens;
}

bool IsWord(const std::string& token, const char* word)
{
    return strcasecmp(token.c_str(), word) == 0;
}

bool IsName(const std::string& token)
{
    // Other keywords, such as BY or SELECT, pass as names.
    return token != "," && !IsWord(token, "FROM") && !IsWord(token, "ORDER");
}

}  // namespace

bool ParseSelectStatement(const std::string& text, SSelectStatement& statement)
{
    std::vector<std::string> tokens = Tokens(text);
    std::size_t at = 0;
    // Because no token is empty, an empty result means the tokens ran out.
    auto next = [&]() -> const std::string& {
        static const std::string kEnd;
        return at < tokens.size() ? tokens[at++] : kEnd;
    };
    SSelectStatement parsed;
    if (!IsWord(next(), "SELECT")) {
        return false;
    }
    do {
        const std::string& column = next();
        if (column.empty() || !IsName(column)) {
            return false;
        }
        parsed.columns.push_back(column);
    } while (at < tokens.size() && tokens[at] == "," && ++at);
    if (!IsWord(next(), "FROM")) {
        return false;
    }
    parsed.table = next();
    if (parsed.table.empty() || !IsName(parsed.table)) {
        return false;
    }
    if (at < tokens.size()) {
        if (!IsWord(next(), "ORDER") || !IsWord(next(), "BY")) {
            return false;
        }
        parsed.orderBy = next();
        if (parsed.orderBy.empty() || !IsName(parsed.orderBy)) {
            return false;
        }
        if (at < tokens.size()) {
            const std::string& direction = next();
            parsed.bDescending = IsWord(direction, "DESC");
            if (!parsed.bDescending && !IsWord(direction, "ASC")) {
                return false;
            }
        }
        // Anything after the direction makes the statement invalid.
        if (at < tokens.size()) {
            return false;
        }
    }
    // statement is untouched on any false return.
    statement = std::move(parsed);
    return true;
}

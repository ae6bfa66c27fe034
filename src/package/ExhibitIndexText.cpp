/*
 * Reads and writes the exhibit index text. That text is a series of items, each a backslash, a
 * one-character code, "=" and a value that runs to the line end. NextItem scans for the next
 * well-formed item and skips any other bytes. ParseExhibitIndex feeds each item to CIndexBuilder,
 * which keeps the header values met outside an entry and gathers the "r", "p" and "a" items
 * between "{=e" and "}=e" into one entry. Closing an entry files its name under the document with
 * the same package file name, so several names can share one document. ComposeExhEntry writes the
 * same item form that NextItem reads back.
 */
#include "package/ExhibitIndexText.h"

#include "package/PackageNames.h"

#include <string_view>

namespace {

// The codes NextItem accepts; any other character after a backslash makes it resume scanning from
// the next byte.
constexpr char kItemCodes[] = "{}afprv";

// Values run to the line end, so a line break inside one would split the item.
std::string OneLine(std::string value)
{
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return value;
}

struct SItem {
    char code;
    std::string value;
};

// The next item at or after `at`; false at the end of the text.
bool NextItem(const std::string& text, std::size_t& at, SItem& item)
{
    // Each pass consumes at least one byte, so the loop always ends; a backslash that is the last
    // byte of the text is simply skipped.
    while (at < text.size()) {
        if (text[at++] != '\\' || at >= text.size())
            continue;
        char code = text[at++];
        if (code == '\0' || std::string_view(kItemCodes).find(code) == std::string_view::npos)
            continue;
        if (at >= text.size() || text[at++] != '=')
            continue;
        std::size_t start = at;
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        item.code = code;
        item.value.assign(text, start, end - start);
        // Steps over the single CR or LF that ended the value; the LF of a CR LF pair is then an
        // ordinary byte that the next call skips.
        at = end < text.size() ? end + 1 : end;
        return true;
    }
    return false;
}

class CIndexBuilder {
public:
    void Add(const SItem& item)
    {
        // Outside an entry only the opener and the "f" and "v" header items count; "r", "p", "a"
        // and "}" items there are ignored.
        if (!m_bInEntry) {
            if (item.code == '{' && item.value == "e")
                m_bInEntry = true;
            if (item.code == 'f')
                m_index.szFingerprint = item.value;
            if (item.code == 'v')
                m_index.szVersion = item.value;
            return;
        }
        switch (item.code) {
            // An empty "r" keeps the name already held for this entry rather than blanking it.
            case 'r':
                if (!item.value.empty())
                    m_szName = item.value;
                break;
            case 'p':
                // Stored reduced, so "C:\docs\a.pdf" becomes "a.pdf"; a value that reduces to
                // nothing leaves the entry without a package name, and CloseEntry then drops it.
                m_szPackageName = ReducePackageName(item.value);
                break;
            case 'a':
                m_szAlias = item.value;
                break;
            case '}':
                // Only "}=e" closes the entry; any other "}" value leaves it open.
                if (item.value == "e")
                    CloseEntry();
                break;
            default:
                break;
        }
    }
    SExhIndex Take() { return std::move(m_index); }

private:
    // An entry lacking a name or a package name is dropped, but the held values are cleared either
    // way so none carry into the next entry.
    void CloseEntry()
    {
        if (!m_szName.empty() && !m_szPackageName.empty()) {
            SExhDocument* document = Find(m_szPackageName);
            if (document == nullptr) {
                // The alias of the first entry for a package file is the one kept; later entries
                // for the same file add only their names.
                m_index.documents.push_back({m_szPackageName, m_szAlias, {}});
                document = &m_index.documents.back();
            }
            document->names.push_back(m_szName);
        }
        m_szName.clear();
        m_szPackageName.clear();
        m_szAlias.clear();
        m_bInEntry = false;
    }
    // Linear search that ignores ASCII case, so entries for "A.PDF" and "a.pdf" land in one
    // document.
    SExhDocument* Find(const std::string& packageName)
    {
        for (SExhDocument& document : m_index.documents)
            if (EqualsIgnoringCase(document.szPackageName, packageName))
                return &document;
        return nullptr;
    }

    SExhIndex m_index;
    bool m_bInEntry = false;
    std::string m_szName, m_szPackageName, m_szAlias;
};

}  // namespace

std::string ComposeExhEntry(const std::string& name, const std::string& packageName, const std::string& alias)
{
    // Each value is flattened to one line first, so a name holding CR or LF still reads back as a
    // single item.
    return "\\{=e\r\n\\r=" + OneLine(name) + "\r\n\\p=" + OneLine(packageName) + "\r\n\\a=" + OneLine(alias) +
           "\r\n\\}=e\r\n";
}

SExhIndex ParseExhibitIndex(const std::string& text)
{
    CIndexBuilder builder;
    std::size_t at = 0;
    SItem item;
    while (NextItem(text, at, item)) builder.Add(item);
    return builder.Take();
}

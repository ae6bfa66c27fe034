#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class LTransText;

// Fills a text store as the transcript pane shows a transcript: body lines named by their printed number,
// header and footer lines padded to 80 characters and flagged, and page breaks that start a new page and give
// the page they close its label. Keeps the maps between importer line ordinals (body lines only) and store
// lines, and the names the store cannot hold as they were read. Toolkit-free, so that the pane and the
// command line fill stores alike, and a worker thread can fill a store that the pane then takes over whole.
class LTransAppender {
public:
    static constexpr int kHeaderFooterWidth = 80;
    // Item kinds, numbered as a transcript reader returns them.
    enum EItem { ItemLine = 0, ItemPageBreak = 1, ItemHeader = 2, ItemFooter = 3 };

    LTransAppender() = default;
    explicit LTransAppender(LTransText& text) : m_pText(&text) {}

    // Appends to another store from now on; the line maps stay as they are.
    void SetText(LTransText* text) { m_pText = text; }
    LTransText* GetText() const { return m_pText; }
    // Empties the line maps and the names as read, and forgets the last appended line.
    void ClearLines();

    // Each returns the new store line or page, or -1 without a store.
    int AppendLine(const char* number, const char* text);
    int AppendHeaderFooter(const char* text);
    int AppendPageBreak(const char* label);
    void AppendItem(int kind, const std::string& text, const std::string& name);  // any other kind is ignored

    // Opens the first page and appends every item a transcript reader returns (any type with
    // ReadNextItem(kind, text, name, absoluteLine)) from where its walk stands, then finishes. Returns the
    // number of items.
    template <typename Reader>
    int AppendTranscript(Reader& reader)
    {
        AppendPageBreak("");
        int items = 0;
        int kind = 0;
        int absoluteLine = 0;
        std::string text;
        std::string name;
        while (reader.ReadNextItem(kind, text, name, absoluteLine)) {
            AppendItem(kind, text, name);
            ++items;
        }
        Finish();
        return items;
    }
    // Gives back the memory the store and the maps hold beyond what the complete transcript uses.
    void Finish();

    const std::vector<int>& ImporterToPane() const { return m_importerToPane; }
    // For a header or footer line, the ordinal the next body line gets.
    const std::vector<int>& PaneToImporter() const { return m_paneToImporter; }
    int LastAppendedLine() const { return m_iLastLine; }
    // The store line of an importer line ordinal, or -1 outside the map.
    int MapLine(int importerLine) const;
    // The importer line ordinal of a store line, or -1 outside the map.
    int ReverseMapLine(int paneLine) const;
    // A store line's name and the label of the page break that closed a store page as they were read: the
    // store cuts names to kTransNameLength characters and keeps no label that names no page ("0", "-3").
    std::string LineNameAsRead(int line) const;
    std::string PageLabelAsRead(int page) const;
    std::size_t AllocatedBytes() const
    {
        return (m_importerToPane.capacity() + m_paneToImporter.capacity()) * sizeof(int);
    }

private:
    LTransText* m_pText = nullptr;
    std::vector<int> m_importerToPane;
    std::vector<int> m_paneToImporter;
    int m_iLastLine = 0;
    // Only the names the store holds cut or not at all, by store line and by the page the break closed.
    std::map<int, std::string> m_lineNamesAsRead;
    std::map<int, std::string> m_pageLabelsAsRead;
};

// Whether a page-break label names the page it closes: every label but one made only of digits (after at
// most one leading minus) whose value is below 1, so that "", "0" and "-3" name nothing.
bool PageLabelNamesPage(const std::string& label);

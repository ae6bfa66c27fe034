// Transcript text of any bytes through the text store, the word index and the word-wheel list.
#include "transcript/BuildWordIndex.h"
#include "transcript/LStopWordTable.h"
#include "transcript/LTrans.h"
#include "transcript/LWordWheelList.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    LTrans trans;
    LTransText& text = trans.GetText();
    // A form feed starts a page, a leading '#' marks a header line, a tab separates the name from the text.
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        std::string line(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (!line.empty() && line[0] == '\f') {
            text.AppendPage(line.c_str() + 1, 0);
            continue;
        }
        std::size_t tab = line.find('\t');
        std::string name = tab == std::string::npos ? "" : line.substr(0, tab);
        int index = text.AppendLine(name.c_str(), line.c_str() + (tab == std::string::npos ? 0 : tab + 1));
        if (!line.empty() && line[0] == '#') {
            text.ChangeLineFlags(index, lfHeaderFooter, 0);
        }
    }
    LWordWheelList list;
    list.Rebuild(trans, &LStopWordTable::Default());
    for (const SWordWheelItem& item : list.Items()) {
        list.References(item);
        list.FindTyped(list.ItemText(item));
    }
    std::ostringstream dump;
    WriteWordIndexDump(trans.GetWordIndex(), dump);
    return 0;
}

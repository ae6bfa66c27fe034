/*
 * Renders one citation report, with its source facts, as plain text, JSON, CSV or HTML. Each
 * format walks the same report: the attached exhibits with their mentions, the exhibits mentioned
 * without a file, the attached ones never mentioned, and the witnesses and examinations. CSV keeps
 * only the mentions of attached exhibits, and HTML shows only the two exhibit lists. Names and
 * line text are held in Windows-1252 and go through Utf8 before escaping, while file names and the
 * date are written as they stand. The helpers keep no state; each one appends to or returns a
 * string.
 */
#include "ReportFormats.h"

#include "CitationReport.h"
#include "CommandImport.h"
#include "JsonText.h"

#include "exhibits/ExhibitText.h"
#include "formats/TextConversion.h"

#include <strings.h>

#include <string_view>

namespace {

std::string Utf8(const std::string& cp1252)
{
    return Cp1252ToUtf8(cp1252);
}

// The singular is used only for exactly one: 1 gives "1 mention", while 0 and 2 give "0 mentions"
// and "2 mentions".
std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Every format shows a cited line through this: trimmed first, then turned into UTF-8.
std::string LineText(const SCitation& citation)
{
    return Utf8(exhibit_text::Trim(citation.szText));
}

// ---- text ----

void AddMentionLines(std::string& text, const SReportedExhibit& exhibit, const char* indent)
{
    for (const SMention& mention : exhibit.mentions) {
        text += indent + mention.citation.Label();
        // names[0] is the primary name, so every reported exhibit needs at least one name. The
        // matched name is added only when it differs beyond letter case, so "exhibit 12" found
        // under "Exhibit 12" adds nothing.
        if (strcasecmp(mention.szName.c_str(), exhibit.names[0].c_str()) != 0)
            text += "  [" + Utf8(mention.szName) + "]";
        text += "  " + LineText(mention.citation) + "\n";
    }
}

void AddAttached(std::string& text, const SCitationReport& report)
{
    text += "Exhibits: " + std::to_string(report.attached.size()) + " attached, " +
            Counted(report.MentionCount(), "mention", "mentions") + "\n";
    for (const SReportedExhibit& exhibit : report.attached) {
        text += Utf8(exhibit.names[0]) + "  (" + exhibit.szFile + ")  " +
                Counted(exhibit.mentions.size(), "mention", "mentions") + "\n";
        std::string others;
        // Names after the first are joined with commas. An exhibit with one name leaves others
        // empty and gets no "also named" line.
        for (std::size_t i = 1; i < exhibit.names.size(); ++i)
            others += (i > 1 ? ", " : "") + Utf8(exhibit.names[i]);
        if (!others.empty())
            text += "  also named: " + others + "\n";
        AddMentionLines(text, exhibit, "  ");
    }
}

void AddOthers(std::string& text, const SCitationReport& report)
{
    text += "Mentioned without a file: " + std::to_string(report.withoutFile.size()) + "\n";
    for (const SReportedExhibit& exhibit : report.withoutFile) {
        text += "  " + Utf8(exhibit.names[0]) + "  " +
                Counted(exhibit.mentions.size(), "mention", "mentions") + "\n";
        AddMentionLines(text, exhibit, "    ");
    }
    const std::vector<const SReportedExhibit*> unmentioned = report.Unmentioned();
    text += "Attached without a mention: " + std::to_string(unmentioned.size()) + "\n";
    for (const SReportedExhibit* exhibit : unmentioned)
        text += "  " + Utf8(exhibit->names[0]) + "  (" + exhibit->szFile + ")\n";
    text += "Witnesses and examinations: " + std::to_string(report.people.size()) + "\n";
    for (const SReportedPerson& person : report.people) {
        // A missing name prints "(no name)", and the status follows after a comma only when there
        // is one. A null pCitation prints "(place unknown)". For example, an examination with none
        // of these gives "  Examination  (no name)  (place unknown)".
        text += std::string(person.bWitness ? "  Witness      " : "  Examination  ") +
                Utf8(person.szName.empty() ? "(no name)" : person.szName) +
                (person.szStatus.empty() ? "" : ", " + Utf8(person.szStatus)) + "  " +
                (person.pCitation ? person.pCitation->Label() : "(place unknown)") + "\n";
    }
}

// ---- JSON ----

std::string CitationJson(const SCitation& citation)
{
    // Returns the members without braces, so a mention merges them into its own object and a
    // person's place wraps them in one. An empty printed page or line becomes null, while
    // page_ordinal and position are always numbers.
    return "\"page\": " + JsonTextOrNull(citation.szPage) + ", \"line\": " + JsonTextOrNull(citation.szLine) +
           ", \"page_ordinal\": " + std::to_string(citation.iPageOrdinal) +
           ", \"position\": " + std::to_string(citation.iPosition) +
           ", \"citation\": " + JsonText(citation.Label()) + ", \"text\": " + JsonText(LineText(citation));
}

std::string ExhibitJson(const SReportedExhibit& exhibit)
{
    // names is always an array, even for one name. An empty file name becomes null.
    std::string json = "{\"names\": [";
    for (std::size_t i = 0; i < exhibit.names.size(); ++i)
        json += (i ? ", " : "") + JsonText(Utf8(exhibit.names[i]));
    json += "], \"file\": " + JsonTextOrNull(exhibit.szFile) +
            ", \"mention_count\": " + std::to_string(exhibit.mentions.size()) + ", \"mentions\": [";
    for (std::size_t i = 0; i < exhibit.mentions.size(); ++i) {
        const SMention& mention = exhibit.mentions[i];
        // The matched name is null when it is empty.
        json += std::string(i ? ", " : "") + "{\"name\": " + JsonTextOrNull(Utf8(mention.szName)) + ", " +
                CitationJson(mention.citation) + "}";
    }
    return json + "]}";
}

std::string ExhibitsJson(const std::vector<SReportedExhibit>& exhibits)
{
    std::string json = "[";
    for (std::size_t i = 0; i < exhibits.size(); ++i) json += (i ? ", " : "") + ExhibitJson(exhibits[i]);
    return json + "]";
}

std::string PeopleJson(const SCitationReport& report)
{
    std::string json = "[";
    for (std::size_t i = 0; i < report.people.size(); ++i) {
        const SReportedPerson& person = report.people[i];
        json += std::string(i ? ", " : "") +
                "{\"kind\": " + (person.bWitness ? "\"witness\"" : "\"examination\"") +
                ", \"name\": " + JsonTextOrNull(Utf8(person.szName)) +
                ", \"status\": " + JsonTextOrNull(Utf8(person.szStatus)) + ", \"place\": " +
                (person.pCitation ? "{" + CitationJson(*person.pCitation) + "}" : std::string("null")) + "}";
    }
    return json + "]";
}

// ---- CSV and HTML ----

std::string CsvField(std::string text)
{
    // a cell that starts like a formula is kept as text
    if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos)
        text = "'" + text;
    // Every field is quoted and inner quotes are doubled, so commas and line breaks stay inside
    // the cell: a"b becomes "a""b". A leading =, as in =SUM(A1), arrives here already prefixed as
    // '=SUM(A1).
    std::string field = "\"";
    for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

// Escapes the four characters that matter in element text and in double-quoted attributes. Every
// other byte passes unchanged, UTF-8 included.
std::string Html(const std::string& utf8)
{
    std::string html;
    for (char c : utf8) {
        switch (c) {
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '&':
                html += "&amp;";
                break;
            case '"':
                html += "&quot;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

// 180mm is A4's 210mm less two 15mm margins, and it also fits Letter (about 186mm). The fixed
// layout with set column widths and overflow-wrap keeps long words from widening a column.
// break-inside keeps a row on one page, and table-header-group repeats the header on each printed
// page.
constexpr const char* kHtmlStyle =
    "@page { margin: 15mm; }\n"
    "body { font-family: serif; font-size: 11pt; margin: 0 auto; max-width: 180mm; }\n"
    "h1 { font-size: 15pt; } h2 { font-size: 12.5pt; margin-top: 1.2em; break-after: avoid; }\n"
    "table { width: 100%; border-collapse: collapse; table-layout: fixed; }\n"
    "th, td { text-align: left; vertical-align: top; padding: 1pt 4pt; border-bottom: 0.5pt solid #bbb; "
    "overflow-wrap: anywhere; }\n"
    "th.at, td.at { width: 22%; } th.name, td.name { width: 18%; } td.text { font-family: monospace; }\n"
    "tr { break-inside: avoid; } thead { display: table-header-group; }\n";

void AddHtmlMentions(std::string& html, const SReportedExhibit& exhibit)
{
    // An exhibit with no mentions gets only its heading, not an empty table.
    if (exhibit.mentions.empty())
        return;
    html +=
        "<table><thead><tr><th class=\"at\">Page:line</th><th class=\"name\">Name</th><th>Text</th></tr>"
        "</thead><tbody>\n";
    for (const SMention& mention : exhibit.mentions) {
        html += "<tr><td class=\"at\">" + Html(mention.citation.Label()) + "</td><td class=\"name\">" +
                Html(Utf8(mention.szName)) + "</td><td class=\"text\">" + Html(LineText(mention.citation)) +
                "</td></tr>\n";
    }
    html += "</tbody></table>\n";
}

}  // namespace

// The header shows name and date only when known. The exhibits and people follow, with
// AddAttached's list before AddOthers' lists.
std::string ReportText(const SCitationReport& report, const SReportSource& source)
{
    std::string text = "Transcript: " + source.szFile + "\n";
    if (!report.szTranscriptName.empty())
        text += "  name: " + Utf8(report.szTranscriptName) + "\n";
    if (!report.szDate.empty())
        text += "  date: " + report.szDate + "\n";
    text += "  pages: " + std::to_string(report.iPages) + "\n";
    AddAttached(text, report);
    AddOthers(text, report);
    return text;
}

std::string ReportJson(const SCitationReport& report, const SReportSource& source)
{
    // name and date become null when empty; file is always a string.
    std::string json = "{\"transcript\": {\"file\": " + JsonText(source.szFile) +
                       ", \"name\": " + JsonTextOrNull(Utf8(report.szTranscriptName)) +
                       ", \"date\": " + JsonTextOrNull(report.szDate) +
                       ", \"pages\": " + std::to_string(report.iPages) + "}";
    // This is null when the stored options were not used, and otherwise the list of changed
    // options, which may be empty.
    json += ", \"stored_options\": " +
            (source.bStoredOptionsUsed ? JsonTextList(source.changedOptions) : std::string("null"));
    json += ", \"warnings\": " + PageWarningsJson(source.warnings);
    json += ", \"exhibits\": " + ExhibitsJson(report.attached) +
            ", \"mentioned_without_file\": " + ExhibitsJson(report.withoutFile) +
            ", \"attached_without_mention\": [";
    const std::vector<const SReportedExhibit*> unmentioned = report.Unmentioned();
    // Lists primary names only, whereas the text report also prints each file.
    for (std::size_t i = 0; i < unmentioned.size(); ++i)
        json += (i ? ", " : "") + JsonText(Utf8(unmentioned[i]->names[0]));
    // total is the same MentionCount figure that the text header prints.
    json += "], \"people\": " + PeopleJson(report) + ", \"total\": " + std::to_string(report.MentionCount()) +
            "}\n";
    return json;
}

std::string ReportCsv(const SCitationReport& report)
{
    // The leading bytes are the byte order mark the header promises. The header row and every data
    // row end in CR LF.
    std::string csv = "\xEF\xBB\xBF\"Exhibit\",\"Name matched\",\"Page\",\"Line\",\"Text\"\r\n";
    for (const SReportedExhibit& exhibit : report.attached) {
        for (const SMention& mention : exhibit.mentions) {
            const SCitation& at = mention.citation;
            // An empty printed page or line falls back to its ordinal: a third page with no
            // printed number is shown as Ordinal(3) followed by " page".
            const std::string page = at.szPage.empty() ? Ordinal(at.iPageOrdinal) + " page" : at.szPage;
            const std::string line = at.szLine.empty() ? Ordinal(at.iPosition) + " line" : at.szLine;
            // Rows come only from attached exhibits, so mentions without a file never reach the
            // CSV.
            csv += CsvField(Utf8(exhibit.names[0])) + "," + CsvField(Utf8(mention.szName)) + "," +
                   CsvField(page) + "," + CsvField(line) + "," + CsvField(LineText(at)) + "\r\n";
        }
    }
    return csv;
}

std::string ReportHtml(const SCitationReport& report, const SReportSource& source)
{
    // Falls back to the file name when the transcript has no name. The title is escaped once here
    // and then used in both the title and the h1.
    const std::string title =
        "Exhibit citations: " +
        Html(report.szTranscriptName.empty() ? source.szFile : Utf8(report.szTranscriptName));
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title>\n<style>\n" +
        kHtmlStyle + "</style></head><body>\n<h1>" + title + "</h1>\n<p>" + Html(source.szFile) +
        (report.szDate.empty() ? "" : ", " + Html(report.szDate)) + ", " + std::to_string(report.iPages) +
        " pages, " + Counted(report.MentionCount(), "mention", "mentions") + "</p>\n";
    for (const SReportedExhibit& exhibit : report.attached) {
        html += "<h2>" + Html(Utf8(exhibit.names[0])) + " <small>(" +
                Counted(exhibit.mentions.size(), "mention", "mentions") + ")</small></h2>\n<p>" +
                Html(exhibit.szFile) + "</p>\n";
        AddHtmlMentions(html, exhibit);
    }
    // Exhibits without a file come after the attached ones, with the heading saying so in place of
    // a file line.
    for (const SReportedExhibit& exhibit : report.withoutFile) {
        html += "<h2>" + Html(Utf8(exhibit.names[0])) + " <small>(no file attached)</small></h2>\n";
        AddHtmlMentions(html, exhibit);
    }
    return html + "</body></html>\n";
}

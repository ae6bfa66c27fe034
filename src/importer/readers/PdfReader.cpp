/*
 * Imports the text layer of a PDF document. Depending on the extractor's outcome, it either ends
 * the import with a specific result code and message, or decodes the extracted UTF-8 text to
 * UTF-16. The decoded text goes to the shared plain-text path, with line feeds as line ends.
 */
#include "formats/CPdfTextExtractor.h"
#include "importer/CImportLog.h"
#include "importer/CTextDecoder.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/Windows1252Text.h"
#include "importer/readers/Readers.h"

namespace {

std::u16string FromUtf8(std::string_view utf8)
{
    std::u16string text;
    text.reserve(utf8.size());
    CTextDecoder decoder(ENCODING_UTF8, CSingleByteCodePage::Windows1252());
    auto put = [&text](char32_t c) { AppendCodePoint(text, c); };
    decoder.Decode(utf8, put);
    // Finish after Decode lets the decoder deliver what it still holds after the last byte.
    decoder.Finish(put);
    return text;
}

int Fail(SImportState& state, CImportLog& log, int code, const std::string& message)
{
    // The message goes through "%s" so a percent sign in a file name or detail is not read as a
    // format directive.
    state.SetResult(code, "%s", message.c_str());
    log.Paragraph(state.szErrorText);
    return code;
}

}  // namespace

int ReadPdf(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    log.ParagraphF("Building the transcript from the text layer of a PDF document (%s)",
                   state.szInputPath.c_str());
    // The file name is quoted together with its extension, e.g. 'hearing.pdf', for the messages
    // below.
    const std::string name = "'" + state.szFileName + state.szExtension + "'";
    SPdfText pdf = CPdfTextExtractor(&log).Extract(state.szInputPath);
    switch (pdf.eOutcome) {
        case SPdfText::Encrypted:
            return Fail(
                state, log, RESULT_PDF_ENCRYPTED,
                name +
                    " is encrypted: it cannot be read without its password. Import a copy saved without a password");
        case SPdfText::Damaged:
            return Fail(state, log, RESULT_PDF_DAMAGED, name + " is a damaged PDF document: " + pdf.szDetail);
        case SPdfText::NoTextLayer:
            return Fail(
                state, log, RESULT_PDF_WITHOUT_TEXT,
                name +
                    " has no text layer: it looks like a scanned document. Run it through text recognition (OCR) first, or import the transcript's text file");
        case SPdfText::Text:
            break;
    }
    // Reached only for the Text outcome; the number of empty pages is the size of the extractor's
    // list.
    log.ParagraphF("The PDF document has %d pages, %d of them without text", pdf.iPageCount,
                   static_cast<int>(pdf.emptyPages.size()));
    return ReadExtractedText(dom, state, log, FromUtf8(pdf.szText));
}
